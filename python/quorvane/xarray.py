"""quorvane for xarray: the model over labelled arrays and Datasets, lazily
over Dask chunks, so that one call runs on a laptop or on a
dask.distributed cluster.

- specific_attenuation(frequency, pressure, temperature,
  water_vapour_density): each a DataArray or a scalar, broadcast by
  dimension name; or specific_attenuation(dataset, frequency) with the
  atmosphere read from the Dataset's variables.
- slant_path(dataset, frequency, elevation, ...): a slant path through the
  profile of every column of a Dataset whose variables height (km),
  pressure (hPa, total), temperature (K) and water_vapour_density (g/m3)
  have a level dimension; every other dimension (time, latitude,
  longitude, and those of frequency or elevation) broadcasts.
- specific_phase_dispersion: as specific_attenuation, in deg/km.

Both return a Dataset of float64 DataArrays with units in their attributes.
Dask-backed inputs give Dask-backed results (nothing is computed until
asked for); each chunk is one call of the NumPy functions of quorvane, so
the results are the same bits as an eager call. The compiled core keeps no
state between calls and the package changes no process-wide setting, so
worker processes import and run it as they are.
"""

import math

import numpy as np
import xarray as xr

import quorvane
from quorvane import _core, _errors

__all__ = ["slant_path", "specific_attenuation", "specific_phase_dispersion"]

_LOSS_NAMES = ("dry", "oxygen", "water", "total")
_LOSS_TITLES = {
    "dry": "dry-air continuum",
    "oxygen": "oxygen lines",
    "water": "water-vapour lines",
    "total": "total",
}
# What a slant path's ray does, beside its losses and bending.
_RAY_UNITS = {"bending": "rad", "excess_length": "m", "lowest_height": "km", "arrival_elevation": "degree"}


def _is_dask(*values):
    return any(
        isinstance(v, (xr.DataArray, xr.Dataset)) and v.chunks is not None and len(v.chunks) > 0 for v in values
    )


def _default_threads(threads, *values):
    # Dask already spreads the chunks over its workers' threads.
    if threads is None and _is_dask(*values):
        return 1
    return threads


def _dataset(outputs, names, units, edition):
    ds = xr.Dataset({name: out for name, out in zip(names, outputs)})
    for name in names:
        ds[name].attrs["units"] = units[name]
        if name in _LOSS_TITLES:
            ds[name].attrs["long_name"] = _LOSS_TITLES[name]
    ds.attrs["edition"] = quorvane.edition_name(edition)
    return ds


def _check_units(value, name, expected):
    units = getattr(value, "attrs", {}).get("units")
    if units is not None and units not in expected:
        raise ValueError(f"{name}: units {units!r}, but the model takes {expected[0]!r}")


def _point_block(f, p, t, rho, *, function, edition, threads, errors):
    r = function(f, p, t, rho, edition=edition, threads=threads, errors=errors)
    shape = np.broadcast_shapes(np.shape(f), np.shape(p), np.shape(t), np.shape(rho))
    return tuple(np.broadcast_to(np.asarray(a, dtype=np.float64), shape) for a in r)


def _point(function, units, frequency, pressure, temperature, water_vapour_density, edition, threads, errors):
    # One of the NumPy functions at single points (four results: dry,
    # oxygen, water, total) over labelled arrays, chunk by chunk.
    if isinstance(frequency, xr.Dataset):
        ds = frequency
        f = pressure if pressure is not None else ds["frequency"]
        frequency, pressure, temperature, water_vapour_density = (
            f, ds["pressure"], ds["temperature"], ds["water_vapour_density"]
        )
    defaults = {"pressure": 1013.0, "temperature": 15.0, "water_vapour_density": 7.5}
    values = {"frequency": frequency, "pressure": pressure, "temperature": temperature,
              "water_vapour_density": water_vapour_density}
    for name, value in values.items():
        if value is None:
            values[name] = defaults[name]
    _check_units(values["frequency"], "frequency", ("GHz",))
    _check_units(values["pressure"], "pressure", ("hPa", "mbar", "mb"))
    _check_units(values["temperature"], "temperature", ("degC", "°C", "C", "celsius"))
    _check_units(values["water_vapour_density"], "water_vapour_density", ("g/m3", "g m-3", "g/m^3"))
    ed = quorvane._edition(edition)
    quorvane._errors_mode(errors)
    inputs = [v if isinstance(v, xr.DataArray) else xr.DataArray(float(v)) for v in values.values()]
    outputs = xr.apply_ufunc(
        _point_block,
        *inputs,
        kwargs={"function": function, "edition": ed, "threads": _default_threads(threads, *inputs),
                "errors": errors},
        output_core_dims=[[]] * 4,
        dask="parallelized",
        output_dtypes=[np.float64] * 4,
    )
    return _dataset(outputs, _LOSS_NAMES, {n: units for n in _LOSS_NAMES}, ed)


