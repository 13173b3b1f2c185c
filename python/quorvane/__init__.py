"""Quorvane: the attenuation of radio waves by atmospheric gases.

The line-by-line model of Recommendation ITU-R P.676, Annex 1 (44 oxygen
lines, 35 water-vapour lines and the dry-air continuum), with the line
tables of P.676-9, P.676-10 or P.676-13, and the paths built on it: a
terrestrial path through one atmosphere and a slant path through the
layered P.835 reference atmosphere or a profile of your own, refracted by
the P.453 refractive index. Every result is bit for bit what Quorvane's C++
model gives for the same inputs.

Every numeric argument may be a scalar or an array; arrays broadcast as in
NumPy (a frequency x elevation x station-height grid in one call). Results
are float64 arrays in a small named tuple (``r.total``, or
``dry, oxygen, water, total = r``); a call with scalars only gives floats.
Large arrays are computed on several threads with the interpreter's lock
released (``threads=``: None for every core).

Units: frequency GHz, pressure hPa (the TOTAL barometric pressure, dry air
plus water vapour), temperature degrees C for the specific attenuation and
K for profiles, water-vapour density g/m3, heights and distances km,
elevation degrees, specific attenuation dB/km, path attenuation dB,
bending rad, excess path length m, brightness and noise temperatures K.

Editions: ``edition=9`` (default), ``10`` or ``13`` (11 and 12 mean 13), or
the names ``"P.676-9"``, ``"P.676-10"``, ``"P.676-13"``.

Errors: a floating-point fault of the model raises ModelFaultError (a
FloatingPointError) naming the fault and the element's index; an argument
outside what the model covers raises a ValueError naming the argument
(a ray below the horizon that meets the Earth RayMeetsEarthError, one sent
down from space that misses it RayMissesEarthError, both with the
``limit_elevation``). With ``errors="nan"`` an element that faults (or
whose ray is trapped, meets or misses the Earth) gives NaN instead, and the
result's ``faults`` says how many did.

Functions: specific_attenuation, attenuation_spectrum, attenuation_terms,
specific_phase_dispersion, annex2_oxygen, annex2_water_vapour,
annex2_oxygen_statistical, annex2_water_vapour_from_content,
annex2_weibull_content,
dry_air_continuum, terrestrial_path, slant_path (also below the horizon),
space_to_earth_path, grazing_height, earth_elevation_from_space,
space_elevation_from_earth, brightness_temperature,
brightness_temperature_spectrum, blackbody_brightness,
mean_radiating_temperature, sky_noise_temperature, reference_temperature,
reference_pressure, reference_water_vapour_density, seasonal_temperature,
seasonal_pressure, seasonal_water_vapour_density, seasonal_profile_for,
vapour_pressure, refractive_index, path_layers, line_tables, edition_name.
Classes: ReferenceAtmosphere, SeasonalAtmosphere, UserProfile,
LayeredAtmosphere, Annex2Coefficients, P2145Maps. Wherever a path takes ``atmosphere=``, the name of a
P.835-6 seasonal profile (``"mid_latitude_summer"``, ...) will do. For
xarray Datasets and Dask clusters: quorvane.xarray.
"""

import math
from typing import Any, NamedTuple

import numpy as np

from . import _core
from ._errors import (
    AtmosphereError,
    DataFileError,
    LayerFaultError,
    ModelFaultError,
    PathArgumentError,
    ProfileError,
    RayMeetsEarthError,
    RayMissesEarthError,
    RayTrappedError,
)
from . import _errors

__version__ = _core.version

__all__ = [
    "COSMIC_BACKGROUND_TEMPERATURE",
    "DEFAULT_MEAN_RADIATING_TEMPERATURE",
    "EDITIONS",
    "SEASONAL_PROFILES",
    "BrightnessTemperatures",
    "RayGeometry",
    "RayMeetsEarthError",
    "RayMissesEarthError",
    "SeasonalAtmosphere",
    "SpaceEarthPath",
    "blackbody_brightness",
    "brightness_temperature",
    "brightness_temperature_spectrum",
    "earth_elevation_from_space",
    "grazing_height",
    "mean_radiating_temperature",
    "seasonal_pressure",
    "seasonal_profile_for",
    "seasonal_temperature",
    "seasonal_water_vapour_density",
    "sky_noise_temperature",
    "space_elevation_from_earth",
    "space_to_earth_path",
    "PhaseDispersion",
    "specific_phase_dispersion",
    "Annex2Attenuation",
    "annex2_oxygen",
    "annex2_water_vapour",
    "annex2_oxygen_statistical",
    "annex2_water_vapour_from_content",
    "annex2_weibull_content",
    "Annex2Coefficients",
    "P2145Maps",
    "WeibullParameters",
    "DataFileError",
    "AtmosphereError",
    "AtmosphereProfile",
    "AtmosphereState",
    "LayerFaultError",
    "LayeredAtmosphere",
    "LineTables",
    "ModelFaultError",
    "PathArgumentError",
    "PathLayers",
    "PathLoss",
    "ProfileError",
    "Ray",
    "RayTrappedError",
    "ReferenceAtmosphere",
    "SlantLayers",
    "SlantPath",
    "SpecificAttenuation",
    "UserProfile",
    "PointTerms",
    "attenuation_spectrum",
    "attenuation_terms",
    "dry_air_continuum",
    "edition_name",
    "line_tables",
    "path_layers",
    "reference_pressure",
    "reference_temperature",
    "reference_water_vapour_density",
    "refractive_index",
    "slant_path",
    "specific_attenuation",
    "terrestrial_path",
    "vapour_pressure",
]

#: The editions, by the name of the recommendation whose tables they use.
EDITIONS = ("P.676-9", "P.676-10", "P.676-13")

#: The reference atmospheres of P.835-6 by latitude and season, in the order
#: of the model's SeasonalProfile.
SEASONAL_PROFILES = (
    "low_latitude",
    "mid_latitude_summer",
    "mid_latitude_winter",
    "high_latitude_summer",
    "high_latitude_winter",
)

#: The cosmic background behind the top of the atmosphere, K (P.676-13 §4).
COSMIC_BACKGROUND_TEMPERATURE = _core.cosmic_background_temperature

#: P.618's mean radiating temperature where no local data are known, K.
DEFAULT_MEAN_RADIATING_TEMPERATURE = _core.default_mean_radiating_temperature


# ---------------------------------------------------------------- results


class _SpecificAttenuationFields(NamedTuple):
    dry: Any
    oxygen: Any
    water: Any
    total: Any


class SpecificAttenuation(_SpecificAttenuationFields):
    """Specific attenuation in dB/km: ``dry`` (the dry-air continuum),
    ``oxygen`` (the oxygen lines; slightly negative near a water line, by
    line interference), ``water`` (the water-vapour lines) and ``total``
    (summed from the unrounded terms). ``faults``: the number of elements
    that faulted and are NaN (``errors="nan"``), 0 otherwise."""

    faults = 0


class _PathLossFields(NamedTuple):
    dry: Any
    oxygen: Any
    water: Any
    total: Any


class PathLoss(_PathLossFields):
    """Path attenuation in dB: ``dry`` (the dry-air continuum), ``oxygen``
    (the oxygen lines; the recommendation's dry-air attenuation is
    dry + oxygen), ``water`` (the water-vapour lines) and ``total``.
    ``faults``: as in SpecificAttenuation."""

    faults = 0


class _SlantPathFields(NamedTuple):
    dry: Any
    oxygen: Any
    water: Any
    total: Any
    bending: Any


class SlantPath(_SlantPathFields):
    """A slant path's attenuation in dB (``dry``, ``oxygen``, ``water``,
    ``total``, as PathLoss) and the ray's total ``bending`` in rad. Beside
    the fields, what the ray does (each of the result's shape):
    ``excess_length`` (m, the sum over the layers of the ray's length times
    n - 1, P.676-13 §2.2.5), ``lowest_height`` (km: the station, or the
    grazing height of a ray that leaves below the horizon) and
    ``arrival_elevation`` (degrees, where the ray reaches the upper height).
    ``layers``: the layer-by-layer detail (SlantLayers) when asked for with
    ``layers=True``, otherwise None; ``descent_layers`` likewise, for a ray
    below the horizon, the layers from the grazing height up to the
    station, which it crosses on its way down. ``faults``: as in
    SpecificAttenuation."""

    faults = 0
    layers = None
    descent_layers = None
    excess_length = None
    lowest_height = None
    arrival_elevation = None


class SpaceEarthPath(SlantPath):
    """A path from a space station down to an earth station: the SlantPath
    up from the earth station (it attenuates the same both ways) and
    ``earth_elevation``, the apparent elevation (degrees) at which the ray
    arrives there."""

    earth_elevation = None


class _SlantPlanesFields(NamedTuple):
    dry: Any
    oxygen: Any
    water: Any
    total: Any
    bending: Any
    excess_length: Any
    lowest_height: Any
    arrival_elevation: Any


class _SlantPlanes(_SlantPlanesFields):
    faults = 0


