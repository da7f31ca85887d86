#!/usr/bin/env bash
# Runs quenor on the bundled normal-faulting example, answering the banner
# (Return) and the file dialogue (parameters, data, report) through standard
# input, then shows the console transcript and the report.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
quenor=$(cd "$(dirname "${1:-build/quenor}")" && pwd)/$(basename "${1:-build/quenor}")
out="$root/out"
mkdir -p "$out"
cd "$out"
printf '\n%s\n%s\n%s\n' ../examples/normal.par ../examples/normal.dat normal-report.txt \
  | "$quenor" > console.txt
echo "===== console (out/console.txt) ====="
cat console.txt
echo
echo "===== report (out/normal-report.txt) ====="
cat normal-report.txt
