#!/usr/bin/env bash
# Installs the Debian packages quenor's build and tests need and that this
# machine lacks. Run as root (or through sudo); otherwise it prints the one
# command that would install them and fails.
set -euo pipefail

# command or file that shows the package is there -> package
checks=(
  "cmd:cmake cmake"
  "cmd:g++ g++"
  "cmd:make make"
  "cmd:ninja ninja-build"
  "file:/usr/include/gtest/gtest.h libgtest-dev"
  "file:/usr/include/gmock/gmock.h libgmock-dev"
  "file:/usr/include/nlohmann/json.hpp nlohmann-json3-dev"
  "file:/usr/include/CLI/CLI.hpp libcli11-dev"
  "file:/usr/include/pugixml.hpp libpugixml-dev"
  "file:/usr/include/zlib.h zlib1g-dev"
  "file:/usr/include/benchmark/benchmark.h libbenchmark-dev"
  "file:/usr/lib/python3/dist-packages/jsonschema/__init__.py python3-jsonschema"
  "cmd:/usr/bin/chromium chromium"
  "cmd:valgrind valgrind"
  "cmd:man man-db"
  "cmd:groff groff-base"
)

need=()
for c in "${checks[@]}"; do
  what=${c%% *}
  pkg=${c##* }
  case $what in
    cmd:*) command -v "${what#cmd:}" >/dev/null 2>&1 || need+=("$pkg") ;;
    file:*) [ -e "${what#file:}" ] || need+=("$pkg") ;;
  esac
done
[ ${#need[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "quenor needs these Debian packages: ${need[*]}" >&2
  echo "install them with: sudo apt-get update && sudo apt-get install -y ${need[*]}" >&2
  exit 1
fi
echo "installing: ${need[*]}" >&2
apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