class _SpaceEarthPlanesFields(NamedTuple):
    earth_elevation: Any
    dry: Any
    oxygen: Any
    water: Any
    total: Any
    bending: Any
    excess_length: Any
    lowest_height: Any
    arrival_elevation: Any


class _SpaceEarthPlanes(_SpaceEarthPlanesFields):
    faults = 0


def _slant_result(planes, cls=SlantPath, layers=None, descent_layers=None):
    # The core's planes as a SlantPath: its five fields and what the ray does.
    values = tuple(planes)
    if cls is SpaceEarthPath:
        earth, values = values[0], values[1:]
    result = _tuple_new(cls, values[:5])
    result.excess_length, result.lowest_height, result.arrival_elevation = values[5:8]
    if cls is SpaceEarthPath:
        result.earth_elevation = earth
    faults = getattr(planes, "faults", 0)
    if faults:
        result.faults = faults
    if layers is not None:
        result.layers = layers
        result.descent_layers = descent_layers
    return result


class _BrightnessFields(NamedTuple):
    downwelling: Any
    upwelling: Any
    sky_noise: Any


class BrightnessTemperatures(_BrightnessFields):
    """The brightness temperatures of a slant path up to 100 km, K
    (P.676-13 Annex 1 §4): ``downwelling`` (at the station looking up the
    ray, the cosmic background behind the top of the atmosphere),
    ``upwelling`` (from above the atmosphere looking down the same ray onto
    the surface at the station, which emits with its emissivity and reflects
    the sky) and ``sky_noise`` (P.618-14 §3 from the path's total
    attenuation, with the mean radiating temperature of the air at the
    station). ``loss``: the path's PathLoss (dB), the bits of SlantPath.
    ``faults``: as in SpecificAttenuation."""

    faults = 0
    loss = None


class _BrightnessPlanesFields(NamedTuple):
    downwelling: Any
    upwelling: Any
    sky_noise: Any
    dry: Any
    oxygen: Any
    water: Any
    total: Any


class _BrightnessPlanes(_BrightnessPlanesFields):
    faults = 0


def _brightness_result(planes):
    values = tuple(planes)
    result = _tuple_new(BrightnessTemperatures, values[:3])
    result.loss = _tuple_new(PathLoss, values[3:])
    faults = getattr(planes, "faults", 0)
    if faults:
        result.faults = faults
    return result


class RayGeometry(NamedTuple):
    """What a ray does, the same at every frequency: ``bending`` (rad),
    ``excess_length`` (m), ``lowest_height`` (km), ``arrival_elevation``
    (degrees at the upper height)."""

    bending: float
    excess_length: float
    lowest_height: float
    arrival_elevation: float


class SlantLayers(NamedTuple):
    """Every layer of one slant path, lowest first, as arrays: ``index`` (in
    the standard numbering), ``thickness``, ``radius`` (of the bottom,
    6371 km + bottom), ``bottom``, ``middle`` (km; the atmosphere is read at
    the middle), ``pressure`` (total, hPa), ``temperature`` (K),
    ``water_vapour_density`` (g/m3), ``dry_pressure`` and
    ``vapour_pressure`` (hPa), ``refractive_index``, ``entry`` and ``exit``
    (the ray's angles from the local vertical at the bottom and the top,
    rad), ``length`` (of the ray inside, km), ``gamma_dry``,
    ``gamma_oxygen``, ``gamma_water``, ``gamma`` (dB/km)."""

    index: Any
    thickness: Any
    radius: Any
    bottom: Any
    middle: Any
    pressure: Any
    temperature: Any
    water_vapour_density: Any
    dry_pressure: Any
    vapour_pressure: Any
    refractive_index: Any
    entry: Any
    exit: Any
    length: Any
    gamma_dry: Any
    gamma_oxygen: Any
    gamma_water: Any
    gamma: Any


class PointTerms(NamedTuple):
    """One point's intermediate quantities, as the recommendation writes its
    worked examples out: ``dry_pressure`` p = P - e and ``vapour_pressure``
    e (hPa), ``debye_width`` d (GHz), the imaginary refractivities
    ``continuum`` (N''D), ``oxygen`` and ``water`` (the lines' S F summed;
    the losses are 0.182 f N''), and every line's strength S and shape F:
    ``oxygen_strength``, ``oxygen_shape`` (..., 44) and ``water_strength``,
    ``water_shape`` (..., 35), in the order of the edition's tables."""

    dry_pressure: Any
    vapour_pressure: Any
    debye_width: Any
    continuum: Any
    oxygen: Any
    water: Any
    oxygen_strength: Any
    oxygen_shape: Any
    water_strength: Any
    water_shape: Any


class AtmosphereState(NamedTuple):
    """The atmosphere at a height: ``temperature`` (K), ``pressure`` (total,
    hPa), ``water_vapour_density`` (g/m3)."""

    temperature: Any
    pressure: Any
    water_vapour_density: Any


class PathLayers(NamedTuple):
    """A slant path's layering: ``first_index`` (of the lowest layer in the
    standard numbering of the 922 layers from 0 km), ``thickness`` and
    ``bottom`` (km, lowest layer first)."""

    first_index: int
    thickness: Any
    bottom: Any


class LineTables(NamedTuple):
    """An edition's two line tables as arrays of rows (f0 GHz, then the six
    coefficients a1..a6 or b1..b6), in the order of summation: ``oxygen``
    (44 x 7) and ``water_vapour`` (35 x 7)."""

    oxygen: Any
    water_vapour: Any


class _SingleFields(NamedTuple):
    value: Any


class _Single(_SingleFields):
    faults = 0


_tuple_new = tuple.__new__
_SCALARS = frozenset((float, int))
_ERRORS = ("raise", "nan")


# -------------------------------------------------------------- arguments

_EDITION_NUMBERS = {9: 9, 10: 10, 11: 13, 12: 13, 13: 13}
for _n, _m in list(_EDITION_NUMBERS.items()):
    _EDITION_NUMBERS[str(_n)] = _m
    _EDITION_NUMBERS[f"P.676-{_n}"] = _m


def _edition(edition):
    try:
        if type(edition) is not bool:
            return _EDITION_NUMBERS[edition]
    except (KeyError, TypeError):
        if isinstance(edition, str):
            text = edition.strip().upper().removeprefix("ITU-R").strip()
            if text in _EDITION_NUMBERS:
                return _EDITION_NUMBERS[text]
        elif isinstance(edition, (int, np.integer)) and int(edition) in _EDITION_NUMBERS:
            return _EDITION_NUMBERS[int(edition)]
    raise ValueError(
        f"edition: {edition!r} is not an edition (9, 10 or 13, or 'P.676-9', 'P.676-10', "
        "'P.676-13'; 11 and 12 mean 13)"
    )


def _threads(threads):
    if threads is None:
        return 0
    if isinstance(threads, (int, np.integer)) and not isinstance(threads, bool) and threads >= 1:
        return int(threads)
    raise ValueError(f"threads: {threads!r} is not a number of threads (1 or more, or None for every core)")


def _errors_mode(errors):
    if errors not in _ERRORS:
        raise ValueError(f"errors: {errors!r} is neither 'raise' nor 'nan'")
    return errors


def _float_array(name, value):
    if isinstance(value, (str, bytes)):
        raise ValueError(f"{name}: {value!r} is not a number")
    if np.iscomplexobj(value):
        raise ValueError(f"{name}: complex values are not accepted")
    try:
        array = np.asarray(value, dtype=np.float64)
    except (TypeError, ValueError):
        raise ValueError(f"{name}: {value!r} is not a number or an array of numbers") from None
    return array


def _broadcast(**named):
    arrays = [_float_array(name, value) for name, value in named.items()]
    try:
        shape = np.broadcast_shapes(*(a.shape for a in arrays))
    except ValueError:
        shapes = ", ".join(f"{n} {a.shape}" for n, a in zip(named, arrays) if a.ndim)
        raise ValueError(f"the arguments do not broadcast to one shape: {shapes}") from None
    return arrays, shape


def _flat(array, shape):
    return np.ascontiguousarray(np.broadcast_to(array, shape)).reshape(-1)


def _index(flat_index, shape):
    return tuple(int(i) for i in np.unravel_index(flat_index, shape)) if shape else ()


# --------------------------------------------------------------- outcomes


def _finish(cls, planes, status, shape, errors, failure_at, names=None):
    """The named result of the planes, with the failures dealt with as
    ``errors`` says. failure_at(flat_index) gives the core's failure tuple
    (index, code, message, argument, layer, height[, limit]) of an element;
    names renames the core's arguments as _errors.from_model does."""
    count = int(np.count_nonzero(status))
    if count:
        flat_status = status.reshape(-1)
        failing = np.flatnonzero(flat_status)
        refused = failing[~np.isin(flat_status[failing], _errors.ELEMENT_FAULTS)]
        # An argument error is raised whatever errors says.
        if errors == "raise" or refused.size:
            first = int(refused[0] if errors == "nan" else failing[0])
            _, code, message, argument, layer, height, *limit = failure_at(first)
            raise _errors.from_model(
                code, message, argument, layer, height, _index(first, shape) if shape else None, count if code in
                _errors.ELEMENT_FAULTS else 1, limit[0] if limit else 0.0, names
            )
        planes = np.array(planes, copy=True) if not planes.flags.writeable else planes
        planes[:, status != 0] = np.nan
    if not shape:
        result = _tuple_new(cls, [float(p) for p in planes])
    else:
        result = _tuple_new(cls, [np.ascontiguousarray(p) for p in planes])
    if count:
        result.faults = count
    return result


