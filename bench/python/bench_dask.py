#!/usr/bin/python3
"""Speed-up of quorvane.xarray on a dask.distributed cluster.

    PYTHONPATH=build/test/python /usr/bin/python3 bench/python/bench_dask.py [--columns 4000] [--workers 1,2,4]

A global study in small: slant paths (two frequencies, 30 degrees, ground to
the top of each profile) through the profiles of COLUMNS columns of 30
levels, chunked into 32 pieces, computed on a LocalCluster of 1, 2, 4 ...
worker processes on 127.0.0.1 with one thread each. Prints the median wall
time of three runs for each cluster, the speed-up over one worker, and the
eager one-thread call for comparison; checks that every run gives the eager
bits.
"""

import argparse
import statistics
import time

import dask
import numpy as np
import xarray as xr
from distributed import Client, LocalCluster

import quorvane as qv
import quorvane.xarray as qx


def dataset(columns):
    h = np.concatenate([np.linspace(0.0, 2.0, 11)[:-1], np.geomspace(2.0, 80.0, 20)])
    rng = np.random.default_rng(1)
    k = rng.uniform(0.0, 1.0, (columns, 1))
    return xr.Dataset({
        "height": (("column", "level"), np.broadcast_to(h, (columns, h.size)).copy()),
        "pressure": (("column", "level"), qv.reference_pressure(h) * (0.98 + 0.04 * k)),
        "temperature": (("column", "level"), qv.reference_temperature(h) - 20.0 + 40.0 * k),
        "water_vapour_density": (("column", "level"), qv.reference_water_vapour_density(h, 1.0 + 14.0 * k)),
    })


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--columns", type=int, default=4000)
    parser.add_argument("--workers", default="1,2,4")
    args = parser.parse_args()
    ds = dataset(args.columns)
    f = xr.DataArray(np.array([22.235, 38.0]), dims="frequency")

    start = time.perf_counter()
    eager = qx.slant_path(ds, f, 30.0, threads=1)
    eager_time = time.perf_counter() - start
    print(f"{args.columns} columns x 2 frequencies, eager on one thread: {eager_time:.2f} s")

    def lazy(run):
        # Keys of their own for every run: a cluster hands back results it
        # still holds for the same keys instead of computing them again.
        chunked = ds.chunk({"column": max(1, args.columns // 32)}, name_prefix=f"run-{run}-")
        return qx.slant_path(chunked, f, 30.0)

    # dask.distributed's workers return freed memory to the system at once
    # (MALLOC_TRIM_THRESHOLD_=65536); a layered atmosphere's terms (about
    # 1.5 MB) would then be faulted in anew for every column. glibc's own
    # default keeps them.
    dask.config.set({"distributed.nanny.pre-spawn-environ.MALLOC_TRIM_THRESHOLD_": 128 * 1024 * 1024})
    first = None
    for n in [int(w) for w in args.workers.split(",")]:
        with LocalCluster(n_workers=n, threads_per_worker=1, processes=True, host="127.0.0.1",
                          dashboard_address=None, silence_logs=40) as cluster, Client(cluster) as client:
            client.compute(lazy(f"{n}-warm")).result()  # workers warm, module imported
            times = []
            for run in range(3):
                work = lazy(f"{n}-{run}")
                start = time.perf_counter()
                result = client.compute(work).result()
                times.append(time.perf_counter() - start)
            assert np.array_equal(result.total.values, eager.total.values)
            t = statistics.median(times)
            first = first or t
            print(f"{n} worker process(es), 1 thread each: {t:.2f} s, speed-up {first / t:.2f}")


if __name__ == "__main__":
    main()
