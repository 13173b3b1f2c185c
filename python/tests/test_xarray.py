"""quorvane.xarray: the model over labelled arrays and profile Datasets,
eagerly and lazily over Dask chunks, with the same bits as the NumPy
calls."""

import dask
import numpy as np
import pytest
import xarray as xr

import quorvane as qv
import quorvane.xarray as qx

LEVELS = np.array([0.0, 0.5, 1.0, 2.0, 4.0, 8.0, 15.0, 30.0, 60.0])


def profile_dataset(lat=5, lon=4, descending=False):
    """Columns of the reference atmosphere, each a little wetter and warmer
    than the one before."""
    h = LEVELS[::-1] if descending else LEVELS
    k = np.arange(lat * lon, dtype=float).reshape(lat, lon, 1)
    t = qv.reference_temperature(h) + 0.5 * k
    rho = qv.reference_water_vapour_density(h, 5.0 + 0.3 * k)
    p = qv.reference_pressure(h) * (1.0 + 0.001 * k)
    dims = ("lat", "lon", "level")

    def var(values, units):
        return xr.DataArray(np.broadcast_to(values, (lat, lon, len(h))).copy(), dims=dims, attrs={"units": units})

    return xr.Dataset({"height": var(h, "km"), "pressure": var(p, "hPa"), "temperature": var(t, "K"),
                       "water_vapour_density": var(rho, "g/m3")},
                      coords={"lat": np.linspace(-60, 60, lat), "lon": np.linspace(0, 270, lon)})


def column_profile(ds, i, j):
    c = ds.isel(lat=i, lon=j)
    order = np.argsort(c.height.values)
    return qv.UserProfile(*(c[v].values[order] for v in ("height", "pressure", "temperature",
                                                         "water_vapour_density")))


def test_specific_attenuation_over_named_dimensions():
    f = xr.DataArray(np.array([22.0, 60.0, 118.75]), dims="frequency")
    p = xr.DataArray(np.array([1013.0, 700.0]), dims="site")
    t = xr.DataArray(np.array([15.0, -5.0]), dims="site")
    r = qx.specific_attenuation(f, p, t, 7.5, edition=13)
    assert r.total.dims == ("frequency", "site") and r.total.attrs["units"] == "dB/km"
    assert r.attrs["edition"] == "P.676-13"
    for i, j in np.ndindex(3, 2):
        assert r.total.values[i, j] == qv.specific_attenuation(
            f.values[i], p.values[j], t.values[j], 7.5, edition=13).total


def test_specific_attenuation_from_a_dataset_lazily():
    ds = xr.Dataset({"pressure": ("x", np.linspace(300, 1013, 40)), "temperature": ("x", np.linspace(-50, 30, 40)),
                     "water_vapour_density": ("x", np.linspace(0, 15, 40))})
    f = xr.DataArray(np.linspace(1, 350, 30), dims="frequency")
    eager = qx.specific_attenuation(ds, f)
    lazy = qx.specific_attenuation(ds.chunk({"x": 7}), f.chunk(11))
    assert dask.is_dask_collection(lazy.total)
    computed = lazy.compute()
    for name in ("dry", "oxygen", "water", "total"):
        np.testing.assert_array_equal(computed[name].values, eager[name].values)


def test_phase_dispersion_over_named_dimensions_eagerly_and_lazily():
    f = xr.DataArray(np.array([22.0, 60.0, 118.75, 300.0]), dims="frequency")
    p = xr.DataArray(np.array([1013.0, 700.0, 300.0]), dims="site")
    t = xr.DataArray(np.array([15.0, -5.0, -40.0]), dims="site")
    r = qx.specific_phase_dispersion(f, p, t, 7.5, edition=13)
    assert r.total.dims == ("frequency", "site") and r.total.attrs["units"] == "deg/km"
    assert r.attrs["edition"] == "P.676-13"
    for i, j in np.ndindex(4, 3):
        d = qv.specific_phase_dispersion(f.values[i], p.values[j], t.values[j], 7.5, edition=13)
        for name in ("dry", "oxygen", "water", "total"):
            assert r[name].values[i, j] == getattr(d, name)
    ds = xr.Dataset({"pressure": p, "temperature": t, "water_vapour_density": ("site", np.array([7.5, 2.0, 0.1]))})
    lazy = qx.specific_phase_dispersion(ds.chunk({"site": 2}), f.chunk(3), edition=13)
    assert dask.is_dask_collection(lazy.total)
    eager = qx.specific_phase_dispersion(ds, f, edition=13)
    computed = lazy.compute()
    for name in ("dry", "oxygen", "water", "total"):
        np.testing.assert_array_equal(computed[name].values, eager[name].values)
    assert eager.total.values[3, 2] == qv.specific_phase_dispersion(300.0, 300.0, -40.0, 0.1, edition=13).total
    with pytest.raises(ValueError, match="temperature"):
        qx.specific_phase_dispersion(60.0, 1013.0, xr.DataArray(288.0, attrs={"units": "K"}), 7.5)


