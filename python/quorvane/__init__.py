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
bending rad.

Editions: ``edition=9`` (default), ``10`` or ``13`` (11 and 12 mean 13), or
the names ``"P.676-9"``, ``"P.676-10"``, ``"P.676-13"``.

Errors: a floating-point fault of the model raises ModelFaultError (a
FloatingPointError) naming the fault and the element's index; an argument
outside what the model covers raises a ValueError naming the argument.
With ``errors="nan"`` an element that faults (or whose ray is trapped)
gives NaN instead, and the result's ``faults`` says how many did.

Functions: specific_attenuation, attenuation_spectrum, attenuation_terms,
dry_air_continuum, terrestrial_path, slant_path, reference_temperature,
reference_pressure, reference_water_vapour_density, vapour_pressure,
refractive_index, path_layers, line_tables, edition_name. Classes: ReferenceAtmosphere,
UserProfile, LayeredAtmosphere. For xarray Datasets and Dask clusters:
quorvane.xarray.
"""

import math
from typing import Any, NamedTuple

import numpy as np

from . import _core
from ._errors import (
    AtmosphereError,
    LayerFaultError,
    ModelFaultError,
    PathArgumentError,
    ProfileError,
    RayTrappedError,
)
from . import _errors

__version__ = _core.version

__all__ = [
    "EDITIONS",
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
    ``total``, as PathLoss) and the ray's total ``bending`` in rad.
    ``layers``: the layer-by-layer detail (SlantLayers) when asked for with
    ``layers=True``, otherwise None. ``faults``: as in
    SpecificAttenuation."""

    faults = 0
    layers = None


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


def _finish(cls, planes, status, shape, errors, failure_at):
    """The named result of the planes, with the failures dealt with as
    ``errors`` says. failure_at(flat_index) gives the core's failure tuple
    (index, code, message, argument, layer, height) of an element."""
    count = int(np.count_nonzero(status))
    if count:
        flat_status = status.reshape(-1)
        failing = np.flatnonzero(flat_status)
        refused = failing[~np.isin(flat_status[failing], _errors.ELEMENT_FAULTS)]
        # An argument error is raised whatever errors says.
        if errors == "raise" or refused.size:
            first = int(refused[0] if errors == "nan" else failing[0])
            _, code, message, argument, layer, height = failure_at(first)
            raise _errors.from_model(
                code, message, argument, layer, height, _index(first, shape), count if code in
                _errors.ELEMENT_FAULTS else 1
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


def _rows(ed, f, p, t, rho, shape, nthreads, errors):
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
    planes, status = _core.attenuation_rows(ed, rows_f, air[0], air[1], air[2], nthreads)
    ordered = tuple(shape[k] for k in order)
    back = tuple(int(k) for k in np.argsort(order))
    planes = planes.reshape((4,) + ordered).transpose((0,) + tuple(1 + k for k in back))
    status = status.reshape(ordered).transpose(back)
    return _finish(
        SpecificAttenuation, planes, status, shape, errors, lambda i: _fault_tuple(status.reshape(-1)[i])
    )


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


_REFERENCE = ReferenceAtmosphere()


def _profile_of(atmosphere):
    if atmosphere is None:
        return _REFERENCE
    if isinstance(atmosphere, AtmosphereProfile):
        return atmosphere
    raise ValueError(
        f"atmosphere: {atmosphere!r} is not an atmosphere (ReferenceAtmosphere, UserProfile or None)"
    )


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
    station, degrees (0 to 90). lower_height: the station's height, km
    above mean sea level (default: the atmosphere's bottom, 0 km for the
    reference atmosphere). upper_height: where the path ends, km (default:
    the atmosphere's top, 100 km, an Earth-space path). All four broadcast.
    atmosphere: ReferenceAtmosphere() (default, 7.5 g/m3 and 2 km) or a
    UserProfile; it must cover the path. edition: 9, 10 or 13. layers:
    True for the layer-by-layer detail (scalar arguments only).

    Returns SlantPath(dry, oxygen, water, total, bending): the bits of the
    C++ SlantPath call for each element (elements that share the heights,
    and the elevation, share the layered atmosphere and the ray, as
    SlantPathSpectrum does). An argument outside the ranges raises
    PathArgumentError naming it; a trapped ray RayTrappedError; a fault in a
    layer LayerFaultError. With errors="nan" trapped rays and faults are
    NaN and counted in ``faults``.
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
        loss, bending, rows = _core.slant_layers(
            ed, *[float(_float_array(n, v)) for n, v in values.items()], profile._profile
        )
        result = _tuple_new(SlantPath, (*loss, bending))
        columns = [rows[:, k] for k in range(rows.shape[1])]
        columns[0] = columns[0].astype(np.int64)
        result.layers = SlantLayers(*columns)
        return result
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
            return _tuple_new(SlantPath, values)
        if errors == "raise" or code not in _errors.ELEMENT_FAULTS:
            raise _errors.from_model(*failure[1:])
        result = _tuple_new(SlantPath, [math.nan] * 5)
        result.faults = 1
        return result
    arrays, shape = _broadcast(
        frequency=frequency, elevation=elevation, lower_height=lower_height, upper_height=upper_height
    )
    flat = [_flat(a, shape) for a in arrays]
    planes, status, failure = _core.slant(ed, *flat, None, [profile._profile], nthreads)
    return _finish(
        SlantPath, planes.reshape((5,) + shape), status.reshape(shape), shape, errors,
        lambda i: failure if failure[0] == i
        else _core.slant(ed, *[a[i:i + 1] for a in flat], None, [profile._profile], 1)[2],
    )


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


class LayeredAtmosphere:
    """The reusable part of slant paths between two heights: the layers,
    the atmosphere at their mid-points and every term of the model that
    depends only on that atmosphere, for one edition. ``trace(elevation)``
    then costs the ray, ``attenuation(ray, frequency)`` the line shapes.

    atmosphere: ReferenceAtmosphere() (default) or a UserProfile;
    lower_height and upper_height in km (default: the atmosphere's bottom
    and top); edition: 9, 10 or 13.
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

    def attenuation(self, ray, frequency):
        """The path's attenuation along ray (traced through this atmosphere)
        at frequency (GHz, scalar or array): PathLoss, each element the
        bits of the C++ LayeredAtmosphere::Attenuation."""
        if not isinstance(ray, Ray) or ray._owner is not self:
            raise ValueError("ray: it was not traced through this layered atmosphere")
        f = _float_array("frequency", frequency)
        planes = self._layered.attenuation(ray._ray, np.ascontiguousarray(f).reshape(-1))
        planes = planes.reshape((4,) + f.shape)
        if f.ndim == 0:
            return _tuple_new(PathLoss, [float(p) for p in planes])
        return _tuple_new(PathLoss, list(planes))


def _layered_again(atmosphere, lower_height, upper_height, edition):
    return LayeredAtmosphere(atmosphere, lower_height, upper_height, edition=edition)
