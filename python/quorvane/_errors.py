"""The exceptions of quorvane, and how the compiled core's outcomes map to them."""

# Outcome codes of the compiled core (python/src/batch.h).
COMPUTED = 0
DIVISION_BY_ZERO = 1
INVALID_OPERATION = 2
OVERFLOW = 3
RAY_TRAPPED = 4
BAD_ARGUMENT = 5
BAD_ATMOSPHERE = 6
RAY_MEETS_EARTH = 7
RAY_MISSES_EARTH = 8

#: Codes that ``errors="nan"`` turns into NaN: the element's computation
#: failed, although its inputs are within what the model takes. A ray that
#: meets or misses the Earth is among them, so that a grid of elevations may
#: reach past the horizon or past the Earth's disc.
ELEMENT_FAULTS = (DIVISION_BY_ZERO, INVALID_OPERATION, OVERFLOW, RAY_TRAPPED, RAY_MEETS_EARTH, RAY_MISSES_EARTH)

_FAULT_NAMES = {
    DIVISION_BY_ZERO: "division by zero",
    INVALID_OPERATION: "invalid operation",
    OVERFLOW: "overflow",
}


class ModelFaultError(FloatingPointError):
    """A floating-point fault of the model: division by zero, invalid
    operation or overflow (for example a pressure of 0 hPa).

    Attributes: ``fault`` ("division by zero", "invalid operation" or
    "overflow"), ``index`` (the element's index in the broadcast arrays, a
    tuple; ``None`` for a scalar call), ``count`` (how many elements
    faulted).
    """

    __module__ = "quorvane"

    def __init__(self, message, fault, index=None, count=1):
        super().__init__(message)
        self.fault = fault
        self.index = index
        self.count = count

    def __reduce__(self):
        # As it was built, so that it travels intact (from a Dask worker).
        return (type(self), (str(self), self.fault, self.index, self.count))


class LayerFaultError(ModelFaultError):
    """A model fault in one layer of a slant path; ``layer`` is the layer's
    index in the standard numbering, ``height`` its mid-point (km)."""

    __module__ = "quorvane"

    def __init__(self, message, fault, layer, height, index=None, count=1):
        super().__init__(message, fault, index, count)
        self.layer = layer
        self.height = height

    def __reduce__(self):
        return (type(self), (str(self), self.fault, self.layer, self.height, self.index, self.count))


class RayTrappedError(ArithmeticError):
    """The ray is turned back towards the ground before it reaches the
    upper height (a ducting layer). ``layer`` and ``height`` (km) say where;
    ``index`` is the element's index."""

    __module__ = "quorvane"

    def __init__(self, message, layer, height, index=None, count=1):
        super().__init__(message)
        self.layer = layer
        self.height = height
        self.index = index
        self.count = count

    def __reduce__(self):
        return (type(self), (str(self), self.layer, self.height, self.index, self.count))


class PathArgumentError(ValueError):
    """An argument outside what the model covers; ``argument`` names it
    (``"frequency"``, ``"elevation"``, ``"lower_height"``, ...), ``index``
    is the element's index in the broadcast arrays."""

    __module__ = "quorvane"

    def __init__(self, message, argument, index=None):
        super().__init__(message)
        self.argument = argument
        self.index = index

    def __reduce__(self):
        return (type(self), (str(self), self.argument, self.index))


class RayMeetsEarthError(PathArgumentError):
    """A station that looks below its horizon sends its ray into the Earth:
    the ray reaches the ground still descending, so there is no path.
    ``argument`` is ``"elevation"``; ``limit_elevation`` is the lowest
    elevation (degrees, 0 or below) whose ray still clears the Earth from
    that station."""

    __module__ = "quorvane"

    def __init__(self, message, argument, limit_elevation, index=None, count=1):
        super().__init__(message, argument, index)
        self.limit_elevation = limit_elevation
        self.count = count

    def __reduce__(self):
        return (type(self), (str(self), self.argument, self.limit_elevation, self.index, self.count))