def test_units_that_do_not_fit_are_refused():
    t = xr.DataArray([288.0], dims="x", attrs={"units": "K"})
    with pytest.raises(ValueError, match="^temperature: units 'K'"):
        qx.specific_attenuation(60.0, 1013.0, t, 7.5)
    ds = profile_dataset(2, 2)
    ds["temperature"].attrs["units"] = "degC"
    with pytest.raises(ValueError, match="^temperature:"):
        qx.slant_path(ds, 20.0)


@pytest.mark.parametrize("descending", [False, True])
def test_slant_path_through_every_column(descending):
    ds = profile_dataset(descending=descending)
    f = xr.DataArray(np.array([20.0, 30.0, 50.0]), dims="frequency")
    r = qx.slant_path(ds, f, 30.0, edition=13)
    assert r.total.dims == ("lat", "lon", "frequency") and r.bending.attrs["units"] == "rad"
    for i, j in [(0, 0), (2, 3), (4, 1)]:
        alone = qv.slant_path(f.values, 30.0, atmosphere=column_profile(ds, i, j), edition=13)
        for name in ("dry", "oxygen", "water", "total", "bending"):
            np.testing.assert_array_equal(r[name].values[i, j], getattr(alone, name))


def test_slant_path_station_heights_and_elevations_broadcast():
    ds = profile_dataset(2, 3)
    station = xr.DataArray(np.array([[0.0, 0.5, 1.0], [2.0, 0.0, 0.25]]), dims=("lat", "lon"))
    el = xr.DataArray(np.array([10.0, 45.0]), dims="elevation")
    r = qx.slant_path(ds, 28.0, el, station, 40.0)
    assert r.total.dims == ("lat", "lon", "elevation")
    alone = qv.slant_path(28.0, el.values, station.values[1, 0], 40.0, atmosphere=column_profile(ds, 1, 0))
    np.testing.assert_array_equal(r.total.values[1, 0], alone.total)


def test_slant_path_lazily_gives_the_eager_bits():
    ds = profile_dataset(6, 4)
    f = xr.DataArray(np.array([22.235, 60.0]), dims="frequency")
    eager = qx.slant_path(ds, f, 20.0)
    lazy = qx.slant_path(ds.chunk({"lat": 2, "level": 3}), f, 20.0)
    assert dask.is_dask_collection(lazy.total)
    with dask.config.set(scheduler="threads"):
        computed = lazy.compute()
    for name in ("dry", "oxygen", "water", "total", "bending"):
        np.testing.assert_array_equal(computed[name].values, eager[name].values)


def test_a_bad_column_names_itself_or_is_nan():
    ds = profile_dataset(2, 2)
    ds["pressure"][1, 0, 3] = -5.0
    with pytest.raises(qv.ProfileError, match="column 2 of a block of 4 columns"):
        qx.slant_path(ds, 20.0)
    r = qx.slant_path(ds, 20.0, errors="nan")
    assert np.isnan(r.total.values[1, 0]) and np.isfinite(r.total.values[0]).all()
    assert np.isfinite(r.total.values[1, 1])


def test_the_level_dimension_is_required():
    ds = profile_dataset(2, 2).rename({"level": "z"})
    with pytest.raises(ValueError, match="no dimension 'level'"):
        qx.slant_path(ds, 20.0)
    assert qx.slant_path(ds, 20.0, level_dim="z").total.shape == (2, 2)


def test_slant_path_gives_what_the_ray_does_also_below_the_horizon():
    ds = profile_dataset(2, 3)
    el = xr.DataArray(np.array([-0.5, 0.0, 20.0]), dims="elevation")
    r = qx.slant_path(ds, 28.0, el, 2.0, 30.0)
    units = {"excess_length": "m", "lowest_height": "km", "arrival_elevation": "degree"}
    for name, unit in units.items():
        assert r[name].dims == ("lat", "lon", "elevation") and r[name].attrs["units"] == unit
    for i, j in [(0, 0), (1, 2)]:
        alone = qv.slant_path(28.0, el.values, 2.0, 30.0, atmosphere=column_profile(ds, i, j))
        for name in ("total", "bending", *units):
            np.testing.assert_array_equal(r[name].values[i, j], getattr(alone, name))
    assert (r.lowest_height.values[..., 0] < 2.0).all() and (r.lowest_height.values[..., 1:] == 2.0).all()
    lazy = qx.slant_path(ds.chunk({"lat": 1}), 28.0, el, 2.0, 30.0)
    with dask.config.set(scheduler="threads"):
        computed = lazy.compute()
    for name in units:
        np.testing.assert_array_equal(computed[name].values, r[name].values)
    with pytest.raises(qv.RayMeetsEarthError):
        qx.slant_path(ds, 28.0, -0.5)
    assert np.isnan(qx.slant_path(ds, 28.0, -0.5, errors="nan").total.values).all()