def _fault_tuple(code):
    return (0, int(code), _core.fault_message(int(code)), "", 0, 0.0)


def _scalar_fault(cls, code, errors, planes):
    if errors == "raise":
        raise _errors.from_model(code, _core.fault_message(code))
    result = _tuple_new(cls, [math.nan] * planes)
    result.faults = 1
    return result


# ---------------------------------------------------- specific attenuation


def edition_name(edition=9):
    """The name of the edition ``edition`` computes with: "P.676-9",
    "P.676-10" or "P.676-13" (11, 12 and 13 share the same tables)."""
    return _core.edition_name(_edition(edition))


def line_tables(edition=9):
    """The two line tables of an edition as float64 arrays (LineTables:
    ``oxygen`` 44 x 7, ``water_vapour`` 35 x 7; columns f0 in GHz and the
    six coefficients), in the order of summation."""
    return LineTables(*_core.line_tables(_edition(edition)))


def specific_attenuation(
    frequency,
    pressure=1013.0,
    temperature=15.0,
    water_vapour_density=7.5,
    *,
    edition=9,
    threads=None,
    errors="raise",
):
    """Specific attenuation of the atmospheric gases, dB/km.

    frequency: GHz (the model covers 1 to 1000 GHz; the estimator window
    takes 0.1 to 350). pressure: total barometric pressure (dry air plus
    water vapour), hPa; the model forms the dry-air pressure P - e itself.
    temperature: degrees C. water_vapour_density: g/m3. Each may be a scalar
    or an array; they broadcast. edition: 9, 10 or 13 (or "P.676-13", ...).
    threads: threads for large arrays (None: every core). errors: "raise"
    (a fault raises ModelFaultError naming the element) or "nan" (a
    faulting element is NaN; the result's ``faults`` counts them).

    Returns SpecificAttenuation(dry, oxygen, water, total), each the bits
    of the C++ GaseousAttenuation call for that element; floats for a call
    with scalars only. Elements that share an atmosphere are computed as one
    spectrum, which gives the same bits faster.
    """
    ed = _edition(edition)
    if errors not in _ERRORS:
        _errors_mode(errors)
    if threads is not None:
        _threads(threads)
    if (
        type(frequency) in _SCALARS
        and type(pressure) in _SCALARS
        and type(temperature) in _SCALARS
        and type(water_vapour_density) in _SCALARS
    ):
        r = _core.point(ed, frequency, pressure, temperature, water_vapour_density)
        if r[4]:
            return _scalar_fault(SpecificAttenuation, r[4], errors, 4)
        return _tuple_new(SpecificAttenuation, r[:4])
    nthreads = _threads(threads)
    (f, p, t, rho), shape = _broadcast(
        frequency=frequency, pressure=pressure, temperature=temperature, water_vapour_density=water_vapour_density
    )
    return _rows(ed, f, p, t, rho, shape, nthreads, errors)


def _rows(ed, f, p, t, rho, shape, nthreads, errors, core=None, cls=None):
    # Elements that share an atmosphere are one spectrum: the axes along
    # which the atmosphere varies come first, those along which only the
    # frequency does last, so that each row of (groups, columns) is one
    # atmosphere.
    nd = len(shape)
    air_shape = np.broadcast_shapes(p.shape, t.shape, rho.shape)
    air_shape = (1,) * (nd - len(air_shape)) + air_shape
    varying = [k for k in range(nd) if air_shape[k] != 1]
    free = [k for k in range(nd) if air_shape[k] == 1]
    order = varying + free
    groups = math.prod(shape[k] for k in varying)
    columns = math.prod(shape[k] for k in free)
    rows_f = np.broadcast_to(f, shape).transpose(order).reshape(groups, columns)
    air = [np.broadcast_to(a, air_shape).transpose(order).reshape(groups) for a in (p, t, rho)]
    planes, status = (core or _core.attenuation_rows)(ed, rows_f, air[0], air[1], air[2], nthreads)
    ordered = tuple(shape[k] for k in order)
    back = tuple(int(k) for k in np.argsort(order))
    planes = planes.reshape((4,) + ordered).transpose((0,) + tuple(1 + k for k in back))
    status = status.reshape(ordered).transpose(back)
    return _finish(
        cls or SpecificAttenuation, planes, status, shape, errors, lambda i: _fault_tuple(status.reshape(-1)[i])
    )


class _PhaseDispersionFields(NamedTuple):
    dry: Any
    oxygen: Any
    water: Any
    total: Any


class PhaseDispersion(_PhaseDispersionFields):
    """Specific phase dispersion in deg/km (P.676-13 Annex 1 §3), the phase
    that the dispersive part N' of the refractivity adds: ``dry`` (the dry
    air's Debye term), ``oxygen`` (the oxygen lines), ``water`` (the
    water-vapour lines) and ``total`` (summed from the unrounded parts).
    Negative just below a line, positive just above it. ``faults``: as in
    SpecificAttenuation."""

    faults = 0


def specific_phase_dispersion(
    frequency,
    pressure=1013.0,
    temperature=15.0,
    water_vapour_density=7.5,
    *,
    edition=9,
    threads=None,
    errors="raise",
):
    """Specific phase dispersion of the atmospheric gases, deg/km.

    The same inputs as specific_attenuation: frequency GHz (0 or more; the
    recommendation states 1 to 1000), total pressure hPa, temperature
    degrees C, water-vapour density g/m3, each a scalar or an array (they
    broadcast); edition, threads and errors likewise. Returns
    PhaseDispersion(dry, oxygen, water, total), each the bits of the C++
    SpecificPhaseDispersion (elements that share an atmosphere are one
    PhaseDispersionSpectrum call, which gives the same bits); floats for a
    call with scalars only.
    """
    ed = _edition(edition)
    _errors_mode(errors)
    nthreads = _threads(threads)
    if (
        type(frequency) in _SCALARS
        and type(pressure) in _SCALARS
        and type(temperature) in _SCALARS
        and type(water_vapour_density) in _SCALARS
    ):
        r = _core.dispersion_point(ed, frequency, pressure, temperature, water_vapour_density)
        if r[4]:
            return _scalar_fault(PhaseDispersion, r[4], errors, 4)
        return _tuple_new(PhaseDispersion, r[:4])
    (f, p, t, rho), shape = _broadcast(
        frequency=frequency, pressure=pressure, temperature=temperature, water_vapour_density=water_vapour_density
    )
    return _rows(ed, f, p, t, rho, shape, nthreads, errors, _core.dispersion_rows, PhaseDispersion)


def attenuation_terms(frequency, pressure=1013.0, temperature=15.0, water_vapour_density=7.5, *, edition=9):
    """One point's intermediate terms (PointTerms): the same inputs as
    specific_attenuation (GHz, total pressure hPa, degrees C, g/m3), each a
    scalar or an array (they broadcast; the line columns get a last axis of
    44 or 35), the same faults (ModelFaultError naming the element). Each
    value is the bits of the C++ AttenuationTerms."""
    ed = _edition(edition)
    arrays, shape = _broadcast(
        frequency=frequency, pressure=pressure, temperature=temperature, water_vapour_density=water_vapour_density
    )
    flat = [_flat(a, shape) for a in arrays]
    planes, ox_s, ox_f, wv_s, wv_f, status = _core.point_terms(ed, *flat)
    count = int(np.count_nonzero(status))
    if count:
        first = int(np.flatnonzero(status)[0])
        code = int(status[first])
        raise _errors.from_model(code, _core.fault_message(code), index=_index(first, shape), count=count)
    scalars = [float(p[0]) if not shape else p.reshape(shape) for p in planes]
    lines = [a[0] if not shape else a.reshape(shape + a.shape[1:]) for a in (ox_s, ox_f, wv_s, wv_f)]
    return PointTerms(*scalars, *lines)


def attenuation_spectrum(
    frequencies, pressure=1013.0, temperature=15.0, water_vapour_density=7.5, *, edition=9, threads=None,
    errors="raise"
):
    """Specific attenuation (dB/km) at many frequencies (GHz, any shape) and
    one atmosphere (scalars: total pressure hPa, temperature degrees C,
    water-vapour density g/m3): the C++ AttenuationSpectrumParallel. The
    same as specific_attenuation with scalar atmosphere arguments."""
    for name, value in (
        ("pressure", pressure), ("temperature", temperature), ("water_vapour_density", water_vapour_density)
    ):
        if np.ndim(value) != 0:
            raise ValueError(f"{name}: one atmosphere takes a scalar (use specific_attenuation to broadcast)")
    f = _float_array("frequencies", frequencies)
    if f.ndim == 0:
        f = f.reshape(1)
    return specific_attenuation(
        f, float(pressure), float(temperature), float(water_vapour_density), edition=edition, threads=threads,
        errors=errors
    )