def specific_attenuation(
    frequency,
    pressure=None,
    temperature=None,
    water_vapour_density=None,
    *,
    edition=9,
    threads=None,
    errors="raise",
):
    """Specific attenuation (dB/km) over labelled arrays.

    frequency: GHz; pressure: total pressure, hPa; temperature: degrees C;
    water_vapour_density: g/m3. Each a DataArray or a scalar; they broadcast
    by dimension name. Or pass a Dataset first: its variables "pressure",
    "temperature" and "water_vapour_density" are the atmosphere and the
    frequency is the second argument (or the Dataset's "frequency"). A
    variable whose "units" attribute names other units is refused.

    Returns a Dataset with dry, oxygen, water and total (dB/km), Dask-backed
    when any input is. threads: per chunk (None: every core for NumPy
    inputs, 1 for Dask ones). errors: as quorvane.specific_attenuation.
    """
    return _point(quorvane.specific_attenuation, "dB/km", frequency, pressure, temperature,
                  water_vapour_density, edition, threads, errors)


def specific_phase_dispersion(
    frequency,
    pressure=None,
    temperature=None,
    water_vapour_density=None,
    *,
    edition=9,
    threads=None,
    errors="raise",
):
    """Specific phase dispersion (deg/km) over labelled arrays: arguments,
    broadcasting, Datasets, units checks and Dask as in
    specific_attenuation. Returns a Dataset with dry, oxygen, water and
    total (deg/km); each element the bits of
    quorvane.specific_phase_dispersion."""
    return _point(quorvane.specific_phase_dispersion, "deg/km", frequency, pressure, temperature,
                  water_vapour_density, edition, threads, errors)


def _profiles(h, p, t, rho, errors):
    """The UserProfile of every column (rows of the (C, L) arrays), levels
    put in increasing height; None for a column that cannot be one when
    errors is "nan"."""
    profiles = []
    for c in range(h.shape[0]):
        columns = [h[c], p[c], t[c], rho[c]]
        if columns[0][0] > columns[0][-1]:
            columns = [a[::-1] for a in columns]
        try:
            profiles.append(quorvane.UserProfile(*columns)._profile)
        except _errors.ProfileError as e:
            if errors == "nan":
                profiles.append(None)
            else:
                # Columns counted in C order over the dimensions other than
                # the levels, within the block computed (the whole Dataset
                # when it is not chunked).
                raise _errors.ProfileError(
                    e.row, f"{e.reason} (the profile of column {c} of a block of {h.shape[0]} columns)"
                ) from None
    return profiles


def _slant_block(h, p, t, rho, f, elevation, lower, upper, *, edition, threads, errors, from_bottom, to_top):
    profile_shape = np.broadcast_shapes(h.shape, p.shape, t.shape, rho.shape)
    levels = profile_shape[-1]
    column_shape = profile_shape[:-1]
    columns = math.prod(column_shape)
    table = [np.ascontiguousarray(np.broadcast_to(a, profile_shape)).reshape(columns, levels)
             for a in (h, p, t, rho)]
    profiles = _profiles(*table, errors)
    shape = np.broadcast_shapes(column_shape, f.shape, elevation.shape, lower.shape, upper.shape)
    column = np.arange(columns, dtype=np.int64).reshape(column_shape)
    if from_bottom:
        lower = table[0].min(axis=1).reshape(column_shape)
    if to_top:
        upper = table[0].max(axis=1).reshape(column_shape)
    flat = [quorvane._flat(np.asarray(a, dtype=np.float64), shape) for a in (f, elevation, lower, upper)]
    index = quorvane._flat(column, shape)
    usable = np.array([q is not None for q in profiles], dtype=bool)
    n = index.size
    planes = np.full((8, n), np.nan)
    status = np.zeros(n, dtype=np.uint8)
    good = usable[index] if n else np.zeros(0, dtype=bool)
    if good.any():
        kept = [profiles[k] for k in range(columns) if usable[k]]
        renumber = np.cumsum(usable) - 1
        sub = [a[good] for a in flat]
        sub_index = renumber[index[good]].astype(np.int64)
        sub_planes, sub_status, failure = _core.slant(edition, *sub, sub_index, kept, quorvane._threads(threads))
        where = np.flatnonzero(good)
        planes[:, where] = sub_planes
        status[where] = sub_status

        def failure_at(i):
            k = int(np.searchsorted(where, i))
            return _core.slant(edition, *[a[k:k + 1] for a in sub], sub_index[k:k + 1], kept, 1)[2]
    else:
        def failure_at(i):
            return None
    result = quorvane._finish(quorvane._SlantPlanes, planes.reshape((8,) + shape), status.reshape(shape), shape,
                              errors, failure_at)
    return tuple(np.broadcast_to(np.asarray(a, dtype=np.float64), shape) for a in result)


