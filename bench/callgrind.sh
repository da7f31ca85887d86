#!/bin/sh
# Instructions of whole runs of the quenor binary, counted by callgrind: a
# figure that does not move with the machine's load.
#
#   bench/callgrind.sh [QUENOR] [REPORTS]
#
# QUENOR defaults to build/quenor. Each case runs in a scratch directory with
# the dialogue answered from standard input; REPORTS, when given, is a
# directory that receives each case's report as CASE.txt (to compare two
# builds byte for byte).
#
#   capacity_999           examples/capacity.dat, INDX 1, POURC 90, NTIR 999, IMP 2
#   capacity_resample_999  bench/capacity_resample.dat (300 data drawn with
#                          replacement from capacity.dat), NTIR 999, IMP 0
#   normal                 examples/normal.dat with its bundled parameters
# then `quenor run` on normal and capacity (text only, --json, --html, both,
# --bootstrap 100) and on the resample (text only, --bootstrap 100), and the
# table of them all in millions; QUICK=1 measures the dialogue alone.
#
# Measured with the screened global sample (500 orientations times 8 R, the
# refinements that join a known minimum stopped), millions; in brackets the
# same runs before it (2000 orientations times 10 R in double, every start
# refined to its end):
#
#   | input             | dialogue | quenor run (text only) | + --json | + --html | + --json --html | + --bootstrap 100 |
#   |-------------------|----------|------------------------|----------|----------|-----------------|-------------------|
#   | examples/normal   |   7.8    |  17.2 (125.1)          |  +0.8    |  +4.5    |  +5.3           |  +125.3           |
#   | examples/capacity |  44.3    | 132.5 (781.1)          |  +3.7    |  +12.9   |  +16.6          |  +665.7           |
#   | capacity_resample |  52.2    | 104.7                  |   -      |   -      |   -             |  +624.9           |
#
# Of `quenor run` on capacity, the verification search is 63.5 M (697 M
# before): the screen 32.9 M, the refinements 29.2 M.
#
# The outputs, millions over the text only, newest first: the JSON
# (10,800 reals) with its floats of the usual range written from exact
# integer digits without a round trip and its members after the first laid
# out at compile time, 3.7 M; before that its keys in one copy and digits
# eight at a time, 4.8; its reals' digits from the float's scaled midpoints,
# 10.6; written as it is built, 14.9; through a tree of values, 55.2. The
# page, newest first: the great circles and the grid of the nets drawn as
# Bezier curves, the right dihedra's circles traced in 50 steps and their
# contours found in one pass, 12.9 M; the data view built once and the
# last trims, 14.9;
# the pictures written straight into the page through a stack buffer, the
# one-decimal numbers from a table, 17.7; the right dihedra traced plane by
# plane across the grid's rows, 30.1; the thin great circles of a dense net
# in 5 degree steps, 41.6; the pictures written into one buffer each, 45.6;
# the right dihedra counted block by block, 87.4; as filed, 136.1:
#
#   | input             | + --json                      | + --html                         |
#   |-------------------|-------------------------------|----------------------------------|
#   | examples/normal   | +0.8 (1.6, 2.1, 8.3)          | +4.5 (5.6, 14.5, 25.8, 31.0)           |
#   | examples/capacity | +3.7 (4.8, 10.6, 14.9, 55.2)  | +12.9 (14.9, 41.6, 45.6, 87.4, 136.1)  |
#
# Of the page on capacity (12.9 M, 9.7 % of the text-only run): the right
# dihedra 7.5 M (its grid 4.6 M, of which each datum's two planes traced
# across the 90 rows 2.6 M; the contours 0.7 M and their joining 0.6 M),
# the planes' net 2.0 M (its 300 great circles, six Bezier curves each,
# 0.7 M), the data table 0.8 M, Mohr 0.7 M, the poles' net 0.7 M, the
# histogram 0.4 M, the rose 0.2 M.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
quenor=$(realpath "${1:-$root/build/quenor}")
reports=${2:-}
[ -x "$quenor" ] || { echo "callgrind.sh: no quenor binary at $quenor" >&2; exit 2; }
command -v valgrind > /dev/null || { echo "callgrind.sh: valgrind is not installed" >&2; exit 2; }
[ -z "$reports" ] || mkdir -p "$reports"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# case NAME DATA PARAMETERS-TEXT
run_case() {
  dir=$scratch/$1
  mkdir -p "$dir"
  cp "$2" "$dir/run.dat"
  printf '%b' "$3" > "$dir/run.par"
  (cd "$dir" && printf '\nrun.par\nrun.dat\nreport.txt\n' |
    valgrind --tool=callgrind --callgrind-out-file=callgrind.out "$quenor" \
      > console.txt 2> valgrind.txt) ||
    { echo "callgrind.sh: $1: the run failed (see $dir)" >&2; trap - EXIT; exit 1; }
  ir=$(sed -n 's/^==[0-9]*== Collected : *\([0-9]*\).*/\1/p' "$dir/valgrind.txt")
  printf '%-24s %14s Ir\n' "$1" "$ir"
  echo "$1 $ir" >> "$scratch/counts"
  [ -z "$reports" ] || cp "$dir/report.txt" "$reports/$1.txt"
}

