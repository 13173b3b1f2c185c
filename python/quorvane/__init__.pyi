# Type stub of the quorvane package (units: GHz, hPa, degrees C or K, g/m3,
# km, degrees; results dB/km, dB, rad).
from typing import IO, Any, Literal, NamedTuple, Optional, Union
import os

import numpy as np
import numpy.typing as npt

__version__: str
EDITIONS: tuple[str, str, str]
SEASONAL_PROFILES: tuple[str, str, str, str, str]
COSMIC_BACKGROUND_TEMPERATURE: float
DEFAULT_MEAN_RADIATING_TEMPERATURE: float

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

class RayMeetsEarthError(PathArgumentError):
    limit_elevation: float
    count: int

class RayMissesEarthError(PathArgumentError):
    limit_elevation: float
    count: int

class AtmosphereError(ValueError):
    index: Optional[tuple[int, ...]]

class ProfileError(ValueError):
    row: int
    reason: str
    def __init__(self, row: int, reason: str) -> None: ...

class DataFileError(OSError):
    file: str
    line: int
    def __init__(self, message: str, file: str, line: int) -> None: ...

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
    descent_layers: Optional[SlantLayers] = ...
    excess_length: Any = ...
    lowest_height: Any = ...
    arrival_elevation: Any = ...

class SpaceEarthPath(SlantPath):
    earth_elevation: Any

class BrightnessTemperatures(NamedTuple):
    downwelling: Any
    upwelling: Any
    sky_noise: Any
    faults: int = ...
    loss: PathLoss = ...

class RayGeometry(NamedTuple):
    bending: float
    excess_length: float
    lowest_height: float
    arrival_elevation: float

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
class PhaseDispersion(NamedTuple):
    dry: Any
    oxygen: Any
    water: Any
    total: Any
    faults: int = ...

def specific_phase_dispersion(
    frequency: ArrayLike,
    pressure: ArrayLike = ...,
    temperature: ArrayLike = ...,
    water_vapour_density: ArrayLike = ...,
    *,
    edition: EditionLike = ...,
    threads: Optional[int] = ...,
    errors: Errors = ...,
) -> PhaseDispersion: ...
class Annex2Attenuation(NamedTuple):
    slant: Any
    zenith: Any
    faults: int = ...

def annex2_oxygen(
    frequency: ArrayLike,
    elevation: ArrayLike,
    pressure: ArrayLike = ...,
    temperature: ArrayLike = ...,
    water_vapour_density: ArrayLike = ...,
    *,
    edition: EditionLike = ...,
    errors: Errors = ...,
) -> Annex2Attenuation: ...
def annex2_water_vapour(
    frequency: ArrayLike,
    elevation: ArrayLike,
    pressure: ArrayLike = ...,
    temperature: ArrayLike = ...,
    water_vapour_density: ArrayLike = ...,
    *,
    edition: EditionLike = ...,
    errors: Errors = ...,
) -> Annex2Attenuation: ...
def annex2_oxygen_statistical(
    frequency: ArrayLike,
    elevation: ArrayLike,
    mean_pressure: ArrayLike,
    mean_temperature: ArrayLike,
    mean_water_vapour_density: ArrayLike,
    pressure: ArrayLike,
    temperature: ArrayLike,
    water_vapour_density: ArrayLike,
    *,
    edition: EditionLike = ...,
    errors: Errors = ...,
) -> Annex2Attenuation: ...

class Annex2Coefficients:
    file: str
    def __init__(self, file: Union[str, os.PathLike[str]]) -> None: ...
    @property
    def rows(self) -> list[tuple[float, float, float, float, float]]: ...

def annex2_water_vapour_from_content(
    coefficients: Annex2Coefficients,
    frequency: ArrayLike,
    elevation: ArrayLike,
    content: ArrayLike,
    pressure: ArrayLike = ...,
    temperature: ArrayLike = ...,
    water_vapour_density: ArrayLike = ...,
    *,
    errors: Errors = ...,
) -> Annex2Attenuation: ...
def annex2_weibull_content(
    scale: ArrayLike, shape: ArrayLike, probability: ArrayLike, *, errors: Errors = ...
) -> Any: ...

class WeibullParameters(NamedTuple):
    scale: Any
    shape: Any
    faults: int = ...

P2145Quantity = Literal["pressure", "temperature", "water_vapour_density", "water_vapour_content"]

class P2145Maps:
    directory: str
    def __init__(self, directory: Union[str, os.PathLike[str]]) -> None: ...
    def mean(
        self,
        quantity: P2145Quantity,
        latitude: ArrayLike,
        longitude: ArrayLike,
        height: ArrayLike = ...,
        *,
        month: int = ...,
        errors: Errors = ...,
    ) -> Any: ...
    def exceeded(
        self,
        quantity: P2145Quantity,
        probability: ArrayLike,
        latitude: ArrayLike,
        longitude: ArrayLike,
        height: ArrayLike = ...,
        *,
        month: int = ...,
        errors: Errors = ...,
    ) -> Any: ...
    def weibull(
        self, latitude: ArrayLike, longitude: ArrayLike, height: ArrayLike = ..., *, errors: Errors = ...
    ) -> WeibullParameters: ...
    def annex2_oxygen(
        self,
        frequency: ArrayLike,
        elevation: ArrayLike,
        probability: ArrayLike,
        latitude: ArrayLike,
        longitude: ArrayLike,
        height: ArrayLike = ...,
        *,
        month: int = ...,
        edition: EditionLike = ...,
        errors: Errors = ...,
    ) -> Annex2Attenuation: ...
    def annex2_water_vapour(
        self,
        coefficients: Annex2Coefficients,
        frequency: ArrayLike,
        elevation: ArrayLike,
        probability: ArrayLike,
        latitude: ArrayLike,
        longitude: ArrayLike,
        height: ArrayLike = ...,
        *,
        month: int = ...,
        errors: Errors = ...,
    ) -> Annex2Attenuation: ...
    def annex2_water_vapour_weibull(
        self,
        coefficients: Annex2Coefficients,
        frequency: ArrayLike,
        elevation: ArrayLike,
        probability: ArrayLike,
        latitude: ArrayLike,
        longitude: ArrayLike,
        height: ArrayLike = ...,
        *,
        errors: Errors = ...,
    ) -> Annex2Attenuation: ...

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

