"""What every recipe for opening the load file must give: a table of the 60
named columns, one row for each entry, with the entry's own values. Run in
the folder of a list: DESCRIPTION FIXTURE, on the database vuvoruz.db."""
import json, os, sqlite3, sys

NAMES = ["FREQ", "STATION", "UTC", "DAYS", "LANGUAGE", "GRAPHIC", "TARGET", "LOCATION", "POWER",
         "AZI", "REMARKS", "STATUS", "MOD", "NA", "CA", "SA", "EU", "AF", "ME", "AS", "AU", "PA",
         "CIRAF", "ADM", "COUNTRY", "LONGI", "LATI", "REGION", "STN", "P", "PROGRAMME", "PRESET",
         "PAGE"] + [f"HR {n:02}" for n in range(25)] + ["METER BAND", "QSL"]

def check(how, names, rows):
    """rows: a list of dictionaries, one for each row of the table."""
    if list(names) != NAMES:
        sys.exit(f"{how}: the columns are {names}")
    if os.path.exists("expected.json"):
        expected = json.load(open("expected.json"))
        if len(rows) != len(expected):
            sys.exit(f"{how}: {len(rows)} rows for {len(expected)} entries")
        for number, (row, want) in enumerate(zip(rows, expected), 1):
            for name in ("FREQ", "STATION", "QSL"):
                if row[name] != want[name]:
                    sys.exit(f"{how}: row {number}: {name} is {row[name]!r}, not {want[name]!r}")
            if want["comma"] and not row["REMARKS"].startswith(want["comma"]):
                sys.exit(f"{how}: row {number}: REMARKS is {row['REMARKS']!r}")
        if not any(row["PAGE"] == "\\" for row in rows):
            sys.exit(f"{how}: no row has the page code \\")
        if not any(any(ord(c) > 127 for c in row["STATION"]) for row in rows):
            sys.exit(f"{how}: no accented station")
    else:
        # The sample: as many rows as the load file that the tests hold
        # has entries, and the first as README.md shows it.
        fixture = open(sys.argv[2], "rb").read().replace(b"\\\r\n", b"").split(b"\r\n")
        if len(rows) != len(fixture) - 2:
            sys.exit(f"{how}: {len(rows)} rows for {len(fixture) - 2} entries")
        first = rows[0]
        if (first["FREQ"], first["STATION"], first["METER BAND"]) != (" 6075.0", "R. Nordvik            ", "49"):
            sys.exit(f"{how}: the first row is {first}")
    if any(row["QSL"] != "0" or None in row or None in row.values() for row in rows):
        sys.exit(f"{how}: a row has not 60 values")
    print(f"{how}: {len(rows)} rows of 60 columns")

def check_database(how, database):
    connection = sqlite3.connect(database)
    connection.text_factory = lambda b: b.decode("utf-8", "surrogateescape")
    cursor = connection.execute("SELECT * FROM stations ORDER BY rowid")
    names = [d[0] for d in cursor.description]
    check(how, names, [dict(zip(names, row)) for row in cursor])

if __name__ == "__main__":
    check_database(sys.argv[1], "vuvoruz.db")
