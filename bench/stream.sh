#!/usr/bin/env bash
# Streams a station list of SIZE_MB megabytes (default 1024) into ravo
# through a named pipe, with the load file going to /dev/null, so that it
# needs no disk; prints the time taken and ravo's peak resident memory,
# which stays the same whatever the size.
#
# usage: bench/stream.sh [BUILD_DIR] [SIZE_MB]
# Needs python3 and GNU time (/usr/bin/time); installs nothing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
size_mb=${2:-1024}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cd "$work"
cp "$here/../examples/PRESETS.TXT" .
ln -s /dev/null VUVORUZ.OUT
mkfifo list
python3 - "$here/../examples/ilgsteng.txt" "$size_mb" >list <<'PY' &
import sys
sample = open(sys.argv[1], "rb").read()
chunk = sample * max(1, (1 << 20) // len(sample))
left = int(sys.argv[2]) << 20
out = sys.stdout.buffer
while left > 0:
    out.write(chunk)
    left -= len(chunk)
PY
echo "$work/list" | /usr/bin/time -f "ravo: %e s, peak %M KB, exit %x" "$build/ravo" >/dev/null || true
wait