class SeasonalAtmosphere(AtmosphereProfile):
    profile: str
    def __init__(self, profile: str) -> None: ...
    @property
    def name(self) -> str: ...

Atmosphere = Union[AtmosphereProfile, str, None]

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
def seasonal_temperature(profile: Union[str, SeasonalAtmosphere], height: ArrayLike) -> Any: ...
def seasonal_pressure(profile: Union[str, SeasonalAtmosphere], height: ArrayLike) -> Any: ...
def seasonal_water_vapour_density(profile: Union[str, SeasonalAtmosphere], height: ArrayLike) -> Any: ...
def seasonal_profile_for(latitude: ArrayLike, season: Literal["summer", "winter"] = ...) -> Any: ...
def vapour_pressure(water_vapour_density: ArrayLike, temperature: ArrayLike) -> Any: ...
def refractive_index(dry_pressure: ArrayLike, vapour_pressure: ArrayLike, temperature: ArrayLike) -> Any: ...
def path_layers(lower_height: float = ..., upper_height: float = ...) -> PathLayers: ...
def slant_path(
    frequency: ArrayLike,
    elevation: ArrayLike = ...,
    lower_height: Optional[ArrayLike] = ...,
    upper_height: Optional[ArrayLike] = ...,
    *,
    atmosphere: Atmosphere = ...,
    edition: EditionLike = ...,
    layers: bool = ...,
    threads: Optional[int] = ...,
    errors: Errors = ...,
) -> SlantPath: ...
def grazing_height(
    elevation: ArrayLike,
    station_height: ArrayLike,
    *,
    atmosphere: Atmosphere = ...,
    edition: EditionLike = ...,
    threads: Optional[int] = ...,
    errors: Errors = ...,
) -> Any: ...
def earth_elevation_from_space(
    space_elevation: ArrayLike,
    earth_height: ArrayLike = ...,
    space_height: ArrayLike = ...,
    *,
    atmosphere: Atmosphere = ...,
    edition: EditionLike = ...,
    threads: Optional[int] = ...,
    errors: Errors = ...,
) -> Any: ...
def space_elevation_from_earth(
    earth_elevation: ArrayLike,
    earth_height: ArrayLike = ...,
    space_height: ArrayLike = ...,
    *,
    atmosphere: Atmosphere = ...,
    edition: EditionLike = ...,
    threads: Optional[int] = ...,
    errors: Errors = ...,
) -> Any: ...
def space_to_earth_path(
    frequency: ArrayLike,
    space_elevation: ArrayLike,
    earth_height: ArrayLike = ...,
    space_height: ArrayLike = ...,
    *,
    atmosphere: Atmosphere = ...,
    edition: EditionLike = ...,
    threads: Optional[int] = ...,
    errors: Errors = ...,
) -> SpaceEarthPath: ...
def brightness_temperature(
    frequency: ArrayLike,
    elevation: ArrayLike = ...,
    station_height: Optional[ArrayLike] = ...,
    *,
    atmosphere: Atmosphere = ...,
    emissivity: ArrayLike = ...,
    surface_temperature: ArrayLike = ...,
    edition: EditionLike = ...,
    threads: Optional[int] = ...,
    errors: Errors = ...,
) -> BrightnessTemperatures: ...
def brightness_temperature_spectrum(
    frequencies: ArrayLike,
    elevation: float = ...,
    station_height: Optional[float] = ...,
    *,
    atmosphere: Atmosphere = ...,
    emissivity: float = ...,
    surface_temperature: float = ...,
    edition: EditionLike = ...,
) -> BrightnessTemperatures: ...
def blackbody_brightness(frequency: ArrayLike, temperature: ArrayLike) -> Any: ...
def mean_radiating_temperature(surface_temperature: ArrayLike) -> Any: ...
def sky_noise_temperature(attenuation: ArrayLike, mean_radiating_temperature: ArrayLike = ...) -> Any: ...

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
    @property
    def excess_length(self) -> float: ...

class LayeredAtmosphere:
    atmosphere: AtmosphereProfile
    lower_height: float
    upper_height: float
    edition: int
    def __init__(
        self,
        atmosphere: Atmosphere = ...,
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
    def ray_geometry(self, ray: Ray) -> RayGeometry: ...
    def brightness(
        self, ray: Ray, frequency: ArrayLike, emissivity: float = ..., surface_temperature: float = ...
    ) -> BrightnessTemperatures: ...
