"""Rays below the horizon and down from space, their geometry, brightness
temperatures and the P.835-6 seasonal atmospheres: bit for bit the C++
calls that the reference program writes, broadcast as NumPy does, and their
errors."""

import pickle

import numpy as np
import pytest

import quorvane as qv

from test_bit_identity import assert_same_bits, _atmosphere


def atmosphere(name, reference):
    return qv.SeasonalAtmosphere(name) if name in qv.SEASONAL_PROFILES else _atmosphere(name, reference)


def ray_fields(r, k=None):
    values = (*r, r.excess_length, r.lowest_height, r.arrival_elevation)
    return [v if k is None else v[k] for v in values]


# ------------------------------------------------------------ bit identity


def test_rays_one_by_one_and_in_one_call(reference):
    groups = {}
    for (edition, name, f, el, lo, up), expected in reference["ray"]:
        groups.setdefault((edition, name), []).append(((f, el, lo, up), expected))
    assert len(groups) == 4
    for (edition, name), cases in groups.items():
        air = atmosphere(name, reference)
        for (f, el, lo, up), expected in cases[::7]:
            if isinstance(expected, str):
                with pytest.raises(qv.RayMeetsEarthError):
                    qv.slant_path(f, el, lo, up, atmosphere=air, edition=edition)
            else:
                assert_same_bits(ray_fields(qv.slant_path(f, el, lo, up, atmosphere=air, edition=edition)),
                                 expected)
        # All in one call: below the horizon the frequencies of one ray share
        # its two legs; rays that meet the Earth are NaN.
        inputs = np.array([c for c, _ in cases])
        r = qv.slant_path(*inputs.T, atmosphere=air, edition=edition, errors="nan", threads=3)
        assert r.faults == sum(isinstance(o, str) for _, o in cases)
        for k, (_, expected) in enumerate(cases):
            if isinstance(expected, str):
                assert np.isnan(ray_fields(r, k)).all()
            else:
                assert_same_bits(ray_fields(r, k), expected)


def test_the_names_of_seasonal_profiles_choose_the_same_atmosphere(reference):
    (edition, name, f, el, lo, up), expected = next(
        c for c in reference["ray"] if c[0][1] == "mid_latitude_summer" and not isinstance(c[1], str))
    for given in ("mid_latitude_summer", "mid-latitude-summer", "Mid-Latitude Summer",
                  qv.SeasonalAtmosphere("mid_latitude_summer")):
        assert_same_bits(ray_fields(qv.slant_path(f, el, lo, up, atmosphere=given, edition=edition)), expected)
    layered = qv.LayeredAtmosphere("mid_latitude_summer", lo, up, edition=edition)
    if el >= 0:
        ray = layered.trace(el)
        assert_same_bits(layered.attenuation(ray, f), expected[:4])
        assert_same_bits(layered.ray_geometry(ray), expected[4:])


def test_space_to_earth_paths(reference):
    for edition in (13,):
        by_air = {}
        for (ed, name, f, se, eh, sh), expected in reference["space"]:
            by_air.setdefault(name, []).append(((f, se, eh, sh), expected))
        for name, cases in by_air.items():
            air = atmosphere(name, reference)
            for (f, se, eh, sh), expected in cases:
                if isinstance(expected, str):
                    with pytest.raises(qv.RayMissesEarthError) as caught:
                        qv.space_to_earth_path(f, se, eh, sh, atmosphere=air, edition=edition)
                    assert caught.value.argument == "space_elevation"
                    assert caught.value.limit_elevation < se  # steeper rays reach it
                else:
                    r = qv.space_to_earth_path(f, se, eh, sh, atmosphere=air, edition=edition)
                    assert isinstance(r, qv.SpaceEarthPath)
                    assert_same_bits([r.earth_elevation, *ray_fields(r)], expected)
            inputs = np.array([c for c, _ in cases])
            r = qv.space_to_earth_path(*inputs.T, atmosphere=air, edition=edition, errors="nan")
            for k, (_, expected) in enumerate(cases):
                got = [r.earth_elevation[k], *ray_fields(r, k)]
                if isinstance(expected, str):
                    assert np.isnan(got).all()
                else:
                    assert_same_bits(got, expected)