class RayMissesEarthError(PathArgumentError):
    """A ray sent down from a space station turns above the earth station's
    height and goes back out to space. ``argument`` is
    ``"space_elevation"``; ``limit_elevation`` is the space elevation
    (degrees, below 0) whose ray arrives at the earth station grazing: rays
    sent at it or more steeply down reach the station."""

    __module__ = "quorvane"

    def __init__(self, message, argument, limit_elevation, index=None, count=1):
        super().__init__(message, argument, index)
        self.limit_elevation = limit_elevation
        self.count = count

    def __reduce__(self):
        return (type(self), (str(self), self.argument, self.limit_elevation, self.index, self.count))


class AtmosphereError(ValueError):
    """The atmosphere a path reads is not physical (a temperature or
    pressure not above 0, a vapour pressure not below the pressure)."""

    __module__ = "quorvane"

    def __init__(self, message, index=None):
        super().__init__(message)
        self.index = index

    def __reduce__(self):
        return (type(self), (str(self), self.index))


class ProfileError(ValueError):
    """A user profile that cannot be used: ``row`` is its row (1 for the
    first; 0 for the table as a whole), ``reason`` what is wrong."""

    __module__ = "quorvane"

    def __init__(self, row, reason):
        where = f"row {row}: " if row else ""
        super().__init__(f"{where}{reason}")
        self.row = row
        self.reason = reason

    def __reduce__(self):
        return (type(self), (self.row, self.reason))


class DataFileError(OSError):
    """A coefficient or map file that cannot be read, is cut short or does
    not parse: ``file`` is its path, ``line`` the line to blame (1 for the
    first; 0 when the whole file is)."""

    __module__ = "quorvane"

    def __init__(self, message, file, line):
        super().__init__(message)
        self.file = file
        self.line = line

    def __str__(self):
        # OSError's own text would be its arguments, not the message.
        return self.args[0]

    def __reduce__(self):
        return (type(self), (self.args[0], self.file, self.line))


def _where(index, count):
    if index is None:
        return ""
    text = f" (element {index}"
    if count > 1:
        text += f", the first of {count} elements that failed"
    return text + ")"


# The core names its arguments as the C++ model does ("lower height").
_ARGUMENT_NAMES = {
    "lower height": "lower_height",
    "upper height": "upper_height",
    "space elevation": "space_elevation",
    "earth height": "earth_height",
    "space height": "space_height",
    "surface temperature": "surface_temperature",
    "mean radiating temperature": "mean_radiating_temperature",
    "water-vapour density": "water_vapour_density",
    "water-vapour content": "water_vapour_content",
    "Weibull scale": "weibull_scale",
    "Weibull shape": "weibull_shape",
}


def from_model(code, message, argument="", layer=0, height=0.0, index=None, count=1, limit=0.0, names=None):
    """The exception for one outcome code of the core. names maps the core's
    argument names to those of the Python function that was called, where
    they differ (a station height that the model calls the lower height)."""
    where = _where(index, count)
    name = _ARGUMENT_NAMES.get(argument, argument)
    if names:
        name = names.get(name, name)
    if code in (RAY_MEETS_EARTH, RAY_MISSES_EARTH):
        cls = RayMeetsEarthError if code == RAY_MEETS_EARTH else RayMissesEarthError
        return cls(f"{name}: {message}{where}", name, limit, index, count)
    if code in _FAULT_NAMES:
        if layer:
            return LayerFaultError(message + where, _FAULT_NAMES[code], layer, height, index, count)
        return ModelFaultError(message + where, _FAULT_NAMES[code], index, count)
    if code == RAY_TRAPPED:
        return RayTrappedError(message + where, layer, height, index, count)
    if code == BAD_ATMOSPHERE:
        return AtmosphereError("atmosphere: " + message + where, index)
    return PathArgumentError(f"{name}: {message}{where}" if name else message + where, name, index)
