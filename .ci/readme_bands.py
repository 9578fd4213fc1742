"""make FOLDER [TEXT HEADING]: writes to FOLDER a station list of the
frequencies at and beside each limit of the meter band table that TEXT
shows under HEADING (README.md's by default), an empty PRESETS.TXT, and the
band that the table gives each (keys).
check FOLDER [TEXT]: fails where the load file that ravo wrote there gives a
frequency another band than the table does."""
import csv, io, re, sys


def make(folder, text="README.md", heading="### Meter bands"):
    lines = open(text, encoding="utf-8", newline="").read().replace("\r\n", "\n").split("\n")
    bands = []
    # The rows of the table, README.md's between bars, the others' in
    # columns: the first block of them after the heading.
    for line in lines[lines.index(heading) + 1:]:
        if not line.strip() and bands:
            break
        for low, high, label in re.findall(r"([\d.]+) to ([\d.]+)[ |]+(\d+)\b", line):
            bands.append((float(low), float(high), label))
    # Read across the two halves of the table, left half first.
    bands = bands[0::2] + bands[1::2]
    if len(bands) != 21:
        sys.exit(f"{text}'s band table has {len(bands)} rows")
    template = open("examples/ilgsteng.txt", "rb").read().split(b"\r\n")[0]
    keys = sorted({round(f, 1) for low, high, _ in bands for f in (low - 0.1, low, high, high + 0.1)} | {612.0})
    with open(f"{folder}/ilgsteng.txt", "wb") as out:
        for key in keys:
            out.write(b"%7.1f" % key + template[7:] + b"\r\n")
    open(f"{folder}/PRESETS.TXT", "wb").close()
    open(f"{folder}/keys", "w").write("\n".join(
        f"{key:7.1f}|" + ([label for low, high, label in bands if low <= key <= high] or [""])[-1]
        for key in keys) + "\n")


def check(folder, text="README.md"):
    load_file = open(f"{folder}/VUVORUZ.OUT", "rb").read().replace(b"\\\r\n", b"").decode("latin-1")
    got = "".join(f"{row['FREQ']}|{row['METER BAND']}\n" for row in csv.DictReader(io.StringIO(load_file, newline="")))
    want = open(f"{folder}/keys").read()
    if got != want:
        sys.exit(f"the meter bands of {text} are not ravo's:\n" + "\n".join(
            f"  {g} ({text}: {w})" for g, w in zip(got.split("\n"), want.split("\n")) if g != w))


{"make": make, "check": check}[sys.argv[1]](*sys.argv[2:])
