#!/usr/bin/env bash
# Times ravo against the floor of its I/O, side by side in one run.
#
# usage: bench/run.sh [BUILD_DIR] [ROUNDS] [SIZES_MB...]
#        (defaults: build, 5 rounds, lists of 1, 10 and 100 MB)
#
# For each size it makes a station list and a PRESETS.TXT of 200 entries
# (fixed seed), then, alternating round by round, times
#   floor: dd reading the list and dd writing a file of the load file's
#          size, both in 512-byte blocks;
#   ravo:  the conversion of the list, the reply fed on standard input;
# and prints the medians, the ratio ravo/floor, the time per MB and ravo's
# peak resident memory. Needs python3, dd and GNU time (/usr/bin/time,
# Debian package "time"); it installs nothing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
rounds=${2:-5}
shift $(( $# > 2 ? 2 : $# ))
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1 10 100)

ravo="$build/ravo"
for tool in python3 dd /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "bench: needs $tool" >&2; exit 2; }
done
[ -x "$ravo" ] || { echo "bench: no $ravo; build first" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

now() { date +%s%N; }
median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }

printf '%8s %12s %12s %8s %12s %10s\n' "list MB" "floor ms" "ravo ms" "ratio" "ravo ms/MB" "peak KB"
for mb in "${sizes[@]}"; do
  dir="$work/$mb"
  mkdir -p "$dir"
  python3 "$here/make_station_list.py" --seed 1 --megabytes "$mb" "$dir/ilgsteng.txt" "$dir/PRESETS.TXT"
  (cd "$dir" && echo | "$ravo" >/dev/null)
  out_size=$(stat -c %s "$dir/VUVORUZ.OUT")
  blocks=$(( (out_size + 511) / 512 ))
  : >"$work/floor.$mb"
  : >"$work/ravo.$mb"
  for ((round = 0; round < rounds; round++)); do
    start=$(now)
    dd if="$dir/ilgsteng.txt" of=/dev/null bs=512 status=none
    dd if=/dev/zero of="$dir/floor.out" bs=512 count="$blocks" status=none
    echo $(( ($(now) - start) / 1000 )) >>"$work/floor.$mb"
    start=$(now)
    (cd "$dir" && echo | "$ravo" >/dev/null)
    echo $(( ($(now) - start) / 1000 )) >>"$work/ravo.$mb"
  done
  peak=$(cd "$dir" && echo | /usr/bin/time -f %M "$ravo" 2>&1 >/dev/null | tail -n 1)
  floor_us=$(median <"$work/floor.$mb")
  ravo_us=$(median <"$work/ravo.$mb")
  awk -v mb="$mb" -v f="$floor_us" -v r="$ravo_us" -v p="$peak" \
    'BEGIN {printf "%8s %12.1f %12.1f %8.2f %12.2f %10s\n", mb, f/1000, r/1000, r/f, r/1000/mb, p}'
done
