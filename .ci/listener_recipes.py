"""The recipes for opening the load file as the listener's other texts print
them.
manual MANUAL FOLDER: MANUAL is the manual page as man shows it; fails
unless its sections for sqlite3 and Python show README.md's recipes whole,
and writes them, as the page shows them, to FOLDER/manual-sqlite3.sh and
FOLDER/manual-python.py.
cmd README_TXT BATCH: writes the lines for cmd of the Windows README.txt,
as it prints them, to BATCH, a batch file in CR LF."""
import sys


def readme_block(heading):
    lines = open("README.md", encoding="utf-8").read().split("\n")
    i = lines.index(heading)
    while not lines[i].startswith("```"):
        i += 1
    return lines[i + 1:lines.index("```", i + 1)]


def manual(page, folder):
    lines = open(page, encoding="utf-8").read().split("\n")
    for readme_heading, heading, name in [
            ("### With sqlite3 on Linux", "Opening the load file with sqlite3", "manual-sqlite3.sh"),
            ("### With Python's csv module, on any system", "Opening the load file with Python",
             "manual-python.py")]:
        # A subsection's heading stands 3 columns in, its text 7, up to the
        # next heading.
        start = lines.index("   " + heading) + 1
        end = next(i for i in range(start, len(lines)) if lines[i] and not lines[i].startswith(" " * 4))
        shown = [line[7:] for line in lines[start:end]]
        recipe = readme_block(readme_heading)
        # The recipe whole, between empty lines.
        places = [i for i in range(len(shown)) if shown[i:i + len(recipe)] == recipe and
                  (i == 0 or not shown[i - 1]) and (i + len(recipe) == len(shown) or not shown[i + len(recipe)])]
        if len(places) != 1:
            sys.exit(f"the manual page's {heading!r} does not show README.md's recipe whole:\n" +
                     "\n".join(recipe) + "\n--- but:\n" + "\n".join(shown))
        open(f"{folder}/{name}", "w", encoding="utf-8").write("\n".join(recipe) + "\n")
        print(f"manual page, {heading}: README.md's {len(recipe)} lines")


def cmd(text, batch):
    lines = open(text, "rb").read().decode("latin-1").split("\r\n")
    # The indented block under the heading that sets the joining apart.
    start = next(i for i in range(lines.index("Opening the load file in sqlite3"), len(lines))
                 if lines[i].startswith("    set "))
    recipe = lines[start:lines.index("", start)]
    # The set, then the two commands of sqlite3, each but its last line
    # ending in ^.
    if sum(1 for line in recipe if not line.endswith("^")) != 3:
        sys.exit(f"{text}: not three commands:\n" + "\n".join(recipe))
    open(batch, "wb").write(("@echo off\r\n" + "\r\n".join(recipe) + "\r\n").encode("latin-1"))


{"manual": manual, "cmd": cmd}[sys.argv[1]](*sys.argv[2:])