def dry_air_continuum(frequency, dry_pressure, vapour_pressure, temperature, *, threads=None, errors="raise"):
    """The dry-air continuum term N''D (no unit; 0.182 * f * N''D is the
    continuum loss in dB/km) for frequency (GHz), dry-air pressure p (hPa),
    water-vapour pressure e (hPa) and temperature (degrees C). The same in
    every edition. Broadcasts; floats for scalars."""
    _errors_mode(errors)
    nthreads = _threads(threads)
    arrays, shape = _broadcast(
        frequency=frequency, dry_pressure=dry_pressure, vapour_pressure=vapour_pressure, temperature=temperature
    )
    flat = [_flat(a, shape) for a in arrays]
    out, status, failure = _core.continuum(*flat, nthreads)
    result = _finish(
        _Single, out.reshape((1,) + shape), status.reshape(shape), shape, errors,
        lambda i: _core.continuum(*[a[i:i + 1] for a in flat], 1)[2],
    )
    return result.value


def terrestrial_path(
    frequency,
    distance,
    pressure=1013.0,
    temperature=15.0,
    water_vapour_density=7.5,
    *,
    edition=9,
    threads=None,
    errors="raise",
):
    """Attenuation of a horizontal path through one uniform atmosphere, dB.

    frequency GHz, distance km (0 or more, finite), pressure hPa (total),
    temperature degrees C, water_vapour_density g/m3; broadcast. The
    specific attenuation times the distance, as the C++ TerrestrialPath.
    Returns PathLoss(dry, oxygen, water, total). A negative distance raises
    PathArgumentError (a ValueError); a fault, ModelFaultError.
    """
    ed = _edition(edition)
    _errors_mode(errors)
    nthreads = _threads(threads)
    arrays, shape = _broadcast(
        frequency=frequency, pressure=pressure, temperature=temperature,
        water_vapour_density=water_vapour_density, distance=distance,
    )
    flat = [_flat(a, shape) for a in arrays]
    planes, status, failure = _core.terrestrial(ed, *flat, nthreads)
    return _finish(
        PathLoss, planes.reshape((4,) + shape), status.reshape(shape), shape, errors,
        lambda i: failure if failure[0] == i else _core.terrestrial(ed, *[a[i:i + 1] for a in flat], 1)[2],
    )


# ------------------------------------------------------------ atmospheres


class AtmosphereProfile:
    """An atmosphere as a function of geometric height (km): what a slant
    path reads at each of its layers. ``bottom`` and ``top`` (km) bound it;
    ``at(height)`` gives the AtmosphereState there (arrays broadcast)."""

    __slots__ = ("_profile",)

    @property
    def bottom(self):
        """The lowest height (km) of the profile."""
        return self._profile.bottom

    @property
    def top(self):
        """The highest height (km) of the profile."""
        return self._profile.top

    def at(self, height):
        """The atmosphere at height (km, bottom to top): AtmosphereState of
        temperature (K), total pressure (hPa), water-vapour density (g/m3).
        A height outside the profile raises PathArgumentError."""
        h = _float_array("height", height)
        planes, status, failure = self._profile.at(np.ascontiguousarray(h).reshape(-1))
        return _finish(AtmosphereState, planes.reshape((3,) + h.shape), status.reshape(h.shape), h.shape,
                       "raise", lambda i: failure)


class ReferenceAtmosphere(AtmosphereProfile):
    """The mean annual global reference atmosphere of ITU-R P.835-6, 0 to
    100 km, with water vapour surface_density (g/m3) * exp(-h /
    scale_height (km)) down to a mixing ratio of 2e-6. A surface density of
    0 is a dry atmosphere at every height."""

    __slots__ = ("surface_density", "scale_height")

    def __init__(self, surface_density=7.5, scale_height=2.0):
        self.surface_density = float(surface_density)
        self.scale_height = float(scale_height)
        try:
            self._profile = _core.reference_profile(self.surface_density, self.scale_height)
        except ValueError as e:
            raise ValueError(f"surface_density or scale_height: {e}") from None

    def __reduce__(self):
        return (ReferenceAtmosphere, (self.surface_density, self.scale_height))

    def __repr__(self):
        return f"ReferenceAtmosphere(surface_density={self.surface_density!r}, scale_height={self.scale_height!r})"


class UserProfile(AtmosphereProfile):
    """An atmosphere given as a table of heights, for example a radiosonde
    ascent: height (km, strictly increasing within 0 to 100), total
    pressure (hPa), temperature (K) and water-vapour density (g/m3), at
    least two rows. Between rows the temperature and density vary linearly
    and the pressure exponentially. A row that cannot be used raises
    ProfileError (a ValueError) with its row number (1 for the first)."""

    __slots__ = ("height", "pressure", "temperature", "water_vapour_density")

    def __init__(self, height, pressure, temperature, water_vapour_density):
        columns = []
        for name, value in (("height", height), ("pressure", pressure), ("temperature", temperature),
                            ("water_vapour_density", water_vapour_density)):
            a = _float_array(name, value)
            if a.ndim != 1:
                raise ValueError(f"{name}: a profile's columns are one-dimensional, not of shape {a.shape}")
            columns.append(np.array(a, dtype=np.float64, copy=True))
        if len({len(c) for c in columns}) != 1:
            raise ValueError("height, pressure, temperature, water_vapour_density: columns of different lengths")
        self._profile = _core.user_profile(*columns)
        for c in columns:
            c.setflags(write=False)
        self.height, self.pressure, self.temperature, self.water_vapour_density = columns

    @classmethod
    def from_csv(cls, source):
        """A profile read from CSV: a path (str or os.PathLike), a file
        object or the text itself (a str holding a line end). One row per
        line: height km, pressure hPa, temperature K, density g/m3; a first
        line with a field that is not a number is a header."""
        if hasattr(source, "read"):
            text = source.read()
        elif isinstance(source, str) and "\n" in source:
            text = source
        else:
            with open(source, encoding="utf-8") as f:
                text = f.read()
        if isinstance(text, bytes):
            text = text.decode("utf-8")
        rows = _core.read_profile_csv(text)
        return cls(rows[:, 0], rows[:, 1], rows[:, 2], rows[:, 3])

    def __reduce__(self):
        return (UserProfile, (self.height, self.pressure, self.temperature, self.water_vapour_density))

    def __repr__(self):
        return f"UserProfile({len(self.height)} rows, {self.bottom!r} to {self.top!r} km)"


def _seasonal_number(name, what="profile"):
    if isinstance(name, SeasonalAtmosphere):
        return name._number
    if isinstance(name, str):
        key = name.strip().lower().replace("-", "_").replace(" ", "_")
        if key in SEASONAL_PROFILES:
            return SEASONAL_PROFILES.index(key)
    raise ValueError(f"{what}: {name!r} is not a seasonal profile (one of {', '.join(SEASONAL_PROFILES)})")


class SeasonalAtmosphere(AtmosphereProfile):
    """A reference atmosphere of ITU-R P.835-6 by latitude and season, 0 to
    100 km geometric: ``profile`` is one of SEASONAL_PROFILES
    ("low_latitude", all year, below 22 degrees; "mid_latitude_summer",
    "mid_latitude_winter", 22 to 45 degrees; "high_latitude_summer",
    "high_latitude_winter", 45 degrees and above; hyphens as in
    quorvane-cli's --atmosphere also do). Each profile has its own
    temperature (K), total pressure (hPa) and water vapour (g/m3, 0 above
    15 km, or 10 km in winter; no mixing-ratio floor)."""

    __slots__ = ("profile", "_number")

    def __init__(self, profile):
        self._number = _seasonal_number(profile)
        self.profile = SEASONAL_PROFILES[self._number]
        self._profile = _core.seasonal_profile(self._number)

    @property
    def name(self):
        """The model's name of the profile ("mid-latitude summer", ...)."""
        return _core.seasonal_profile_name(self._number)

    def __reduce__(self):
        return (SeasonalAtmosphere, (self.profile,))

    def __repr__(self):
        return f"SeasonalAtmosphere({self.profile!r})"


_REFERENCE = ReferenceAtmosphere()
_SEASONAL = {name: SeasonalAtmosphere(name) for name in SEASONAL_PROFILES}


def _profile_of(atmosphere):
    if atmosphere is None:
        return _REFERENCE
    if isinstance(atmosphere, AtmosphereProfile):
        return atmosphere
    if isinstance(atmosphere, str):
        key = atmosphere.strip().lower().replace("-", "_").replace(" ", "_")
        if key == "global":
            return _REFERENCE
        if key in _SEASONAL:
            return _SEASONAL[key]
    raise ValueError(
        f"atmosphere: {atmosphere!r} is not an atmosphere (ReferenceAtmosphere, SeasonalAtmosphere, "
        f"UserProfile, None or the name of a seasonal profile: {', '.join(SEASONAL_PROFILES)})"
    )