GEOMETRY = {
    0: lambda a, b, c, **kw: qv.grazing_height(a, b, **kw),
    1: qv.earth_elevation_from_space,
    2: qv.space_elevation_from_earth,
}


def test_ray_geometry(reference):
    for (kind, edition, name, a, b, c), expected in reference["geom"]:
        call = GEOMETRY[kind]
        air = atmosphere(name, reference)
        if isinstance(expected, str):
            error = qv.RayMeetsEarthError if expected == "error:meets" else qv.RayMissesEarthError
            with pytest.raises(error):
                call(a, b, c, atmosphere=air, edition=edition)
            assert np.isnan(call(np.array([a]), b, c, atmosphere=air, edition=edition, errors="nan")[0])
        else:
            got = call(a, b, c, atmosphere=air, edition=edition)
            assert type(got) is float
            assert_same_bits(got, expected[0])


def test_brightness_temperatures(reference):
    groups = {}
    for (edition, name, f, el, h, eps, ts), expected in reference["bright"]:
        groups.setdefault(name, []).append(((f, el, h, eps, ts), expected))
    for name, cases in groups.items():
        air = atmosphere(name, reference)
        for (f, el, h, eps, ts), expected in cases[::4]:
            r = qv.brightness_temperature(f, el, h, atmosphere=air, emissivity=eps, surface_temperature=ts,
                                          edition=13)
            assert_same_bits([*r, *r.loss], expected)
        # One call: each geometry and surface is one spectrum call.
        inputs = np.array([c for c, _ in cases])
        f, el, h, eps, ts = inputs.T
        r = qv.brightness_temperature(f, el, h, atmosphere=air, emissivity=eps, surface_temperature=ts,
                                      edition=13, threads=2)
        assert_same_bits(np.array([*r, *r.loss]).T, [o for _, o in cases])
        # The spectrum form at the first geometry.
        (_, el0, h0, eps0, ts0), _ = cases[0]
        mine = [(c, o) for c, o in cases if c[1:] == (el0, h0, eps0, ts0)]
        spectrum = qv.brightness_temperature_spectrum(
            np.array([c[0] for c, _ in mine]), el0, h0, atmosphere=air, emissivity=eps0, surface_temperature=ts0,
            edition=13)
        assert_same_bits(np.array([*spectrum, *spectrum.loss]).T, [o for _, o in mine])


def test_layered_brightness_is_the_single_call(reference):
    (edition, name, f, el, h, eps, ts), expected = next(
        c for c in reference["bright"] if c[0][1] == "ref" and c[0][4] == 0.0)
    layered = qv.LayeredAtmosphere(None, h, 100.0, edition=edition)
    r = layered.brightness(layered.trace(el), f, eps, ts)
    assert type(r.downwelling) is float
    assert_same_bits([*r, *r.loss], expected)
    with pytest.raises(qv.PathArgumentError) as caught:
        short = qv.LayeredAtmosphere(None, 0.0, 20.0)
        short.brightness(short.trace(30.0), 22.0)
    assert caught.value.argument == "upper_height"


@pytest.mark.parametrize(
    "kind, call",
    [
        (0, lambda a, b: qv.blackbody_brightness(a, b)),
        (1, lambda a, b: qv.mean_radiating_temperature(a)),
        (2, lambda a, b: qv.sky_noise_temperature(a, b)),
    ],
)
def test_radiometric_formulas(reference, kind, call):
    cases = [(i, o) for i, o in reference["radio"] if i[0] == kind]
    assert cases
    for (_, a, b), expected in cases:
        assert_same_bits(call(a, b), expected[0])
    a = np.array([i[1] for i, _ in cases])
    b = np.array([i[2] for i, _ in cases])
    assert_same_bits(call(a, b), [o[0] for _, o in cases])


