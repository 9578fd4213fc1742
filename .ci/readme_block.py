"""HEADING [N]: prints the Nth fenced block of README.md under HEADING."""
import sys

heading, n = sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 1
lines = open("README.md", encoding="utf-8").read().split("\n")
i, found = lines.index(heading), 0
while True:
    i += 1
    if i == len(lines) or lines[i].startswith("#"):
        sys.exit(f"README.md: no block {n} under {heading}")
    if lines[i].startswith("```"):
        end = lines.index("```", i + 1)
        found += 1
        if found == n:
            print("\n".join(lines[i + 1:end]))
            break
        i = end