def _seasonal(kind, profile, height):
    number = _seasonal_number(profile)
    h = _float_array("height", height)
    out, status, failure = _core.seasonal(kind, number, np.ascontiguousarray(h).reshape(-1))
    return _finish(_Single, out.reshape((1,) + h.shape), status.reshape(h.shape), h.shape, "raise",
                   lambda i: failure).value


def seasonal_temperature(profile, height):
    """Temperature (K) of the P.835-6 seasonal profile (a name of
    SEASONAL_PROFILES or a SeasonalAtmosphere) at geometric height (km, 0
    to 100). Broadcasts over height; a height outside raises
    PathArgumentError."""
    return _seasonal(0, profile, height)


def seasonal_pressure(profile, height):
    """Total pressure (hPa) of the P.835-6 seasonal profile at geometric
    height (km, 0 to 100). Broadcasts over height."""
    return _seasonal(1, profile, height)


def seasonal_water_vapour_density(profile, height):
    """Water-vapour density (g/m3) of the P.835-6 seasonal profile at
    geometric height (km, 0 to 100): 0 above 15 km (10 km in the winter
    profiles). Broadcasts over height."""
    return _seasonal(2, profile, height)


_SEASONS = ("summer", "winter")


def seasonal_profile_for(latitude, season="summer"):
    """The P.835-6 profile for a latitude (degrees, -90 to 90) and a season
    ("summer" or "winter"): "low_latitude" below 22 degrees (either
    season), "mid_latitude_..." from 22 to below 45, "high_latitude_..."
    from 45 on. A name for a scalar latitude, an array of names for an
    array; a latitude outside -90 to 90 (or NaN) raises PathArgumentError
    naming the latitude."""
    if season not in _SEASONS:
        raise ValueError(f"season: {season!r} is neither 'summer' nor 'winter'")
    lat = _float_array("latitude", latitude)
    codes, status, failure = _core.seasonal_profile_for(np.ascontiguousarray(lat).reshape(-1),
                                                        _SEASONS.index(season))
    _finish(_Single, np.zeros((1,) + lat.shape), status.reshape(lat.shape), lat.shape, "raise",
            lambda i: failure)
    names = np.array(SEASONAL_PROFILES)[codes].reshape(lat.shape)
    return str(names) if not lat.shape else names


def _elementwise(kind, height, surface_density, scale_height):
    arrays, shape = _broadcast(height=height, surface_density=surface_density, scale_height=scale_height)
    flat = [_flat(a, shape) for a in arrays]
    out, status, failure = _core.reference(kind, *flat)
    return _finish(_Single, out.reshape((1,) + shape), status.reshape(shape), shape, "raise",
                   lambda i: failure).value


def reference_temperature(height):
    """Temperature (K) of the P.835-6 reference atmosphere at height (km,
    0 to 100). Broadcasts; a height outside raises PathArgumentError."""
    return _elementwise(0, height, 7.5, 2.0)


def reference_pressure(height):
    """Total pressure (hPa) of the P.835-6 reference atmosphere at height
    (km, 0 to 100). Broadcasts."""
    return _elementwise(1, height, 7.5, 2.0)


def reference_water_vapour_density(height, surface_density=7.5, scale_height=2.0):
    """Water-vapour density (g/m3) of the reference atmosphere at height
    (km, 0 to 100): surface_density (g/m3, 0 or more) * exp(-h /
    scale_height (km, above 0)) down to a mixing ratio of 2e-6.
    Broadcasts."""
    return _elementwise(2, height, surface_density, scale_height)


def vapour_pressure(water_vapour_density, temperature):
    """Water-vapour partial pressure (hPa) of a density (g/m3) at a
    temperature (K), e = rho * T / 216.7, as the model forms it.
    Broadcasts."""
    arrays, shape = _broadcast(water_vapour_density=water_vapour_density, temperature=temperature)
    flat = [_flat(a, shape) for a in arrays]
    out = _core.formula(0, flat[0], flat[1], flat[1]).reshape(shape)
    return float(out) if not shape else out


def refractive_index(dry_pressure, vapour_pressure, temperature):
    """Radio refractive index n = 1 + N * 1e-6 (P.453) from the dry-air
    pressure and the water-vapour pressure (hPa) and the temperature (K).
    Broadcasts."""
    arrays, shape = _broadcast(dry_pressure=dry_pressure, vapour_pressure=vapour_pressure, temperature=temperature)
    flat = [_flat(a, shape) for a in arrays]
    out = _core.formula(1, *flat).reshape(shape)
    return float(out) if not shape else out


def path_layers(lower_height=0.0, upper_height=100.0):
    """The layering of a slant path between two heights (km): the 922
    standard layers from the ground to the top of the atmosphere (0 to
    100 km; thickness 0.1 m at the ground growing to about 1 km), or those
    that contain the heights, rescaled to fit them exactly. PathLayers."""
    first, thickness, bottom = _core.path_layers(float(lower_height), float(upper_height))
    return PathLayers(first, thickness, bottom)


# ------------------------------------------------------------- slant path


def slant_path(
    frequency,
    elevation=90.0,
    lower_height=None,
    upper_height=None,
    *,
    atmosphere=None,
    edition=9,
    layers=False,
    threads=None,
    errors="raise",
):
    """Attenuation of a slant path through a layered atmosphere, dB.

    frequency: GHz (0 or more). elevation: the apparent elevation at the
    station, degrees (-90 to 90; below 0 the ray descends to its grazing
    height, where it is horizontal, and rises from there through the
    station's height to the far end, P.676-13 §2.2.2). lower_height: the
    station's height, km above mean sea level (default: the atmosphere's
    bottom, 0 km for the reference atmosphere). upper_height: where the
    path ends, km (default: the atmosphere's top, 100 km, an Earth-space
    path). All four broadcast. atmosphere: ReferenceAtmosphere() (default,
    7.5 g/m3 and 2 km), a SeasonalAtmosphere or its name
    ("mid_latitude_summer", ...) or a UserProfile; it must cover the path
    down to the ray's lowest point. edition: 9, 10 or 13. layers: True for
    the layer-by-layer detail (scalar arguments only).

    Returns SlantPath(dry, oxygen, water, total, bending) with the ray's
    ``excess_length`` (m), ``lowest_height`` (km) and
    ``arrival_elevation`` (degrees): the bits of the C++ SlantPath call for
    each element (elements that share the heights, and the elevation, share
    the layered atmosphere and the ray, as SlantPathSpectrum does). An
    argument outside the ranges raises PathArgumentError naming it; a ray
    below the horizon that reaches the ground still descending
    RayMeetsEarthError (a PathArgumentError, with the ``limit_elevation``
    that clears the Earth); a trapped ray RayTrappedError; a fault in a
    layer LayerFaultError. With errors="nan" rays that meet the Earth,
    trapped rays and faults are NaN and counted in ``faults``.
    """
    ed = _edition(edition)
    _errors_mode(errors)
    nthreads = _threads(threads)
    profile = _profile_of(atmosphere)
    if lower_height is None:
        lower_height = profile.bottom
    if upper_height is None:
        upper_height = profile.top
    if layers:
        values = {"frequency": frequency, "elevation": elevation, "lower_height": lower_height,
                  "upper_height": upper_height}
        for name, value in values.items():
            if np.ndim(value) != 0:
                raise ValueError(f"{name}: layers=True takes scalar arguments only")
        loss, ray, rows, descent = _core.slant_layers(
            ed, *[float(_float_array(n, v)) for n, v in values.items()], profile._profile
        )
        return _slant_result((*loss, *ray), layers=_layer_table(rows),
                             descent_layers=_layer_table(descent) if len(descent) else None)
    if (
        type(frequency) in _SCALARS
        and type(elevation) in _SCALARS
        and type(lower_height) in _SCALARS
        and type(upper_height) in _SCALARS
    ):
        *values, code, failure = _core.slant_one(
            ed, frequency, elevation, lower_height, upper_height, profile._profile
        )
        if code == 0:
            return _slant_result(values)
        if errors == "raise" or code not in _errors.ELEMENT_FAULTS:
            raise _errors.from_model(*failure[1:6], limit=failure[6])
        result = _slant_result([math.nan] * 8)
        result.faults = 1
        return result
    arrays, shape = _broadcast(
        frequency=frequency, elevation=elevation, lower_height=lower_height, upper_height=upper_height
    )
    flat = [_flat(a, shape) for a in arrays]
    planes, status, failure = _core.slant(ed, *flat, None, [profile._profile], nthreads)
    return _slant_result(_finish(
        _SlantPlanes, planes.reshape((8,) + shape), status.reshape(shape), shape, errors,
        lambda i: failure if failure[0] == i
        else _core.slant(ed, *[a[i:i + 1] for a in flat], None, [profile._profile], 1)[2],
    ))


