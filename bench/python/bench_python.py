#!/usr/bin/python3
"""Timings of the Python package beside the C++ calls they wrap.

    PYTHONPATH=build/test/python taskset -c 2 /usr/bin/python3 bench/python/bench_python.py \
        [--cxx build/test/bench] [--repetitions 9]

Pin it to one core (taskset) for the one-thread figures; the all-core line
then uses only that core too, so run it again unpinned for that one. Every
figure is the median of the repetitions. With --cxx, the C++ benchmarks of
the same build (bench_model, bench_paths: Google Benchmark) are run the
same way and their medians printed beside.
"""

import argparse
import json
import os
import statistics
import subprocess
import time

import numpy as np

import quorvane as qv


def median_time(call, repetitions, inner=1):
    times = []
    call()
    for _ in range(repetitions):
        start = time.perf_counter()
        for _ in range(inner):
            call()
        times.append((time.perf_counter() - start) / inner)
    return statistics.median(times)


def cxx_median(program, pattern, counter, repetitions):
    """The median of a Google Benchmark counter (seconds), or None."""
    if not os.access(program, os.X_OK):
        return None
    out = subprocess.run(
        [program, f"--benchmark_filter={pattern}", f"--benchmark_repetitions={repetitions}",
         "--benchmark_report_aggregates_only=true", "--benchmark_format=json"],
        check=True, capture_output=True, text=True).stdout
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            return b[counter]
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--cxx", help="folder of the C++ benchmark programs (bench_model, bench_paths)")
    parser.add_argument("--repetitions", type=int, default=9)
    args = parser.parse_args()
    reps = args.repetitions

    rows = []
    f = np.linspace(1.0, 350.0, 1_000_000)
    per_element = median_time(lambda: qv.specific_attenuation(f, threads=1), reps) / f.size
    rows.append(("specific_attenuation, 10^6 frequencies, 1 thread, per element", per_element,
                 ("bench_model", "BM_AttenuationSpectrum/points:1000000/threads:1/edition:9/", "per_point")))
    all_cores = median_time(lambda: qv.specific_attenuation(f), reps)
    rows.append((f"specific_attenuation, 10^6 frequencies, every core ({len(os.sched_getaffinity(0))})",
                 all_cores, None))
    grid_f = np.linspace(1.0, 350.0, 1000)[:, None]
    grid_p = np.linspace(300.0, 1013.0, 1000)[None, :]
    grid = median_time(lambda: qv.specific_attenuation(grid_f, grid_p, threads=1), reps) / 1e6
    rows.append(("specific_attenuation, 1000 f x 1000 P grid, 1 thread, per element", grid, None))
    scalar = median_time(lambda: qv.specific_attenuation(24.048, 1013.0, 15.0, 7.5), reps, inner=20000)
    rows.append(("specific_attenuation, one scalar call", scalar,
                 ("bench_model", "BM_GaseousAttenuation/edition:9$", "per_call")))
    freqs = [1.0 + 349.0 * ((i * 37) % 64) / 63.0 for i in range(64)]
    state = {"i": 0}

    def one_path():
        state["i"] += 1
        qv.slant_path(freqs[state["i"] % 64], 30.0, 0.0, 100.0, edition=13)

    slant = median_time(one_path, reps, inner=64)
    rows.append(("slant_path, one path 0-100 km, 30 degrees", slant,
                 ("bench_paths", "BM_SlantPathFromScratch", "per_path")))
    spectrum = median_time(lambda: qv.slant_path(np.array(freqs), 30.0, edition=13, threads=1), reps) / 64
    rows.append(("slant_path, 64 frequencies at once, 1 thread, per path", spectrum, None))

    print(f"{'what':70s} {'Python':>12s} {'C++':>12s} {'ratio':>7s}")
    for what, seconds, cxx in rows:
        cxx_seconds = None
        if cxx and args.cxx:
            cxx_seconds = cxx_median(os.path.join(args.cxx, cxx[0]), cxx[1], cxx[2], reps)
        cxx_text = f"{cxx_seconds * 1e6:10.4f}us" if cxx_seconds else ""
        ratio = f"{seconds / cxx_seconds:7.2f}" if cxx_seconds else ""
        print(f"{what:70s} {seconds * 1e6:10.4f}us {cxx_text:>12s} {ratio:>7s}")


if __name__ == "__main__":
    main()
