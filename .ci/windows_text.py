"""TEXT: fails where a text for Windows listeners is not CR LF throughout,
has a line of 80 characters or more, or names what belongs to other
systems: a POSIX path, man, or "echo |" without the dot that cmd needs."""
import re, sys

name = sys.argv[1]
text = open(name, "rb").read()
if not text or text.count(b"\r\n") != text.count(b"\n") or text.count(b"\r\n") != text.count(b"\r"):
    sys.exit(name + ": not CR LF throughout")
for number, line in enumerate(text.decode("latin-1").split("\r\n"), 1):
    if len(line) >= 80:
        sys.exit(f"{name}:{number}: {len(line)} characters")
    if re.search(r"(^|[\s(\"'])(/(usr|dev|etc|tmp|home|bin|var|opt|proc)\b|~/)", line):
        sys.exit(f"{name}:{number}: a POSIX path: {line}")
    if re.search(r"\bman\b", line) or re.search(r"\becho \|", line):
        sys.exit(f"{name}:{number}: not for Windows: {line}")