def _layer_table(rows):
    columns = [rows[:, k] for k in range(rows.shape[1])]
    columns[0] = columns[0].astype(np.int64)
    return SlantLayers(*columns)


def _elementwise_path(core_call, cls, planes, values, errors, rename=None):
    # Broadcasts values (name -> argument), runs core_call on the flat
    # arrays and builds the result of its planes; a failure that is not the
    # core's first one is found again by the element's own call.
    arrays, shape = _broadcast(**values)
    flat = [_flat(a, shape) for a in arrays]
    out, status, failure = core_call(*flat)
    return _finish(
        cls, out.reshape((planes,) + shape), status.reshape(shape), shape, errors,
        lambda i: failure if failure[0] == i else core_call(*[a[i:i + 1] for a in flat], threads=1)[2], rename,
    )


def _options(edition, threads, errors):
    ed = _edition(edition)
    _errors_mode(errors)
    return ed, _threads(threads)


def _geometry(kind, values, atmosphere, edition, threads, errors, rename=None):
    ed, nthreads = _options(edition, threads, errors)
    profile = _profile_of(atmosphere)._profile
    def call(a, b, c=None, threads=nthreads):
        # The grazing height takes two arguments; the core three.
        return _core.ray_geometry(kind, ed, a, b, b if c is None else c, profile, threads)

    return _elementwise_path(call, _Single, 1, values, errors, rename).value


def grazing_height(elevation, station_height, *, atmosphere=None, edition=9, threads=None, errors="raise"):
    """The height (km) where the ray of a station at station_height (km, 0
    to 100) leaving at apparent elevation (degrees, -90 to 90) is lowest:
    the station itself for an elevation of 0 or more; below 0 the grazing
    height h_G of n(h_G) (6371 + h_G) = n(h_1) (6371 + h_1) cos(elevation)
    (P.676-13 §2.2.2), found to 1e-12 km, with n the refractive index at
    each single height. Broadcasts. A ray that reaches the ground still
    descending raises RayMeetsEarthError (NaN with errors="nan"). The
    geometry is the same in every edition; atmosphere as in slant_path."""
    return _geometry(0, {"elevation": elevation, "station_height": station_height}, atmosphere, edition,
                     threads, errors, {"lower_height": "station_height"})


def earth_elevation_from_space(space_elevation, earth_height=0.0, space_height=_core.default_space_height, *,
                               atmosphere=None, edition=9, threads=None, errors="raise"):
    """The apparent elevation (degrees, 0 to 90) at which the ray sent from
    a space station at space_height (km, above the earth station; default
    the geostationary orbit, 35786 km) at space_elevation (degrees below
    its horizontal, -90 to below 0) arrives at an earth station at
    earth_height (km, 0 to below 100), by n r cos(elevation) along the ray
    (n = 1 above 100 km; P.676-13 §2.2.3). Broadcasts. A ray that turns
    above the earth station raises RayMissesEarthError (NaN with
    errors="nan"), with the ``limit_elevation`` that still reaches it."""
    return _geometry(1, {"space_elevation": space_elevation, "earth_height": earth_height,
                         "space_height": space_height}, atmosphere, edition, threads, errors)


def space_elevation_from_earth(earth_elevation, earth_height=0.0, space_height=_core.default_space_height, *,
                               atmosphere=None, edition=9, threads=None, errors="raise"):
    """The reverse of earth_elevation_from_space: the elevation (degrees,
    below 0, down to -90) at which the ray leaving an earth station at
    earth_height (km) at earth_elevation (degrees, 0 to 90) passes the
    space station at space_height (km). Broadcasts. In a ducting profile a
    ray turned back raises RayTrappedError."""
    return _geometry(2, {"earth_elevation": earth_elevation, "earth_height": earth_height,
                         "space_height": space_height}, atmosphere, edition, threads, errors)


def space_to_earth_path(frequency, space_elevation, earth_height=0.0, space_height=_core.default_space_height, *,
                        atmosphere=None, edition=9, threads=None, errors="raise"):
    """Attenuation of the path from a space station down to an earth
    station, dB.

    frequency: GHz (0 or more). space_elevation: the ray's elevation at the
    space station, degrees (-90 to below 0). earth_height: the earth
    station, km (0 to below 100). space_height: the space station, km
    above the earth station (default 35786, the geostationary orbit). All
    four broadcast. atmosphere and edition as in slant_path.

    Returns SpaceEarthPath: the SlantPath up from the earth station at the
    elevation where the ray arrives there (the attenuation is the same both
    ways), to the space station or, above 100 km, to the top of the
    atmosphere, with that ``earth_elevation`` (degrees); each element the
    bits of the C++ SpaceToEarthPath. A ray that turns above the earth
    station raises RayMissesEarthError (NaN with errors="nan")."""
    ed, nthreads = _options(edition, threads, errors)
    profile = _profile_of(atmosphere)._profile

    def call(f, se, eh, sh, threads=nthreads):
        return _core.space_earth(ed, f, se, eh, sh, profile, threads)

    planes = _elementwise_path(call, _SpaceEarthPlanes, 9, {
        "frequency": frequency, "space_elevation": space_elevation, "earth_height": earth_height,
        "space_height": space_height}, errors)
    return _slant_result(planes, SpaceEarthPath)


# ---------------------------------------------------------------- Annex 2


class _Annex2Fields(NamedTuple):
    slant: Any
    zenith: Any


class Annex2Attenuation(_Annex2Fields):
    """An Annex 2 path's attenuation in dB: ``slant`` along the path and
    ``zenith`` (the slant value times sin(elevation)). ``faults``: as in
    SpecificAttenuation."""

    faults = 0


def _annex2(kind, frequency, elevation, pressure, temperature, water_vapour_density, edition, errors):
    ed = _edition(edition)
    _errors_mode(errors)

    def call(f, el, p, t, rho, threads=None):
        return _core.annex2(kind, ed, f, el, p, t, rho)

    return _elementwise_path(call, Annex2Attenuation, 2, {
        "frequency": frequency, "elevation": elevation, "pressure": pressure, "temperature": temperature,
        "water_vapour_density": water_vapour_density}, errors)


def annex2_oxygen(frequency, elevation, pressure=1013.25, temperature=15.0, water_vapour_density=7.5, *,
                  edition=13, errors="raise"):
    """The oxygen (and dry-air continuum) attenuation of a slant path by the
    approximate method of P.676-13 Annex 2 §1.1, dB: the specific
    attenuation at the surface times an equivalent height, over
    sin(elevation). frequency GHz (1 to 350), elevation degrees (5 to 90),
    the surface's total pressure hPa, temperature degrees C and
    water-vapour density g/m3; all broadcast. edition: the tables of the
    specific attenuation (default 13, with which the heights were fitted).
    Annex2Attenuation(slant, zenith), each the bits of the C++ Annex2Oxygen;
    an input outside the method raises PathArgumentError naming it."""
    return _annex2(0, frequency, elevation, pressure, temperature, water_vapour_density, edition, errors)


def annex2_water_vapour(frequency, elevation, pressure=1013.25, temperature=15.0, water_vapour_density=7.5, *,
                        edition=13, errors="raise"):
    """The water-vapour attenuation of a slant path by P.676-13 Annex 2
    §2.1 (method 1: the specific attenuation at the surface times the
    equivalent height h_w(f), over sin(elevation)), dB. Arguments and result
    as annex2_oxygen; each element the bits of the C++ Annex2WaterVapour."""
    return _annex2(1, frequency, elevation, pressure, temperature, water_vapour_density, edition, errors)


def annex2_oxygen_statistical(frequency, elevation, mean_pressure, mean_temperature, mean_water_vapour_density,
                              pressure, temperature, water_vapour_density, *, edition=13, errors="raise"):
    """The oxygen attenuation exceeded for a probability by P.676-13 Annex 2
    §1.2, dB: the specific attenuation of the mean surface state (mean_*)
    times the equivalent height of the state exceeded for that probability
    (pressure hPa, temperature degrees C, water_vapour_density g/m3), over
    sin(elevation). frequency GHz (1 to 350), elevation degrees (5 to 90);
    all broadcast. Annex2Attenuation(slant, zenith), each the bits of the
    C++ Annex2OxygenStatistical; an input outside the method raises
    PathArgumentError naming it."""
    ed = _edition(edition)
    _errors_mode(errors)

    def call(f, el, p, t, rho, px, tx, rhox, threads=None):
        return _core.annex2_oxygen_statistical(ed, f, el, p, t, rho, px, tx, rhox)

    return _elementwise_path(call, Annex2Attenuation, 2, {
        "frequency": frequency, "elevation": elevation, "mean_pressure": mean_pressure,
        "mean_temperature": mean_temperature, "mean_water_vapour_density": mean_water_vapour_density,
        "pressure": pressure, "temperature": temperature, "water_vapour_density": water_vapour_density}, errors)


