"""FOLDER: makes FOLDER/generated/ilgsteng.txt, in UTF-8, of FOLDER/latin1
with every 7th station given double quotes, every 11th a backslash and
every 13th a comma in a quoted item of its remarks; gives the first preset
of FOLDER/generated/PRESETS.TXT a backslash as its page code; and writes
what each row must hold to FOLDER/generated/expected.json."""
import json, sys

folder = sys.argv[1]
lines = open(f"{folder}/latin1", "rb").read().decode("latin-1").split("\r\n")[:-1]
expected = []
for number, line in enumerate(lines, 1):
    if number % 7 == 0:
        line = line[:7] + 'R. "Big" Q'.ljust(22) + line[29:]
    if number % 11 == 0:
        line = line[:7] + "A\\B Radio".ljust(22) + line[29:]
    if number % 13 == 0 and len(line) >= 290:
        line = line[:154] + 'x,"a, b",y     ' + line[169:]
    expected.append({"FREQ": line[:7], "STATION": line[7:29].replace('"', "'").replace("\\", "-"),
                     "QSL": "0", "comma": "x a, b y" if line[154:157] == 'x,"' else None})
    lines[number - 1] = line
open(f"{folder}/generated/ilgsteng.txt", "wb").write("".join(l + "\r\n" for l in lines).encode("utf-8"))
presets = open(f"{folder}/generated/PRESETS.TXT", "rb").read().split(b"\r\n")
first = next(i for i, p in enumerate(presets) if p and not p.startswith(b";"))
presets[first] = presets[first][:-1] + b"\\"
open(f"{folder}/generated/PRESETS.TXT", "wb").write(b"\r\n".join(presets))
json.dump(expected, open(f"{folder}/generated/expected.json", "w"))
