"""Every result is, bit for bit, what the C++ model's own call gives: the
reference file is written at build time by a C++ program that calls
GaseousAttenuation, TerrestrialPath, DryAirContinuum, SlantPath and the
reference atmosphere's functions."""

import numpy as np
import pytest

import quorvane as qv

FAULTS = {1: "division by zero", 2: "invalid operation", 3: "overflow"}


def bits(values):
    return np.asarray(values, dtype=np.float64).view(np.uint64)


def assert_same_bits(actual, expected):
    np.testing.assert_array_equal(bits(actual), bits(expected))


def test_point_scalar_calls(reference):
    for (edition, f, p, t, rho), expected in reference["point"]:
        if isinstance(expected, str):
            with pytest.raises(qv.ModelFaultError) as caught:
                qv.specific_attenuation(f, p, t, rho, edition=edition)
            assert caught.value.fault == FAULTS[int(expected.split(":")[1])]
        else:
            r = qv.specific_attenuation(f, p, t, rho, edition=edition)
            assert all(type(x) is float for x in r)
            assert_same_bits(r, expected)


@pytest.mark.parametrize("threads", [1, 3])
def test_point_one_array_call(reference, threads):
    # All cases of an edition in one call: element-wise atmospheres, faults
    # among them as NaN, the others as their single calls.
    for edition in (9, 10, 13):
        cases = [(i, o) for i, o in reference["point"] if i[0] == edition]
        inputs = np.array([i[1:] for i, _ in cases])
        r = qv.specific_attenuation(*inputs.T, edition=edition, threads=threads, errors="nan")
        faulted = [isinstance(o, str) for _, o in cases]
        assert r.faults == sum(faulted)
        for k, (_, expected) in enumerate(cases):
            got = [r.dry[k], r.oxygen[k], r.water[k], r.total[k]]
            if faulted[k]:
                assert np.isnan(got).all()
            else:
                assert_same_bits(got, expected)


def test_point_spectrum_grid(reference):
    # A frequency x atmosphere grid: each row of the atmosphere is computed
    # as one spectrum, which must give the single calls' bits.
    cases = {(i[0], i[2], i[3], i[4], i[1]): o for i, o in reference["point"] if not isinstance(o, str)}
    frequencies = sorted({k[4] for k in cases})
    atmospheres = sorted({k[1:4] for k in cases if all((9, *k[1:4], f) in cases for f in frequencies)})
    air = np.array(atmospheres)
    f = np.array(frequencies)
    for layout in ("frequency-last", "frequency-first"):
        if layout == "frequency-last":
            r = qv.specific_attenuation(f[None, :], air[:, 0:1], air[:, 1:2], air[:, 2:3])
            pick = lambda a, g, j: a[g, j]  # noqa: E731
        else:
            r = qv.specific_attenuation(f[:, None], air[None, :, 0], air[None, :, 1], air[None, :, 2])
            pick = lambda a, g, j: a[j, g]  # noqa: E731
        for g, atmosphere in enumerate(atmospheres):
            for j, freq in enumerate(frequencies):
                got = [pick(a, g, j) for a in r]
                assert_same_bits(got, cases[(9, *atmosphere, freq)])


def test_attenuation_spectrum(reference):
    cases = [(i, o) for i, o in reference["point"] if i[0] == 13 and i[2:] == (1013.0, 15.0, 7.5)]
    f = np.array([i[1] for i, _ in cases])
    r = qv.attenuation_spectrum(f, 1013.0, 15.0, 7.5, edition="P.676-13")
    assert_same_bits(np.array(r).T, [o for _, o in cases])


def test_terrestrial_paths(reference):
    cases = reference["path"]
    for (edition, f, p, t, rho, d), expected in cases[:40]:
        if not isinstance(expected, str):
            assert_same_bits(qv.terrestrial_path(f, d, p, t, rho, edition=edition), expected)
    for edition in (9, 10, 13):
        mine = [(i, o) for i, o in cases if i[0] == edition]
        inputs = np.array([i[1:] for i, _ in mine])
        r = qv.terrestrial_path(inputs[:, 0], inputs[:, 4], *inputs[:, 1:4].T, edition=edition, errors="nan")
        for k, (_, expected) in enumerate(mine):
            got = [a[k] for a in r]
            if isinstance(expected, str):
                assert np.isnan(got).all()
            else:
                assert_same_bits(got, expected)


