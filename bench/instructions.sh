#!/usr/bin/env bash
# Counts the instructions of a conversion per record with callgrind: exact
# and repeatable where times on a shared machine are not.
#
# usage: bench/instructions.sh [BUILD_DIR] [MEGABYTES] [--functions]
#        (defaults: build, a list of 10 MB)
#
# Lists (fixed seed): a plain one, its accented twin, and that twin saved as
# UTF-8. Each is converted under callgrind, and so is a list of no record;
# the difference, divided by the records, is a record's cost. The exact
# floor (ravo_floor, which makes the same file calls and converts nothing)
# is counted the same way. With --functions it also prints the functions
# that cost most, exclusive instructions per record.
# Needs python3 and valgrind.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
mb=${2:-10}
functions=${3:-}
for tool in python3 valgrind callgrind_annotate; do
  command -v "$tool" >/dev/null || { echo "bench: needs $tool" >&2; exit 2; }
done
ravo="$build/ravo"
floor="$build/ravo_floor"
[ -x "$ravo" ] || { echo "bench: no $ravo; build first" >&2; exit 2; }
cmake --build "$build" --target ravo_floor >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/empty" "$work/plain" "$work/accented" "$work/utf8"
python3 "$here/make_station_list.py" --seed 1 --megabytes "$mb" "$work/plain/ilgsteng.txt" \
  "$work/plain/PRESETS.TXT"
python3 "$here/make_station_list.py" --seed 1 --megabytes "$mb" --accented \
  "$work/accented/ilgsteng.txt" "$work/accented/PRESETS.TXT"
python3 - "$work/accented" "$work/utf8" <<'PY'
import sys
source, target = sys.argv[1:3]
for name in ("ilgsteng.txt", "PRESETS.TXT"):
    text = open(f"{source}/{name}", "rb").read()
    open(f"{target}/{name}", "wb").write(text.decode("latin-1").encode("utf-8"))
PY
: >"$work/empty/ilgsteng.txt"
cp "$work/plain/PRESETS.TXT" "$work/empty/"

# Instructions of a command run in a folder, the reply on standard input.
count() {
  local dir=$1 out=$2
  shift 2
  (cd "$dir" && echo | valgrind --tool=callgrind --callgrind-out-file="$out" "$@" \
     >/dev/null 2>"$out.log")
  awk '/^summary:/ {print $2}' "$out"
}
records() { awk 'END {print (NR - 7) / 8}' "$1/VUVORUZ.OUT"; }

empty=$(count "$work/empty" "$work/empty.out" "$ravo")
empty_floor=$(count "$work/empty" "$work/empty_floor.out" "$floor" ilgsteng.txt 0)
printf '%-10s %9s %14s %14s\n' list records "ravo/record" "floor/record"
for kind in plain accented utf8; do
  dir="$work/$kind"
  total=$(count "$dir" "$work/$kind.out" "$ravo")
  n=$(records "$dir")
  load_bytes=$(stat -c %s "$dir/VUVORUZ.OUT")
  floor_total=$(count "$dir" "$work/$kind.floor.out" "$floor" ilgsteng.txt "$load_bytes")
  awk -v k="$kind" -v n="$n" -v t="$total" -v e="$empty" -v ft="$floor_total" -v fe="$empty_floor" \
    'BEGIN {printf "%-10s %9d %14.1f %14.1f\n", k, n, (t - e) / n, (ft - fe) / n}'
  if [ "$functions" = "--functions" ]; then
    callgrind_annotate --threshold=99 "$work/$kind.out" 2>/dev/null |
      awk -v n="$n" '/^ *[0-9,]+ .*\*/ || /^ *[0-9,]+ \(/ {
          count = $1; gsub(",", "", count)
          if (count / n >= 5) { $1 = ""; printf "    %8.1f %s\n", count / n, substr($0, 1, 110) }
        }' | head -n 20
  fi
done
