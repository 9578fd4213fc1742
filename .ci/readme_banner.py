"""SHOWN README: fails where the banner that ravo showed (SHOWN) is not
the one README.md shows, line by line."""
import sys

shown = open(sys.argv[1], "rb").read().decode("ascii").split("\r\n")[:10]
readme = open(sys.argv[2], encoding="utf-8").read().splitlines()
# The question ends in a space, which the README's line does not keep.
if shown[:9] != readme[:9] or shown[9].rstrip() != readme[9] or len(readme) != 10:
    sys.exit(f"README.md shows the banner as {readme}, ravo as {shown}")
