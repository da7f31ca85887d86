#!/usr/bin/env bash
# Runs quenor on the bundled example, answering the banner and the file
# dialogue through standard input, then shows the report.
set -euo pipefail
quenor=${1:-build/quenor}
"$quenor" < /dev/null