def test_seasonal_profiles(reference):
    cases = reference["seas"]
    for name in qv.SEASONAL_PROFILES:
        mine = [(i[1], o) for i, o in cases if i[0] == name]
        h = np.array([x for x, _ in mine])
        expected = np.array([o for _, o in mine])
        assert_same_bits(qv.seasonal_temperature(name, h), expected[:, 0])
        assert_same_bits(qv.seasonal_pressure(name, h), expected[:, 1])
        assert_same_bits(qv.seasonal_water_vapour_density(name, h), expected[:, 2])
        assert_same_bits(qv.SeasonalAtmosphere(name).at(h), expected.T)
        assert type(qv.seasonal_temperature(name, 5.0)) is float


def test_seasonal_profile_for(reference):
    seasons = ("summer", "winter")
    for (lat, season), expected in reference["seasfor"]:
        assert qv.seasonal_profile_for(lat, seasons[season]) == qv.SEASONAL_PROFILES[expected]
    lat = np.array([[0.0, 22.0], [-45.0, 80.0]])
    names = qv.seasonal_profile_for(lat, "winter")
    # Low latitude below 22 degrees in either season; mid-latitude from 22
    # to below 45, high from 45 on.
    assert names.tolist() == [["low_latitude", "mid_latitude_winter"],
                              ["high_latitude_winter", "high_latitude_winter"]]


# ------------------------------------------------------------ broadcasting


@pytest.mark.parametrize(
    "call, shape",
    [
        (lambda: qv.slant_path(np.array([20.0, 60.0])[:, None, None], np.array([-1.0, 0.0, 10.0])[:, None],
                               np.array([3.0, 5.0])), (2, 3, 2)),
        (lambda: qv.space_to_earth_path(np.array([20.0, 30.0]), np.array([-85.0, -90.0])[:, None]), (2, 2)),
        (lambda: qv.grazing_height(np.array([-1.0, -0.5]), np.array([[3.0], [5.0], [8.0]])), (3, 2)),
        (lambda: qv.earth_elevation_from_space(np.array([-85.0, -90.0]), space_height=[[400.0], [35786.0]]),
         (2, 2)),
        (lambda: qv.brightness_temperature(np.array([22.0, 60.0, 90.0]), np.array([30.0, 90.0])[:, None],
                                           emissivity=[0.5, 0.9, 1.0]), (2, 3)),
        (lambda: qv.sky_noise_temperature(np.array([0.5, 1.0]), np.array([270.0, 275.0, 280.0])[:, None]), (3, 2)),
        (lambda: qv.seasonal_temperature("low_latitude", np.zeros((2, 4))), (2, 4)),
    ],
)
def test_shapes(call, shape):
    r = call()
    for a in (r if isinstance(r, tuple) else (r,)):
        assert isinstance(a, np.ndarray) and a.dtype == np.float64 and a.shape == shape
    for name in ("excess_length", "lowest_height", "arrival_elevation", "earth_elevation"):
        if getattr(r, name, None) is not None:
            assert getattr(r, name).shape == shape
    if isinstance(r, qv.BrightnessTemperatures):
        assert r.loss.total.shape == shape


def test_broadcast_elements_are_the_scalar_calls():
    f = np.array([22.0, 60.0])
    el = np.array([-1.0, -0.4, 15.0])
    r = qv.slant_path(f[:, None], el, 3.0, edition=13)
    for i, j in np.ndindex(2, 3):
        one = qv.slant_path(float(f[i]), float(el[j]), 3.0, edition=13)
        assert ray_fields(r, (i, j)) == ray_fields(one)
    b = qv.brightness_temperature(f[:, None], np.array([10.0, 45.0]), 0.2, surface_temperature=[280.0, 300.0])
    for i, j in np.ndindex(2, 2):
        one = qv.brightness_temperature(float(f[i]), [10.0, 45.0][j], 0.2, surface_temperature=[280.0, 300.0][j])
        assert [a[i, j] for a in (*b, *b.loss)] == [*one, *one.loss]


