#!/usr/bin/env bash
# Times ravo against the exact floor of its file calls, side by side.
#
# usage: bench/run.sh [BUILD_DIR] [ROUNDS] [SIZES_MB...]
#        (defaults: build, 7 rounds, lists of 1, 10 and 100 MB)
#
# For each size it makes a station list and a PRESETS.TXT of 200 entries
# (fixed seed), converts it once to learn the load file's size, then,
# alternating round by round, times
#   floor: ravo_floor, which makes the converter's file calls (the same
#          reads and writes of 512 bytes, in the same order) and converts
#          nothing;
#   ravo:  the conversion of the list, the reply fed on standard input;
# and prints the medians of the elapsed time, their ratio ravo/floor, the
# user-space CPU of each per MB of list, and ravo's peak resident memory.
# Needs python3 and GNU time (/usr/bin/time, Debian package "time"); it
# builds the floor program in BUILD_DIR and installs nothing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
rounds=${2:-7}
shift $(( $# > 2 ? 2 : $# ))
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1 10 100)

ravo="$build/ravo"
floor="$build/ravo_floor"
for tool in python3 /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "bench: needs $tool" >&2; exit 2; }
done
[ -x "$ravo" ] || { echo "bench: no $ravo; build first" >&2; exit 2; }
cmake --build "$build" --target ravo_floor >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
# Runs a command in the list's folder; appends "elapsed user" in seconds.
TIMEFORMAT='%3R %3U'
timed() {
  local log=$1
  shift
  { time (cd "$dir" && echo | "$@" >/dev/null); } 2>>"$log"
}

printf '%8s %10s %10s %7s %16s %15s %14s %9s\n' "list MB" "floor ms" "ravo ms" "ratio" \
  "floor user ms/MB" "ravo user ms/MB" "extra ms/MB" "peak KB"
for mb in "${sizes[@]}"; do
  dir="$work/$mb"
  mkdir -p "$dir"
  python3 "$here/make_station_list.py" --seed 1 --megabytes "$mb" "$dir/ilgsteng.txt" "$dir/PRESETS.TXT"
  (cd "$dir" && echo | "$ravo" >/dev/null)
  load_bytes=$(stat -c %s "$dir/VUVORUZ.OUT")
  list_mb=$(stat -c %s "$dir/ilgsteng.txt" | awk '{print $1 / 1e6}')
  : >"$work/floor.$mb"
  : >"$work/ravo.$mb"
  for ((round = 0; round < rounds; round++)); do
    timed "$work/floor.$mb" "$floor" ilgsteng.txt "$load_bytes"
    timed "$work/ravo.$mb" "$ravo"
  done
  peak=$(cd "$dir" && echo | /usr/bin/time -f %M "$ravo" 2>&1 >/dev/null | tail -n 1)
  floor_s=$(awk '{print $1}' "$work/floor.$mb" | median)
  ravo_s=$(awk '{print $1}' "$work/ravo.$mb" | median)
  floor_user=$(awk '{print $2}' "$work/floor.$mb" | median)
  ravo_user=$(awk '{print $2}' "$work/ravo.$mb" | median)
  awk -v mb="$list_mb" -v f="$floor_s" -v r="$ravo_s" -v fu="$floor_user" -v ru="$ravo_user" \
    -v p="$peak" -v size="$mb" 'BEGIN {
      printf "%8s %10.1f %10.1f %7.3f %16.3f %15.3f %14.3f %9s\n", size, f * 1000, r * 1000, r / f,
        fu * 1000 / mb, ru * 1000 / mb, (ru - fu) * 1000 / mb, p
    }'
done