class Annex2Coefficients:
    """The water-vapour coefficients of P.676-13 Annex 2 Part 2 (a_V, b_V,
    c_V, d_V against frequency), read from the file the user has:
    ``Annex2Coefficients(file)``. Five numbers a line (f GHz, then the
    four), blanks or commas between; a header line and blank lines are
    skipped; it must run from 1 to 350 GHz with frequencies increasing. A
    file that cannot be read, is cut short or does not parse raises
    DataFileError with its ``file`` and ``line``. ``rows``: the table as a
    list of (f, a_V, b_V, c_V, d_V) tuples."""

    def __init__(self, file):
        self._table = _core.CoefficientTable.load_water_vapour(str(file))
        self.file = str(file)

    @property
    def rows(self):
        return self._table.rows

    def __reduce__(self):
        # Read again where it is unpickled (on a Dask worker).
        return (type(self), (self.file,))


def annex2_water_vapour_from_content(coefficients, frequency, elevation, content, pressure=1013.25,
                                     temperature=15.0, water_vapour_density=7.5, *, errors="raise"):
    """The water-vapour attenuation of a slant path by P.676-13 Annex 2
    method 2 (§2.2 to §2.4), dB: K_V times the integrated water-vapour
    content (kg/m2) over sin(elevation), K_V from the Annex2Coefficients
    at frequency (GHz, within the file's range) and the surface state
    (total pressure hPa, temperature degrees C, water-vapour density g/m3).
    Instantaneously the state and content are the surface's and the
    column's; for statistics (§2.3) the mean surface state and the content
    exceeded, or (§2.4) annex2_weibull_content. All broadcast;
    Annex2Attenuation(slant, zenith), each the bits of the C++
    Annex2WaterVapourFromContent."""
    _errors_mode(errors)
    if not isinstance(coefficients, Annex2Coefficients):
        raise TypeError("coefficients: an Annex2Coefficients (the loaded Part 2 file), not "
                        f"{type(coefficients).__name__}")
    table = coefficients._table

    def call(f, el, v, p, t, rho, threads=None):
        return _core.annex2_water_vapour_from_content(table, f, el, p, t, rho, v)

    return _elementwise_path(call, Annex2Attenuation, 2, {
        "frequency": frequency, "elevation": elevation, "content": content, "pressure": pressure,
        "temperature": temperature, "water_vapour_density": water_vapour_density}, errors,
        {"water_vapour_content": "content"})


def annex2_weibull_content(scale, shape, probability, *, errors="raise"):
    """The integrated water-vapour content (kg/m2) exceeded for probability
    (%, 0 < p < 100) by the Weibull law of P.676-13 Annex 2 eq (42),
    scale lambda (kg/m2, above 0) and shape k (above 0). Broadcasts; each
    element the bits of the C++ Annex2WeibullContent."""
    _errors_mode(errors)

    def call(lam, k, p, threads=None):
        return _core.annex2_weibull_content(lam, k, p)

    return _elementwise_path(call, _Single, 1, {"scale": scale, "shape": shape, "probability": probability},
                             errors, {"weibull_scale": "scale", "weibull_shape": "shape"}).value


class _WeibullFields(NamedTuple):
    scale: Any
    shape: Any


class WeibullParameters(_WeibullFields):
    """The annual Weibull parameters of the integrated water-vapour content
    at a site: ``scale`` lambda_V (kg/m2) and ``shape`` k_V."""

    faults = 0


_P2145_QUANTITIES = {"pressure": 0, "temperature": 1, "water_vapour_density": 2, "water_vapour_content": 3}


class P2145Maps:
    """The surface climate maps of Recommendation ITU-R P.2145, from the
    folder where they were unpacked as the ITU distributes them
    (P_Annual, T_Month01, ..., Weibull_Annual): ``P2145Maps(directory)``.
    Each map is read when a query first needs it and kept; a file missing,
    cut short or malformed raises DataFileError naming the file and line.

    The queries take latitude (degrees, -90 to 90), longitude (degrees,
    -180 to 360) and height (km above sea level), which broadcast with
    the probability, and month (0 for the annual maps, 1 to 12). quantity
    is ``"pressure"`` (hPa), ``"temperature"`` (K), ``"water_vapour_density"``
    (g/m3) or ``"water_vapour_content"`` (kg/m2); the values are at the
    station's height, the bits of the C++ P2145Maps. A site or probability
    outside the maps raises PathArgumentError naming it."""

    def __init__(self, directory):
        self.directory = str(directory)
        self._maps = _core.Maps(self.directory)

    def __reduce__(self):
        return (type(self), (self.directory,))

    @staticmethod
    def _quantity(quantity):
        try:
            return _P2145_QUANTITIES[quantity]
        except (KeyError, TypeError):
            raise ValueError(f"quantity: {quantity!r} is not one of {', '.join(_P2145_QUANTITIES)}") from None

    def mean(self, quantity, latitude, longitude, height=0.0, *, month=0, errors="raise"):
        """The mean of quantity at the sites."""
        q = self._quantity(quantity)
        _errors_mode(errors)

        def call(lat, lon, h, threads=None):
            return self._maps.mean(q, int(month), lat, lon, h)

        return _elementwise_path(call, _Single, 1, {
            "latitude": latitude, "longitude": longitude, "height": height}, errors).value

    def exceeded(self, quantity, probability, latitude, longitude, height=0.0, *, month=0, errors="raise"):
        """The value of quantity exceeded for probability (%) of the time
        (annual levels 0.01 to 99 %, monthly 0.1 to 99 %), interpolated in
        the logarithm of the probability."""
        q = self._quantity(quantity)
        _errors_mode(errors)

        def call(p, lat, lon, h, threads=None):
            return self._maps.exceeded(q, int(month), p, lat, lon, h)

        return _elementwise_path(call, _Single, 1, {
            "probability": probability, "latitude": latitude, "longitude": longitude, "height": height},
            errors).value

    def weibull(self, latitude, longitude, height=0.0, *, errors="raise"):
        """The annual Weibull parameters of the content:
        WeibullParameters(scale kg/m2, shape)."""
        _errors_mode(errors)

        def call(lat, lon, h, threads=None):
            return self._maps.weibull(lat, lon, h)

        return _elementwise_path(call, WeibullParameters, 2, {
            "latitude": latitude, "longitude": longitude, "height": height}, errors)

    def _annex2(self, kind, coefficients, frequency, elevation, probability, latitude, longitude, height, month,
                edition, errors):
        ed = _edition(edition)
        _errors_mode(errors)
        table = None
        if kind:
            if not isinstance(coefficients, Annex2Coefficients):
                raise TypeError("coefficients: an Annex2Coefficients (the loaded Part 2 file), not "
                                f"{type(coefficients).__name__}")
            table = coefficients._table

        def call(f, el, p, lat, lon, h, threads=None):
            return self._maps.annex2(kind, ed, table, int(month), p, lat, lon, h, f, el)

        return _elementwise_path(call, Annex2Attenuation, 2, {
            "frequency": frequency, "elevation": elevation, "probability": probability, "latitude": latitude,
            "longitude": longitude, "height": height}, errors)

    def annex2_oxygen(self, frequency, elevation, probability, latitude, longitude, height=0.0, *, month=0,
                      edition=13, errors="raise"):
        """The oxygen attenuation (dB) exceeded for probability (%) at the
        sites by P.676-13 Annex 2 §1.2, with the mean and exceeded surface
        states of these maps: Annex2Attenuation(slant, zenith), each the
        bits of the C++ Annex2OxygenExceeded. frequency GHz (1 to 350),
        elevation degrees (5 to 90); all broadcast."""
        return self._annex2(0, None, frequency, elevation, probability, latitude, longitude, height, month,
                            edition, errors)

    def annex2_water_vapour(self, coefficients, frequency, elevation, probability, latitude, longitude,
                            height=0.0, *, month=0, errors="raise"):
        """The water-vapour attenuation (dB) exceeded for probability (%)
        at the sites by P.676-13 Annex 2 §2.3: K_V of the Annex2Coefficients
        and the mean surface state, times the content exceeded from the
        maps; each element the bits of the C++ Annex2WaterVapourExceeded."""
        return self._annex2(1, coefficients, frequency, elevation, probability, latitude, longitude, height,
                            month, 13, errors)

    def annex2_water_vapour_weibull(self, coefficients, frequency, elevation, probability, latitude, longitude,
                                    height=0.0, *, errors="raise"):
        """As annex2_water_vapour with the content of the annual Weibull
        maps (Annex 2 §2.4) and K_V of the annual means; each element the
        bits of the C++ Annex2WaterVapourWeibull."""
        return self._annex2(2, coefficients, frequency, elevation, probability, latitude, longitude, height, 0,
                            13, errors)


# ------------------------------------------------------------- brightness


