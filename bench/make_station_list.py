#!/usr/bin/env python3
"""Writes a realistic station list in the provider's fixed-column layout.

Each entry is one line of 297 columns (some end earlier, at the programme
column), CR LF line ends, frequencies spread over the short-wave bands and
a few outside them. The same seed gives the same bytes.

usage: make_station_list.py [--seed N] [--accented] (--entries N | --megabytes N) OUT [PRESETS]

With PRESETS, also writes a preset file of 200 entries for frequencies of
the list, with comments between them. With --accented, every station name,
language, transmitter site and region has accented letters (in Latin-1,
as the list is written; iconv -f latin1 -t utf-8 gives the same list in
UTF-8).
"""
import argparse
import random

STATIONS = [
    "Radio Ilgonia Intl", "Voice of the Steppes", "R. Nordvik", "Radio Bel Horizonte",
    "Trans Oceanic Radio", "Radio Sahel", "All Isles Radio", "R. Cordillera",
    "Voice of Tamaru", "Radio Kestrel", "R. Vale do Sol", "Pacific Beacon",
    "Radio Mirador", "Voice of the Delta", "R. Baltica Libre", "Radio Fjellheim",
    "R. Caravana", "Sound of Kilima", "Radio Taiga", "R. Montaña Azul",
]
LANGUAGES = ["English", "French", "Spanish", "Portuguese", "Arabic", "Russian",
             "Mandarin", "Hindi", "Swahili", "German", "Indonesian", "Hausa"]
TARGETS = ["Eu", "NAm", "SAm", "Af", "ME", "As", "SEAs", "Pac", "CAm", "Eu,Af"]
SITES = ["Nordvik", "Kestrel Bay", "Alto Sol", "Tamaru North", "Kilima Hill",
         "Port Delta", "Fjellheim", "Mirador Ridge", "Sahel Plains", "Baltica"]
COUNTRIES = ["Ilgonia", "Nordmark", "Tamaru", "Kilimara", "Solvania", "Delta Rep."]
REGIONS = ["Northern Europe", "West Africa", "South America", "Central Asia",
           "Pacific", "Middle East"]
PROGRAMMES = ["News", "World Today", "Music Hour", "DX Corner", "Mailbag",
              "Culture Magazine", "Sports Round-up", "Morning Show"]
ACCENTED = {
    "stations": ["R\u00e1dio Aurora", "Voix de la C\u00f4te", "Radio \u00d1and\u00fa",
                 "H\u00f6rfunk S\u00fcd", "R\u00e1dio Timb\u00f3", "\u00c9missions V\u00e9rit\u00e9",
                 "R. Monta\u00f1a Azul"],
    "languages": ["Portugu\u00eas", "Fran\u00e7ais", "Espa\u00f1ol", "Catal\u00e0", "Guaran\u00ed"],
    "sites": ["S\u00e3o Bento", "\u00d8stfold", "\u00c5land", "M\u00e1laga", "K\u00f8ge"],
    "regions": ["Pen\u00ednsula Ib\u00e9rica", "Am\u00e9rica do Sul", "Sc\u00e1ndinavia"],
}
# (low, high) in kHz of the bands, and a few frequencies outside them.
BANDS = [(3900, 4000), (4750, 5060), (5950, 6200), (7200, 7450), (9400, 9900),
         (11600, 12100), (13570, 13870), (15100, 15800), (17480, 17900),
         (21450, 21850), (25670, 26100)]
OUTSIDE = [153.0, 612.0, 1548.0, 2485.0, 3330.0, 6973.0, 11530.0]


def field(text, width):
    return text[:width].ljust(width)


def graphic(rng, start, end):
    cells = []
    for hour in range(24):
        on = start <= hour < end if start < end else (hour >= start or hour < end)
        if on:
            cells.append(rng.choice(["##", "##", "##", "#.", ".#", "xx"]))
        else:
            cells.append("!." if hour % 6 == 0 else "..")
    return "".join(cells)


