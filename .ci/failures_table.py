"""Reads the failure tables that doc/failures.txt makes; fails where
README.md lacks one of them as it is made."""
import sys

readme = open("README.md").read()
for table in sys.stdin.read().strip().split("\n\n"):
    if table.strip() not in readme:
        sys.exit("README.md lacks, as doc/failures.txt makes it:\n" + table)
