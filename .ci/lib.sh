# Shared by the steps of CI, each of which sources it first: the repo root
# as the working folder, no standard input, and the checks that several
# steps make.
cd "$(dirname "${BASH_SOURCE[0]}")/.."
exec </dev/null  # CI has no standard input; the tools get an empty one
jobs=$(nproc)

# Installs the Debian packages named, where the command or file that shows
# each is missing: `need_packages COMMAND_OR_PATH PACKAGE ...`.
need_packages() {
  local need=()
  while [ $# -gt 0 ]; do
    case $1 in
      /*) [ -e "$1" ] || need+=("$2") ;;
      *) command -v "$1" >/dev/null || need+=("$2") ;;
    esac
    shift 2
  done
  if [ ${#need[@]} -gt 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
  fi
}

# CI has root, tmpfs and sqlite3, so a test that skips itself here has
# stopped doing its work: a log that shows a skip, of ctest or of a test
# program, fails the run.
no_skips() {
  if grep -qE '\(Skipped\)|\[  SKIPPED \]' "$1"; then
    echo "a test skipped itself, which CI can run: see above" >&2
    exit 1
  fi
}

# Runs the tests of a build folder.
run_tests() {
  local log
  log=$(mktemp)
  ctest --test-dir "$1" --output-on-failure -j"$jobs" | tee "$log"
  no_skips "$log"
  rm -f "$log"
}

# The build folder a step works on: the one it is given, or else build-ci,
# configured as the README's commands configure it (warnings as errors, as
# every build of CI) and built.
build_folder() {
  if [ -n "${1:-}" ]; then
    [ -f "$1/CMakeCache.txt" ] || { echo "$1: not a build folder" >&2; exit 1; }
    (cd "$1" && pwd)
  else
    cmake -S . -B build-ci -DRAVO_WERROR=ON >/dev/null
    cmake --build build-ci -j"$jobs" >/dev/null
    echo "$PWD/build-ci"
  fi
}

# The Nth line of README.md's first sh block: one of its two commands.
readme_command() { awk -v n="$1" '/^```sh$/ {for (i = 0; i < n; ++i) getline; print; exit}' README.md; }

# HEADING [N]: the Nth fenced block of README.md under HEADING.
readme_block() { python3 .ci/readme_block.py "$@"; }

# The MinGW cross compiler and wine, for the steps that build for Windows.
need_wine() {
  command -v x86_64-w64-mingw32-g++-posix >/dev/null && type -P wine >/dev/null || {
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
      g++-mingw-w64-x86-64-posix wine wine64 >/dev/null
  }
}

# Wine with the address space of its processes laid out in order, not at
# random: a start whose randomly placed mappings take the fixed address of
# wine's shared user data fails before the program runs ("failed to map
# the shared user data", exit status 1, nothing written), about one start
# in 4,000 on a busy machine. Its children inherit the layout.
wine_in_order() { setarch "$(uname -m)" -R wine "$@"; }