# command NAME DATA PARAMETERS-FILE ARGS...: `quenor run` as users run it,
# the verification search and the findings included.
run_command() {
  name=$1 data=$2 par=$3
  shift 3
  dir=$scratch/$name
  mkdir -p "$dir"
  cp "$data" "$dir/run.dat"
  cp "$par" "$dir/run.par"
  (cd "$dir" && valgrind --tool=callgrind --callgrind-out-file=callgrind.out "$quenor" run run.par run.dat \
      -o report.txt -q "$@" > console.txt 2> valgrind.txt) ||
    { echo "callgrind.sh: $name: the run failed (see $dir)" >&2; trap - EXIT; exit 1; }
  ir=$(sed -n 's/^==[0-9]*== Collected : *\([0-9]*\).*/\1/p' "$dir/valgrind.txt")
  printf '%-24s %14s Ir\n' "$name" "$ir"
  echo "$name $ir" >> "$scratch/counts"
}

# The table of millions of instructions: the dialogue beside `quenor run`
# as text only, with --json, --html and --bootstrap 100 (each extra over the
# text only in brackets).
table() {
  awk '
    { ir[$1] = $2 }
    function m(x) { return x == "" ? "-" : sprintf("%.1f M", x / 1e6) }
    function extra(name, base) { return ir[name] == "" ? "-" : sprintf("%.1f M (+%.1f)", ir[name] / 1e6, (ir[name] - ir[base]) / 1e6) }
    END {
      print ""
      print "| input | dialogue (four stages + report) | quenor run (text only) | + --json | + --html | + --json --html | + --bootstrap 100 |"
      print "|---|---|---|---|---|---|---|"
      printf "| examples/normal | %s | %s | %s | %s | %s | %s |\n", m(ir["normal"]), m(ir["run_normal"]),
        extra("run_normal_json", "run_normal"), extra("run_normal_html", "run_normal"),
        extra("run_normal_json_html", "run_normal"), extra("run_normal_bootstrap100", "run_normal")
      printf "| examples/capacity | %s | %s | %s | %s | %s | %s |\n", m(ir["capacity_999"]), m(ir["run_capacity"]),
        extra("run_capacity_json", "run_capacity"), extra("run_capacity_html", "run_capacity"),
        extra("run_capacity_json_html", "run_capacity"), extra("run_capacity_bootstrap100", "run_capacity")
      printf "| bench/capacity_resample | %s | %s | - | - | - | %s |\n", m(ir["capacity_resample_999"]),
        m(ir["run_capacity_resample"]), extra("run_capacity_resample_bootstrap100", "run_capacity_resample")
    }' "$scratch/counts"
}

echo "the dialogue (the four stages and the report):"
run_case capacity_999 "$root/examples/capacity.dat" '1 0\n1 90 999 0 2\n'
run_case capacity_resample_999 "$here/capacity_resample.dat" '1 0\n1 90 999 0 0\n'
run_case normal "$root/examples/normal.dat" "$(cat "$root/examples/normal.par")\n"

[ "${QUICK:-}" = 1 ] && { table; exit 0; }
echo "quenor run (with the verification search and the findings of the answer):"
for site in normal capacity; do
  data=$root/examples/$site.dat par=$root/examples/$site.par
  run_command "run_$site" "$data" "$par"
  run_command "run_${site}_json" "$data" "$par" --json r.json
  run_command "run_${site}_html" "$data" "$par" --html r.html
  run_command "run_${site}_json_html" "$data" "$par" --json r.json --html r.html
  run_command "run_${site}_bootstrap100" "$data" "$par" --bootstrap 100
done
run_command run_capacity_resample "$here/capacity_resample.dat" "$root/examples/capacity.par"
run_command run_capacity_resample_bootstrap100 "$here/capacity_resample.dat" "$root/examples/capacity.par" --bootstrap 100
table
