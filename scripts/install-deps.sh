#!/usr/bin/env bash
# Installs the Debian packages that this machine lacks, for one use:
#   install-deps.sh program   to build and run quenor (make demo, make install)
#   install-deps.sh test      the above, and what the tests need (make test)
#   install-deps.sh bench     the above, and the benchmarks' tools (make bench)
# Run as root (or through sudo); otherwise it prints the one command that
# would install them and fails. It says which packages it installs and why,
# and shows apt's own progress.
set -euo pipefail

level=${1:-program}
case $level in
  program | test | bench) ;;
  *)
    echo "usage: $0 [program|test|bench]" >&2
    exit 2
    ;;
esac

# check (a command, or a file that shows the package is there), package, reason
program=(
  "cmd:cmake|cmake|configures the build"
  "cmd:g++|g++|compiles quenor (C++20)"
  "cmd:make|make|runs the set-up targets"
  "cmd:ninja|ninja-build|builds faster than make"
  "file:/usr/include/nlohmann/json.hpp|nlohmann-json3-dev|writes the JSON results"
  "file:/usr/include/CLI/CLI.hpp|libcli11-dev|reads the command line"
)
tests=(
  "file:/usr/include/gtest/gtest.h|libgtest-dev|the test framework"
  "file:/usr/include/gmock/gmock.h|libgmock-dev|the test framework's matchers"
  "file:/usr/include/pugixml.hpp|libpugixml-dev|the picture tests read the SVG they check"
  "file:/usr/include/zlib.h|zlib1g-dev|the browser test reads the screenshot it takes"
  "file:/usr/lib/python3/dist-packages/jsonschema/__init__.py|python3-jsonschema|the JSON results are checked against their schema"
  "cmd:/usr/bin/chromium|chromium|the browser test renders the web page"
  "cmd:man|man-db|the manual page is checked to read without warnings"
  "cmd:groff|groff-base|man lays out the manual page"
  "cmd:dpkg-shlibdeps|dpkg-dev|the package test builds the Debian package"
  "cmd:lintian|lintian|the package test checks the Debian package"
)
bench=(
  "file:/usr/include/benchmark/benchmark.h|libbenchmark-dev|the benchmarks time whole runs"
  "cmd:valgrind|valgrind|bench/callgrind.sh counts instructions"
)

checks=("${program[@]}")
[ "$level" = program ] || checks+=("${tests[@]}")
[ "$level" = bench ] && checks+=("${bench[@]}")

need=()
why=()
for c in "${checks[@]}"; do
  IFS='|' read -r what pkg reason <<< "$c"
  case $what in
    cmd:*) command -v "${what#cmd:}" > /dev/null 2>&1 && continue ;;
    file:*) [ -e "${what#file:}" ] && continue ;;
  esac
  need+=("$pkg")
  why+=("  $pkg: $reason")
done
[ ${#need[@]} -eq 0 ] && exit 0

echo "quenor ($level) needs these Debian packages, missing here:" >&2
printf '%s\n' "${why[@]}" >&2
if [ "$(id -u)" -ne 0 ]; then
  echo "install them with: sudo apt-get update && sudo apt-get install -y --no-install-recommends ${need[*]}" >&2
  exit 1
fi
echo "installing them with apt-get (progress below)" >&2
apt-get update
DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${need[@]}"
