# Type stub of the quorvane package (units: GHz, hPa, degrees C or K, g/m3,
# km, degrees; results dB/km, dB, rad).
from typing import IO, Any, Literal, NamedTuple, Optional, Union
import os

import numpy as np
import numpy.typing as npt

__version__: str
EDITIONS: tuple[str, str, str]

ArrayLike = npt.ArrayLike
FloatArray = npt.NDArray[np.float64]
EditionLike = Union[int, str]
Errors = Literal["raise", "nan"]

class ModelFaultError(FloatingPointError):
    fault: str
    index: Optional[tuple[int, ...]]
    count: int
    def __init__(self, message: str, fault: str, index: Optional[tuple[int, ...]] = ..., count: int = ...) -> None: ...

class LayerFaultError(ModelFaultError):
    layer: int
    height: float

class RayTrappedError(ArithmeticError):
    layer: int
    height: float
    index: Optional[tuple[int, ...]]
    count: int

class PathArgumentError(ValueError):
    argument: str
    index: Optional[tuple[int, ...]]

class AtmosphereError(ValueError):
    index: Optional[tuple[int, ...]]

class ProfileError(ValueError):
    row: int
    reason: str
    def __init__(self, row: int, reason: str) -> None: ...

class SpecificAttenuation(NamedTuple):
    dry: Any
    oxygen: Any
    water: Any
    total: Any
    faults: int = ...

class PathLoss(NamedTuple):
    dry: Any
    oxygen: Any
    water: Any
    total: Any
    faults: int = ...

class SlantLayers(NamedTuple):
    index: npt.NDArray[np.int64]
    thickness: FloatArray
    radius: FloatArray
    bottom: FloatArray
    middle: FloatArray
    pressure: FloatArray
    temperature: FloatArray
    water_vapour_density: FloatArray
    dry_pressure: FloatArray
    vapour_pressure: FloatArray
    refractive_index: FloatArray
    entry: FloatArray
    exit: FloatArray
    length: FloatArray
    gamma_dry: FloatArray
    gamma_oxygen: FloatArray
    gamma_water: FloatArray
    gamma: FloatArray

class SlantPath(NamedTuple):
    dry: Any
    oxygen: Any
    water: Any
    total: Any
    bending: Any
    faults: int = ...
    layers: Optional[SlantLayers] = ...

class PointTerms(NamedTuple):
    dry_pressure: Any
    vapour_pressure: Any
    debye_width: Any
    continuum: Any
    oxygen: Any
    water: Any
    oxygen_strength: FloatArray
    oxygen_shape: FloatArray
    water_strength: FloatArray
    water_shape: FloatArray

class AtmosphereState(NamedTuple):
    temperature: Any
    pressure: Any
    water_vapour_density: Any

class PathLayers(NamedTuple):
    first_index: int
    thickness: FloatArray
    bottom: FloatArray

class LineTables(NamedTuple):
    oxygen: FloatArray
    water_vapour: FloatArray

def edition_name(edition: EditionLike = ...) -> str: ...
def line_tables(edition: EditionLike = ...) -> LineTables: ...
def specific_attenuation(
    frequency: ArrayLike,
    pressure: ArrayLike = ...,
    temperature: ArrayLike = ...,
    water_vapour_density: ArrayLike = ...,
    *,
    edition: EditionLike = ...,
    threads: Optional[int] = ...,
    errors: Errors = ...,
) -> SpecificAttenuation: ...
def attenuation_terms(
    frequency: ArrayLike,
    pressure: ArrayLike = ...,
    temperature: ArrayLike = ...,
    water_vapour_density: ArrayLike = ...,
    *,
    edition: EditionLike = ...,
) -> PointTerms: ...
def attenuation_spectrum(
    frequencies: ArrayLike,
    pressure: float = ...,
    temperature: float = ...,
    water_vapour_density: float = ...,
    *,
    edition: EditionLike = ...,
    threads: Optional[int] = ...,
    errors: Errors = ...,
) -> SpecificAttenuation: ...
def dry_air_continuum(
    frequency: ArrayLike,
    dry_pressure: ArrayLike,
    vapour_pressure: ArrayLike,
    temperature: ArrayLike,
    *,
    threads: Optional[int] = ...,
    errors: Errors = ...,
) -> Any: ...
def terrestrial_path(
    frequency: ArrayLike,
    distance: ArrayLike,
    pressure: ArrayLike = ...,
    temperature: ArrayLike = ...,
    water_vapour_density: ArrayLike = ...,
    *,
    edition: EditionLike = ...,
    threads: Optional[int] = ...,
    errors: Errors = ...,
) -> PathLoss: ...

class AtmosphereProfile:
    @property
    def bottom(self) -> float: ...
    @property
    def top(self) -> float: ...
    def at(self, height: ArrayLike) -> AtmosphereState: ...

class ReferenceAtmosphere(AtmosphereProfile):
    surface_density: float
    scale_height: float
    def __init__(self, surface_density: float = ..., scale_height: float = ...) -> None: ...

class UserProfile(AtmosphereProfile):
    height: FloatArray
    pressure: FloatArray
    temperature: FloatArray
    water_vapour_density: FloatArray
    def __init__(
        self, height: ArrayLike, pressure: ArrayLike, temperature: ArrayLike, water_vapour_density: ArrayLike
    ) -> None: ...
    @classmethod
    def from_csv(cls, source: Union[str, os.PathLike[str], IO[str]]) -> "UserProfile": ...

def reference_temperature(height: ArrayLike) -> Any: ...
def reference_pressure(height: ArrayLike) -> Any: ...
def reference_water_vapour_density(
    height: ArrayLike, surface_density: ArrayLike = ..., scale_height: ArrayLike = ...
) -> Any: ...
def vapour_pressure(water_vapour_density: ArrayLike, temperature: ArrayLike) -> Any: ...
def refractive_index(dry_pressure: ArrayLike, vapour_pressure: ArrayLike, temperature: ArrayLike) -> Any: ...
def path_layers(lower_height: float = ..., upper_height: float = ...) -> PathLayers: ...
def slant_path(
    frequency: ArrayLike,
    elevation: ArrayLike = ...,
    lower_height: Optional[ArrayLike] = ...,
    upper_height: Optional[ArrayLike] = ...,
    *,
    atmosphere: Optional[AtmosphereProfile] = ...,
    edition: EditionLike = ...,
    layers: bool = ...,
    threads: Optional[int] = ...,
    errors: Errors = ...,
) -> SlantPath: ...

class Ray:
    elevation: float
    @property
    def entry(self) -> FloatArray: ...
    @property
    def exit(self) -> FloatArray: ...
    @property
    def length(self) -> FloatArray: ...
    @property
    def bending(self) -> float: ...

class LayeredAtmosphere:
    atmosphere: AtmosphereProfile
    lower_height: float
    upper_height: float
    edition: int
    def __init__(
        self,
        atmosphere: Optional[AtmosphereProfile] = ...,
        lower_height: Optional[float] = ...,
        upper_height: Optional[float] = ...,
        *,
        edition: EditionLike = ...,
    ) -> None: ...
    @property
    def layers(self) -> PathLayers: ...
    @property
    def refractive_index(self) -> FloatArray: ...
    def trace(self, elevation: float) -> Ray: ...
    def attenuation(self, ray: Ray, frequency: ArrayLike) -> PathLoss: ...