# ------------------------------------------------------------------ errors


def test_a_ray_into_the_earth():
    with pytest.raises(qv.RayMeetsEarthError) as caught:
        qv.slant_path(28.0, -3.0, 3.0, edition=13)
    e = caught.value
    assert isinstance(e, qv.PathArgumentError) and isinstance(e, ValueError)
    assert e.argument == "elevation" and str(e).startswith("elevation:")
    # The limit clears the Earth; a little below it does not.
    assert -3.0 < e.limit_elevation < 0
    assert qv.grazing_height(e.limit_elevation + 1e-6, 3.0) >= 0
    with pytest.raises(qv.RayMeetsEarthError):
        qv.grazing_height(e.limit_elevation - 1e-6, 3.0)
    el = np.array([[-0.5, -3.0], [-4.0, 2.0]])
    with pytest.raises(qv.RayMeetsEarthError) as caught:
        qv.slant_path(28.0, el, 3.0)
    assert caught.value.index == (0, 1) and caught.value.count == 2
    r = qv.slant_path(28.0, el, 3.0, errors="nan")
    assert r.faults == 2 and np.isnan(r.total[[0, 1], [1, 0]]).all() and np.isnan(r.lowest_height[0, 1])
    assert np.isfinite(r.total[[0, 1], [0, 1]]).all()
    s = qv.slant_path(28.0, -3.0, 3.0, errors="nan")
    assert np.isnan(s.total) and np.isnan(s.excess_length) and s.faults == 1


def test_a_ray_that_misses_the_earth():
    with pytest.raises(qv.RayMissesEarthError) as caught:
        qv.earth_elevation_from_space(-81.0)
    e = caught.value
    assert e.argument == "space_elevation" and str(e).startswith("space_elevation:")
    assert -90 < e.limit_elevation < -81
    assert qv.earth_elevation_from_space(e.limit_elevation - 1e-6) >= 0


@pytest.mark.parametrize(
    "call, argument",
    [
        (lambda: qv.slant_path(20.0, -91.0, 1.0), "elevation"),
        (lambda: qv.space_to_earth_path(20.0, 5.0), "space_elevation"),
        (lambda: qv.space_to_earth_path(20.0, -85.0, 100.0), "earth_height"),
        (lambda: qv.space_to_earth_path(20.0, -85.0, 5.0, 2.0), "space_height"),
        (lambda: qv.grazing_height(-1.0, 101.0), "station_height"),
        (lambda: qv.brightness_temperature(0.0), "frequency"),
        (lambda: qv.brightness_temperature(20.0, -1.0), "elevation"),
        (lambda: qv.brightness_temperature(20.0, 30.0, 100.0), "station_height"),
        (lambda: qv.brightness_temperature(20.0, emissivity=1.5), "emissivity"),
        (lambda: qv.brightness_temperature(20.0, surface_temperature=0.0), "surface_temperature"),
        (lambda: qv.brightness_temperature_spectrum([20.0, 30.0], 30.0, 100.0), "station_height"),
        (lambda: qv.blackbody_brightness(20.0, -1.0), "temperature"),
        (lambda: qv.blackbody_brightness(0.0, 290.0), "frequency"),
        (lambda: qv.mean_radiating_temperature(0.0), "surface_temperature"),
        (lambda: qv.sky_noise_temperature(-1.0), "attenuation"),
        (lambda: qv.sky_noise_temperature(1.0, 0.0), "mean_radiating_temperature"),
        (lambda: qv.seasonal_temperature("low_latitude", 101.0), "height"),
        (lambda: qv.seasonal_temperature("tropical", 1.0), "profile"),
        (lambda: qv.seasonal_profile_for(91.0), "latitude"),
        (lambda: qv.seasonal_profile_for(10.0, "spring"), "season"),
        (lambda: qv.slant_path(20.0, atmosphere="mid_latitude_spring"), "atmosphere"),
    ],
)
def test_argument_errors_name_the_argument(call, argument):
    with pytest.raises(ValueError) as caught:
        call()
    assert str(caught.value).startswith(argument + ":")
    if isinstance(caught.value, qv.PathArgumentError):
        assert caught.value.argument == argument