def slant_path(
    dataset,
    frequency,
    elevation=90.0,
    lower_height=None,
    upper_height=None,
    *,
    level_dim="level",
    height="height",
    pressure="pressure",
    temperature="temperature",
    water_vapour_density="water_vapour_density",
    edition=9,
    threads=None,
    errors="raise",
):
    """Slant paths through the profile of every column of a Dataset.

    dataset: a Dataset whose variables (names as given) hold the profile
    along level_dim: height (km above mean sea level, 0 to 100, increasing
    or decreasing along the levels), pressure (total, hPa), temperature (K)
    and water_vapour_density (g/m3). frequency (GHz), elevation (degrees),
    lower_height and upper_height (km): DataArrays or scalars, broadcast
    with the columns by dimension name. lower_height defaults to each
    column's lowest level, upper_height to its highest.

    Returns a Dataset with dry, oxygen, water, total (dB), bending (rad),
    excess_length (m), lowest_height (km) and arrival_elevation (degrees),
    each element the bits of the C++ SlantPath through a UserProfile of
    that column. An elevation below 0 looks below the horizon, as in
    quorvane.slant_path (a ray that meets the Earth raises
    RayMeetsEarthError, or is NaN with errors="nan"). With errors="nan" a column that is not a usable profile,
    a trapped ray or a fault gives NaN; otherwise they raise (ProfileError
    naming the column, RayTrappedError, LayerFaultError).
    """
    ed = quorvane._edition(edition)
    quorvane._errors_mode(errors)
    names = {"height": height, "pressure": pressure, "temperature": temperature,
             "water_vapour_density": water_vapour_density}
    expected = {"height": ("km",), "pressure": ("hPa", "mbar", "mb"), "temperature": ("K",),
                "water_vapour_density": ("g/m3", "g m-3", "g/m^3")}
    profile = []
    for what, name in names.items():
        var = dataset[name]
        if level_dim not in var.dims:
            raise ValueError(f"{what}: the variable {name!r} has no dimension {level_dim!r}")
        _check_units(var, what, expected[what])
        if var.chunks is not None and len(var.chunks) > 0:
            var = var.chunk({level_dim: -1})
        profile.append(var)
    given = {"frequency": frequency, "elevation": elevation,
             "lower_height": 0.0 if lower_height is None else lower_height,
             "upper_height": 100.0 if upper_height is None else upper_height}
    others = [v if isinstance(v, xr.DataArray) else xr.DataArray(float(v)) for v in given.values()]
    for v, name in zip(others, given):
        if level_dim in v.dims:
            raise ValueError(f"{name}: it must not have the level dimension {level_dim!r}")
    outputs = xr.apply_ufunc(
        _slant_block,
        *profile,
        *others,
        input_core_dims=[[level_dim]] * 4 + [[]] * 4,
        output_core_dims=[[]] * 8,
        kwargs={"edition": ed, "threads": _default_threads(threads, *profile, *others), "errors": errors,
                "from_bottom": lower_height is None, "to_top": upper_height is None},
        dask="parallelized",
        output_dtypes=[np.float64] * 8,
    )
    units = {n: "dB" for n in _LOSS_NAMES}
    units.update(_RAY_UNITS)
    return _dataset(outputs, _LOSS_NAMES + tuple(_RAY_UNITS), units, ed)
