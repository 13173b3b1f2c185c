"""Large arrays are split over threads; the split changes no bit, and calls
from several Python threads at once are independent (the core keeps no
state and releases the interpreter's lock while it computes)."""

import threading

import numpy as np
import pytest

import quorvane as qv

# Above the size from which the work is shared (16384 points per thread).
N = 200_003


@pytest.fixture(scope="module")
def spectrum_inputs():
    rng = np.random.default_rng(7)
    f = rng.uniform(0.5, 400.0, N)
    p = rng.choice([1013.0, 800.0, 0.0], size=N, p=[0.6, 0.3999, 0.0001])
    return f, p


@pytest.mark.parametrize("threads", [2, 5, 16])
def test_threads_change_no_bit(spectrum_inputs, threads):
    f, p = spectrum_inputs
    one = qv.specific_attenuation(f, p, 15.0, 7.5, threads=1, errors="nan")
    many = qv.specific_attenuation(f, p, 15.0, 7.5, threads=threads, errors="nan")
    assert one.faults == many.faults > 0
    for a, b in zip(one, many):
        np.testing.assert_array_equal(a.view(np.uint64), b.view(np.uint64))


def test_one_atmosphere_long_spectrum_over_threads():
    f = np.linspace(1.0, 350.0, N)
    one = qv.specific_attenuation(f, threads=1)
    many = qv.specific_attenuation(f)
    np.testing.assert_array_equal(one.total, many.total)
    probe = [0, 1, N // 3, N - 1]
    assert [many.total[i] for i in probe] == [qv.specific_attenuation(float(f[i])).total for i in probe]


def test_slant_grid_over_threads():
    f = np.linspace(10.0, 100.0, 12)[:, None, None]
    el = np.array([5.0, 20.0, 60.0])[None, :, None]
    lo = np.array([0.0, 1.0])
    one = qv.slant_path(f, el, lo, 30.0, threads=1)
    many = qv.slant_path(f, el, lo, 30.0, threads=6)
    for a, b in zip(one, many):
        np.testing.assert_array_equal(a, b)


def test_terrestrial_and_continuum_over_threads():
    f = np.linspace(1.0, 350.0, 50_000)
    for threads in (1, 4):
        r = qv.terrestrial_path(f, 2.0, threads=threads)
        c = qv.dry_air_continuum(f, 1003.0, 10.0, 15.0, threads=threads)
        if threads == 1:
            first, first_c = r, c
    np.testing.assert_array_equal(first.total, r.total)
    np.testing.assert_array_equal(first_c, c)


def test_concurrent_calls_from_python_threads():
    f = np.linspace(1.0, 350.0, 30_000)
    expected = {t: qv.specific_attenuation(f, 1013.0, t, 7.5, threads=1).total for t in (-10.0, 0.0, 25.0)}
    path_expected = qv.slant_path(28.0, 30.0)
    failures = []

    def work(t):
        for _ in range(3):
            if not np.array_equal(qv.specific_attenuation(f, 1013.0, t, 7.5, threads=2).total, expected[t]):
                failures.append(t)
            if qv.slant_path(28.0, 30.0) != path_expected:
                failures.append("path")

    workers = [threading.Thread(target=work, args=(t,)) for t in expected]
    for w in workers:
        w.start()
    for w in workers:
        w.join()
    assert failures == []