def brightness_temperature(
    frequency,
    elevation=90.0,
    station_height=None,
    *,
    atmosphere=None,
    emissivity=_core.default_emissivity,
    surface_temperature=_core.default_surface_temperature,
    edition=9,
    threads=None,
    errors="raise",
):
    """Brightness temperatures of the slant path from a station up to
    100 km, K (P.676-13 Annex 1 §4).

    frequency: GHz (above 0). elevation: where the antenna points, apparent,
    degrees (0 to 90). station_height: km (0 to below 100; default the
    atmosphere's bottom). emissivity (0 to 1, default 0.95) and
    surface_temperature (K, default 290) of the surface at the station,
    which the upwelling temperature sees. All broadcast. atmosphere: as in
    slant_path; it must reach 100 km. edition: 9, 10 or 13.

    Returns BrightnessTemperatures(downwelling, upwelling, sky_noise) with
    the path's ``loss`` (PathLoss, dB): each element the bits of the C++
    BrightnessTemperature (elements that share the geometry and the surface
    are one BrightnessTemperatureSpectrum, which gives the same bits). An
    argument outside the ranges raises PathArgumentError naming it; with
    errors="nan" faults are NaN and counted in ``faults``.
    """
    ed, nthreads = _options(edition, threads, errors)
    profile = _profile_of(atmosphere)
    if station_height is None:
        station_height = profile.bottom

    def call(f, el, h, eps, ts, threads=nthreads):
        return _core.brightness(ed, f, el, h, eps, ts, profile._profile, threads)

    return _brightness_result(_elementwise_path(call, _BrightnessPlanes, 7, {
        "frequency": frequency, "elevation": elevation, "station_height": station_height,
        "emissivity": emissivity, "surface_temperature": surface_temperature}, errors,
        {"lower_height": "station_height"}))


def brightness_temperature_spectrum(
    frequencies,
    elevation=90.0,
    station_height=None,
    *,
    atmosphere=None,
    emissivity=_core.default_emissivity,
    surface_temperature=_core.default_surface_temperature,
    edition=9,
):
    """Brightness temperatures (K) at many frequencies (GHz, any shape) of
    one path and surface (scalars, as brightness_temperature): the C++
    BrightnessTemperatureSpectrum, whose layers and ray are worked out once.
    BrightnessTemperatures of arrays of the frequencies' shape; a bad
    argument raises before anything is computed."""
    values = {"elevation": elevation, "station_height": station_height, "emissivity": emissivity,
              "surface_temperature": surface_temperature}
    for name, value in values.items():
        if value is not None and np.ndim(value) != 0:
            raise ValueError(f"{name}: one path takes a scalar (use brightness_temperature to broadcast)")
    ed = _edition(edition)
    profile = _profile_of(atmosphere)
    h = profile.bottom if station_height is None else station_height
    f = _float_array("frequencies", frequencies)
    try:
        planes = _core.brightness_spectrum(ed, float(elevation), float(h), profile._profile,
                                           np.ascontiguousarray(f).reshape(-1), float(emissivity),
                                           float(surface_temperature))
    except PathArgumentError as e:
        if e.argument != "lower_height":
            raise
        raise PathArgumentError(str(e).replace("lower_height", "station_height", 1), "station_height") from None
    return _brightness_result(_tuple_new(_BrightnessPlanes, list(planes.reshape((7,) + f.shape))))


def _radiometry(kind, values):
    arrays, shape = _broadcast(**values)
    flat = [_flat(a, shape) for a in arrays]
    if len(flat) == 1:
        flat.append(flat[0])
    out, status, failure = _core.radiometry(kind, *flat)
    return _finish(_Single, out.reshape((1,) + shape), status.reshape(shape), shape, "raise",
                   lambda i: failure).value


def blackbody_brightness(frequency, temperature):
    """The blackbody brightness (K) of a body at temperature (K, above 0)
    at frequency (GHz, above 0): 0.048 f / (exp(0.048 f / T) - 1),
    P.676-13 eq (26); about T - 0.024 f at low frequencies. Broadcasts; an
    argument out of range raises PathArgumentError naming it."""
    return _radiometry(0, {"frequency": frequency, "temperature": temperature})


def mean_radiating_temperature(surface_temperature):
    """P.618's mean radiating temperature 37.34 + 0.81 T (K) from the
    surface temperature T (K, above 0). Broadcasts."""
    return _radiometry(1, {"surface_temperature": surface_temperature})


def sky_noise_temperature(attenuation, mean_radiating_temperature=_core.default_mean_radiating_temperature):
    """The sky noise temperature (K) of P.618-14 §3,
    T_mr (1 - 10^(-A/10)) + 2.7 10^(-A/10), for a path's total attenuation
    (A, dB, 0 or more, inf allowed) and the mean radiating temperature
    (T_mr, K, above 0; default 275 K, P.618's where no local data are
    known). One isothermal slab: it differs a little from the layered
    brightness_temperature. Broadcasts."""
    return _radiometry(2, {"attenuation": attenuation, "mean_radiating_temperature": mean_radiating_temperature})


class Ray:
    """A refracted ray through the layers of a LayeredAtmosphere: ``entry``
    and ``exit`` (rad from the local vertical where it enters and leaves
    each layer), ``length`` (km inside each layer), ``bending`` (rad)."""

    __slots__ = ("_ray", "_owner", "elevation")

    def __init__(self, ray, owner, elevation):
        self._ray = ray
        self._owner = owner
        self.elevation = elevation

    @property
    def entry(self):
        return self._ray.entry

    @property
    def exit(self):
        return self._ray.exit

    @property
    def length(self):
        return self._ray.length

    @property
    def bending(self):
        return self._ray.bending

    @property
    def excess_length(self):
        """m, the sum over the layers of the ray's length times n - 1."""
        return self._ray.excess_length


class LayeredAtmosphere:
    """The reusable part of slant paths between two heights: the layers,
    the atmosphere at their mid-points and every term of the model that
    depends only on that atmosphere, for one edition. ``trace(elevation)``
    then costs the ray, ``attenuation(ray, frequency)`` the line shapes.

    atmosphere: ReferenceAtmosphere() (default), a SeasonalAtmosphere or
    its name, or a UserProfile; lower_height and upper_height in km
    (default: the atmosphere's bottom and top); edition: 9, 10 or 13.
    """

    __slots__ = ("_layered", "atmosphere", "lower_height", "upper_height", "edition")

    def __init__(self, atmosphere=None, lower_height=None, upper_height=None, *, edition=9):
        profile = _profile_of(atmosphere)
        self.atmosphere = profile
        self.lower_height = float(profile.bottom if lower_height is None else lower_height)
        self.upper_height = float(profile.top if upper_height is None else upper_height)
        self.edition = _edition(edition)
        self._layered = _core.Layered(self.edition, profile._profile, self.lower_height, self.upper_height)

    def __reduce__(self):
        return (_layered_again, (self.atmosphere, self.lower_height, self.upper_height, self.edition))

    @property
    def layers(self):
        """The layering (PathLayers)."""
        return PathLayers(*self._layered.layers)

    @property
    def refractive_index(self):
        """The refractive index at the mid-point of every layer."""
        return self._layered.refractive_index

    def trace(self, elevation):
        """The ray at apparent elevation (degrees, 0 to 90). Raises
        PathArgumentError or RayTrappedError."""
        e = float(_float_array("elevation", elevation))
        return Ray(self._layered.trace(e), self, e)

    def _check_ray(self, ray):
        if not isinstance(ray, Ray) or ray._owner is not self:
            raise ValueError("ray: it was not traced through this layered atmosphere")

    def ray_geometry(self, ray):
        """What ray (traced through this atmosphere) does, as slant_path
        reports it: RayGeometry(bending rad, excess_length m, lowest_height
        km, arrival_elevation degrees)."""
        self._check_ray(ray)
        return RayGeometry(*self._layered.ray_geometry(ray._ray))

    def brightness(self, ray, frequency, emissivity=_core.default_emissivity,
                   surface_temperature=_core.default_surface_temperature):
        """The brightness temperatures (K) along ray (traced through this
        atmosphere, whose layers must reach 100 km) at frequency (GHz, above
        0, scalar or array), with the surface's emissivity (0 to 1) and
        temperature (K): BrightnessTemperatures, each element the bits of the
        C++ LayeredAtmosphere::Brightness."""
        self._check_ray(ray)
        f = _float_array("frequency", frequency)
        planes = self._layered.brightness(ray._ray, np.ascontiguousarray(f).reshape(-1), float(emissivity),
                                          float(surface_temperature)).reshape((7,) + f.shape)
        values = [float(p) for p in planes] if f.ndim == 0 else list(planes)
        return _brightness_result(_tuple_new(_BrightnessPlanes, values))

    def attenuation(self, ray, frequency):
        """The path's attenuation along ray (traced through this atmosphere)
        at frequency (GHz, scalar or array): PathLoss, each element the
        bits of the C++ LayeredAtmosphere::Attenuation."""
        self._check_ray(ray)
        f = _float_array("frequency", frequency)
        planes = self._layered.attenuation(ray._ray, np.ascontiguousarray(f).reshape(-1))
        planes = planes.reshape((4,) + f.shape)
        if f.ndim == 0:
            return _tuple_new(PathLoss, [float(p) for p in planes])
        return _tuple_new(PathLoss, list(planes))


def _layered_again(atmosphere, lower_height, upper_height, edition):
    return LayeredAtmosphere(atmosphere, lower_height, upper_height, edition=edition)