def entry(rng, accented=False):
    if rng.random() < 0.06:
        khz = rng.choice(OUTSIDE)
    else:
        low, high = rng.choice(BANDS)
        khz = rng.randrange(low, high + 1, 5) * 1.0
    start = rng.randrange(24)
    length = rng.choice([1, 1, 1, 2, 2, 3, 4])
    end = (start + length) % 24
    line = (
        field(f"{khz:.1f}".rjust(7), 7)
        + field(rng.choice(ACCENTED["stations"] if accented else STATIONS), 22)
        + field(f"{start:02d}00-{end:02d}00", 9)
        + field(rng.choice(["1234567", "1234567", "12345..", "......7", ".2.4.6."]), 7)
        + field(rng.choice(ACCENTED["languages"] if accented else LANGUAGES), 17)
        + " "
        + graphic(rng, start, end)
        + field(rng.choice(TARGETS), 8)
        + field(rng.choice(ACCENTED["sites"] if accented else SITES), 25)
        + field(str(rng.choice([50, 100, 150, 250, 300, 500])), 7)
        + field(str(rng.randrange(0, 360)), 3)
        + field(rng.choice(["", "", "irr", "alt freq", "DRM test", "via relay"]), 15)
        + rng.choice(["A", "A", "A", "D", "S"])
        + "".join(rng.choice(["X ", "  ", "  "]) for _ in range(9))
        + field(" ".join(str(rng.randrange(1, 76)) for _ in range(rng.randrange(1, 6))), 30)
        + field(rng.choice(["ILG", "NRD", "TMR", "KLM", "SLV"]) + str(rng.randrange(10)), 5)
        + field(rng.choice(["ILG", "NOR", "TMR", "KLR"]), 3)
        + field(rng.choice(COUNTRIES), 18)
        + field(f"{rng.randrange(0, 180):03d}E{rng.randrange(60):02d}", 6)
        + field(f"{rng.randrange(0, 90):02d}N{rng.randrange(60):02d}", 5)
        + field(rng.choice(ACCENTED["regions"] if accented else REGIONS), 20)
        + rng.choice(["1", "2", " "])
        + field(rng.choice(PROGRAMMES), 20)
    )
    if rng.random() < 0.8:
        line += rng.choice(["A", "I", "P"])
    return line.rstrip(" ") if len(line) > 296 else line[:280 + 16].rstrip(" ").ljust(280)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--accented", action="store_true")
    size = parser.add_mutually_exclusive_group(required=True)
    size.add_argument("--entries", type=int)
    size.add_argument("--megabytes", type=float)
    parser.add_argument("out")
    parser.add_argument("presets", nargs="?")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    limit = None if args.megabytes is None else int(args.megabytes * 1_000_000)
    keys = []
    written = 0
    with open(args.out, "wb") as out:
        count = 0
        while (args.entries is not None and count < args.entries) or (
            limit is not None and written < limit
        ):
            line = entry(rng, args.accented).encode("latin-1") + b"\r\n"
            out.write(line)
            written += len(line)
            count += 1
            if len(keys) < 5000:
                keys.append(line[:7].decode("ascii"))
    if args.presets:
        with open(args.presets, "wb") as presets:
            presets.write(b"; Receiver memory presets: frequency - preset - page\r\n")
            chosen = list(dict.fromkeys(keys))[:200]
            while len(chosen) < 200:
                chosen.append(f"{30000 + len(chosen):5d}.0")
            for i, key in enumerate(chosen):
                if i % 50 == 0:
                    presets.write(f";  page {i // 50 + 1}\r\n".encode())
                code = "ABCDEFGHJKLMNPQRSTUVWXYZ0123456789"[i % 34]
                presets.write(f"{key.strip()} {code} {i // 50 + 1}\r\n".encode())


if __name__ == "__main__":
    main()