def test_hand_values_of_the_radiometry():
    # P.618: A = 0 dB sees the 2.7 K background, an opaque path the mean
    # radiating temperature; T_mr = 37.34 + 0.81 T.
    assert qv.sky_noise_temperature(0.0, 280.0) == 2.7
    assert qv.sky_noise_temperature(np.inf, 280.0) == 280.0
    assert qv.mean_radiating_temperature(300.0) == pytest.approx(37.34 + 0.81 * 300.0, rel=1e-15)
    assert qv.DEFAULT_MEAN_RADIATING_TEMPERATURE == 275.0
    assert qv.COSMIC_BACKGROUND_TEMPERATURE == 2.73
    # Eq (26) tends to T - 0.024 f at low frequencies.
    assert qv.blackbody_brightness(0.01, 290.0) == pytest.approx(290.0 - 0.024 * 0.01, rel=1e-9)


@pytest.mark.parametrize(
    "error",
    [
        qv.RayMeetsEarthError("elevation: the ray meets the Earth (element (1,))", "elevation", -1.55, (1,), 2),
        qv.RayMissesEarthError("space_elevation: the ray misses the Earth", "space_elevation", -81.3),
    ],
)
def test_new_errors_pickle_intact(error):
    again = pickle.loads(pickle.dumps(error))
    assert type(again) is type(error) and str(again) == str(error)
    assert vars(again) == vars(error)
    assert type(error).__module__ == "quorvane"


def test_results_and_atmospheres_pickle():
    r = qv.slant_path(np.array([20.0, 30.0]), -1.0, 3.0, atmosphere="high_latitude_summer")
    again = pickle.loads(pickle.dumps(r))
    assert ray_fields(again, 1) == ray_fields(r, 1)
    b = qv.brightness_temperature(np.array([20.0, 30.0]))
    assert np.array_equal(pickle.loads(pickle.dumps(b)).loss.total, b.loss.total)
    air = pickle.loads(pickle.dumps(qv.SeasonalAtmosphere("low_latitude")))
    assert air.profile == "low_latitude" and air.name == "low latitude"
    layered = pickle.loads(pickle.dumps(qv.LayeredAtmosphere("mid_latitude_winter", 0.0, 100.0)))
    assert isinstance(layered.atmosphere, qv.SeasonalAtmosphere)


def test_layer_detail_below_the_horizon():
    r = qv.slant_path(28.0, -1.0, 3.0, layers=True, edition=13)
    assert r.layers.bottom[0] == r.lowest_height == r.descent_layers.bottom[0]
    assert r.descent_layers.bottom[-1] + r.descent_layers.thickness[-1] == pytest.approx(3.0, abs=1e-12)
    # Both legs together are the path.
    both = np.sum(r.layers.length * r.layers.gamma) + np.sum(r.descent_layers.length * r.descent_layers.gamma)
    assert both == pytest.approx(r.total, rel=1e-13)
    assert qv.slant_path(28.0, 1.0, 3.0, layers=True).descent_layers is None


# ----------------------------------------------------- phase dispersion