def test_dry_air_continuum(reference):
    for (f, p, e, t), expected in reference["cont"]:
        if isinstance(expected, str):
            with pytest.raises(qv.ModelFaultError):
                qv.dry_air_continuum(f, p, e, t)
        else:
            assert_same_bits(qv.dry_air_continuum(f, p, e, t), expected)


def _atmosphere(name, reference):
    if name == "ref":
        return qv.ReferenceAtmosphere()
    if name == "dry":
        return qv.ReferenceAtmosphere(0.0)
    table = np.array(reference["table"])
    return qv.UserProfile(*table.T)


def test_slant_paths_one_by_one_and_as_grids(reference):
    groups = {}
    for (edition, name, f, el, lo, up), expected in reference["slant"]:
        groups.setdefault((edition, name), []).append(((f, el, lo, up), expected))
    assert groups
    for (edition, name), cases in groups.items():
        air = _atmosphere(name, reference)
        # A handful alone, each a single SlantPath call.
        for (f, el, lo, up), expected in cases[::17]:
            if not isinstance(expected, str):
                assert_same_bits(qv.slant_path(f, el, lo, up, atmosphere=air, edition=edition), expected)
        # All in one call: shared layered atmospheres and rays.
        inputs = np.array([c for c, _ in cases])
        r = qv.slant_path(*inputs.T, atmosphere=air, edition=edition, errors="nan", threads=4)
        for k, (_, expected) in enumerate(cases):
            got = [a[k] for a in r]
            if isinstance(expected, str):
                assert np.isnan(got).all()
            else:
                assert_same_bits(got, expected)


def test_slant_path_frequency_elevation_height_grid(reference):
    cases = {(c[2], c[3], c[4], c[5]): o for c, o in reference["slant"] if c[:2] == (9, "ref")}
    f = np.array([1.0, 22.23508, 28.0, 60.0, 183.31])
    el = np.array([5.0, 30.0, 90.0])
    lo = np.array([1.3, 0.5])
    up = np.array([8.0, 30.0])
    r = qv.slant_path(f[:, None, None], el[None, :, None], lo[None, None, :], up[None, None, :])
    assert r.total.shape == (5, 3, 2)
    for i, j, k in np.ndindex(5, 3, 2):
        assert_same_bits([a[i, j, k] for a in r], cases[(f[i], el[j], lo[k], up[k])])


def test_reference_atmosphere_functions(reference):
    cases = reference["ref"]
    h = np.array([i[0] for i, _ in cases])
    rho0 = np.array([i[1] for i, _ in cases])
    scale = np.array([i[2] for i, _ in cases])
    expected = np.array([o for _, o in cases])
    assert_same_bits(qv.reference_temperature(h), expected[:, 0])
    assert_same_bits(qv.reference_pressure(h), expected[:, 1])
    assert_same_bits(qv.reference_water_vapour_density(h, rho0, scale), expected[:, 2])
    (h0, r0, s0), (t0, p0, w0) = cases[0]
    state = qv.ReferenceAtmosphere(r0, s0).at(h0)
    assert_same_bits(state, (t0, p0, w0))


def test_attenuation_terms(reference):
    cases = reference["terms"]
    assert cases
    for (edition, f, p, t, rho), expected in cases:
        r = qv.attenuation_terms(f, p, t, rho, edition=edition)
        assert_same_bits(r[:6], expected[:6])
        lines = np.array(expected[6:]).reshape(-1, 2)
        assert_same_bits(r.oxygen_strength, lines[:44, 0])
        assert_same_bits(r.oxygen_shape, lines[:44, 1])
        assert_same_bits(r.water_strength, lines[44:, 0])
        assert_same_bits(r.water_shape, lines[44:, 1])
    # All of one edition at once: the line columns get a last axis.
    mine = [(i, o) for i, o in cases if i[0] == 13]
    f = np.array([i[1] for i, _ in mine])
    r = qv.attenuation_terms(f, 1013.0, 15.0, 7.5, edition=13)
    assert r.oxygen_shape.shape == (len(f), 44) and r.water_strength.shape == (len(f), 35)
    for k, (_, expected) in enumerate(mine):
        assert_same_bits([a[k] for a in r[:6]], expected[:6])
        assert_same_bits(r.oxygen_shape[k], np.array(expected[6:]).reshape(-1, 2)[:44, 1])
