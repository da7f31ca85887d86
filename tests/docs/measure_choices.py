#!/usr/bin/python3
"""The measured effect of NTIR and POURC quoted in docs/method.md.

    /usr/bin/python3 tests/docs/measure_choices.py BUILD_DIR

needs BUILD_DIR/quenor and BUILD_DIR/tests/docs/make_noisy_site (cmake --build
BUILD_DIR --target quenor make_noisy_site). It writes the noisy data set into a
temporary folder (three sets drawn from the same tensor), runs `quenor run --json` with INDX 1 and several NTIR, POURC
and ISEED values, and prints two Markdown tables: the angle between the
four-stage answer's axes and the true axes (the largest of the three, angles
between lines) and how many runs are off by more than 10 degrees, its error in
R, the mean deviation ECART MOYEN, how often the verification search found a
lower minimum than the four-stage search, and the axes error of the
recommended tensor (the lower of the two).
"""
import json
import math
import os
import statistics
import subprocess
import sys
import tempfile

TRUE_SIGMA1 = (60.0, 30.0)  # azimuth, plunge (degrees); make_noisy_site's tensor
TRUE_SIGMA3 = (330.0, 0.0)
TRUE_R = 0.25
ISEEDS = [0, 1, 7, 42, 100, 555, 1000, 4321, 9999, 31337]
DATA_SEEDS = [2024, 2025, 2026]


def vector(azimuth, plunge):
    a, p = math.radians(azimuth), math.radians(plunge)
    return (math.sin(a) * math.cos(p), math.cos(a) * math.cos(p), -math.sin(p))


def cross(u, v):
    return (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])


def line_angle(u, v):
    c = abs(sum(a * b for a, b in zip(u, v)))
    return math.degrees(math.acos(min(1.0, c)))


TRUTH = [vector(*TRUE_SIGMA1), None, vector(*TRUE_SIGMA3)]
TRUTH[1] = cross(TRUTH[2], TRUTH[0])


def axis_error(block):
    return max(line_angle(block[k]["vector"], TRUTH[i]) for i, k in enumerate(("sigma1", "sigma2", "sigma3")))


def run(quenor, folder, data, pourc, ntir, iseed):
    par = os.path.join(folder, "site.par")
    with open(par, "w") as f:
        f.write("1 0\n1 %d %d %d 0\n" % (pourc, ntir, iseed))
    out = subprocess.run([quenor, "run", par, data, "-o", os.devnull, "--json", "-", "-q"],
                         capture_output=True, text=True, check=True)
    j = json.loads(out.stdout)
    four = j["four_stage"]
    return {
        "axes": axis_error(four),
        "R": abs(four["R"] - TRUE_R),
        "mean_dev": j["errors"]["report"]["mean_deviation_deg"],
        "ind": j["inputs"]["ind"],
        "early": j["result"]["source"] == "verification search",
        "rec_axes": axis_error(j["result"]),
    }


def row(label, runs):
    axes = sorted(r["axes"] for r in runs)
    rec = sorted(r["rec_axes"] for r in runs)
    return "| %s | %d | %.1f | %.1f | %d of %d | %.3f | %.2f | %d of %d | %.1f | %.1f |" % (
        label, runs[0]["ind"], statistics.median(axes), axes[-1], sum(a > 10 for a in axes), len(runs),
        statistics.median(r["R"] for r in runs), statistics.median(r["mean_dev"] for r in runs),
        sum(r["early"] for r in runs), len(runs), statistics.median(rec), rec[-1])


HEADER = ("| %s | IND | axes error, median | worst | runs off by more than 10 deg | R error, median"
          " | ECART MOYEN, median | lower minimum found | recommended: axes error, median | worst |\n"
          "|---|---|---|---|---|---|---|---|---|---|")


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    quenor = os.path.join(build, "quenor")
    maker = os.path.join(build, "tests", "docs", "make_noisy_site")
    with tempfile.TemporaryDirectory() as folder:
        sets = []
        for seed in DATA_SEEDS:
            data = os.path.join(folder, "noisy-%d.dat" % seed)
            truth = subprocess.run([maker, data, str(seed)], capture_output=True, text=True, check=True).stdout
            print("data set %d:" % seed, truth.strip())
            sets.append(data)
        print("ISEED", ISEEDS)
        print()

        def runs(pourc, ntir):
            return [run(quenor, folder, data, pourc, ntir, s) for data in sets for s in ISEEDS]

        print(HEADER % "NTIR (POURC 90)")
        for ntir in (1, 10, 50, 200, 999):
            print(row(str(ntir), runs(90, ntir)))
        print()
        print(HEADER % "POURC (NTIR 200)")
        for pourc in (100, 95, 90, 80, 70, 60, 50):
            print(row(str(pourc), runs(pourc, 200)))


if __name__ == "__main__":
    main()