def test_phase_dispersion_scalar_calls_and_one_array_call(reference):
    cases = reference["disp"]
    assert cases
    for (edition, f, p, t, rho), expected in cases[::5]:
        if isinstance(expected, str):
            with pytest.raises(qv.ModelFaultError):
                qv.specific_phase_dispersion(f, p, t, rho, edition=edition)
        else:
            r = qv.specific_phase_dispersion(f, p, t, rho, edition=edition)
            assert all(type(x) is float for x in r)
            assert_same_bits(r, expected)
    for edition in (9, 10, 13):
        mine = [(i, o) for i, o in cases if i[0] == edition]
        inputs = np.array([i[1:] for i, _ in mine])
        r = qv.specific_phase_dispersion(*inputs.T, edition=edition, errors="nan", threads=2)
        assert isinstance(r, qv.PhaseDispersion) and r.faults == sum(isinstance(o, str) for _, o in mine)
        for k, (_, expected) in enumerate(mine):
            got = [a[k] for a in r]
            if isinstance(expected, str):
                assert np.isnan(got).all()
            else:
                assert_same_bits(got, expected)


def test_phase_dispersion_grid_is_one_spectrum_per_atmosphere(reference):
    cases = {(i[0], i[2], i[3], i[4], i[1]): o for i, o in reference["disp"] if not isinstance(o, str)}
    frequencies = sorted({k[4] for k in cases if k[0] == 13})
    air = sorted({k[1:4] for k in cases if k[0] == 13 and all((13, *k[1:4], f) in cases for f in frequencies)})
    assert len(air) >= 2
    a = np.array(air)
    r = qv.specific_phase_dispersion(np.array(frequencies)[:, None], a[:, 0], a[:, 1], a[:, 2], edition=13)
    assert r.total.shape == (len(frequencies), len(air))
    for j, g in np.ndindex(len(frequencies), len(air)):
        assert_same_bits([x[j, g] for x in r], cases[(13, *air[g], frequencies[j])])
    # Phi = -1.2008 f N', and N' itself vanishes with f: nothing at 0 GHz.
    assert list(qv.specific_phase_dispersion(np.array([0.0]), 1013.0, 15.0, 7.5).total) == [0.0]
    with pytest.raises(ValueError, match="^edition:"):
        qv.specific_phase_dispersion(22.0, edition=8)


# ---------------------------------------------------------------- Annex 2

ANNEX2 = {0: qv.annex2_oxygen, 1: qv.annex2_water_vapour}


@pytest.mark.parametrize("kind", [0, 1])
def test_annex2_paths(reference, kind):
    cases = [(i[1:], o) for i, o in reference["annex2"] if i[0] == kind]
    assert cases
    call = ANNEX2[kind]
    for (edition, f, el, p, t, rho), expected in cases[::9]:
        if isinstance(expected, str):
            with pytest.raises(qv.PathArgumentError) as caught:
                call(f, el, p, t, rho, edition=edition)
            assert caught.value.argument in ("frequency", "elevation")
        else:
            r = call(f, el, p, t, rho, edition=edition)
            assert isinstance(r, qv.Annex2Attenuation) and type(r.slant) is float
            assert_same_bits(r, expected)
    good = [(i, o) for i, o in cases if not isinstance(o, str)]
    inputs = np.array([i for i, _ in good])
    for edition in (9, 13):
        mine = inputs[:, 0] == edition
        r = call(*inputs[mine, 1:].T, edition=edition)
        assert_same_bits(np.array(r).T, [o for (i, o) in good if i[0] == edition])
    # Broadcast: frequency x elevation; zenith = slant sin(elevation) by
    # construction, so it is the same at every elevation.
    g = call(np.array([10.0, 22.235, 60.0])[:, None], np.array([10.0, 30.0, 90.0]))
    assert g.slant.shape == (3, 3)
    np.testing.assert_allclose(g.zenith, g.zenith[:, 2:3] * np.ones((1, 3)), rtol=1e-13)
    with pytest.raises(qv.PathArgumentError) as caught:
        call(np.array([20.0, 20.0]), np.array([30.0, 2.0]))
    assert caught.value.argument == "elevation" and caught.value.index == (1,)
