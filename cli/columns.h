#pragma once
// The one name, with its unit, of every quantity that quorvane-cli writes:
// the CSV header and the JSON key alike, in every command and form. A
// table lists its columns in this order: the inputs (frequency,
// atmosphere, path), the results, then error and edition.

namespace qvcli::columns {

inline constexpr const char* kFrequency = "frequency_GHz";
inline constexpr const char* kPressure = "pressure_hPa";
inline constexpr const char* kTemperature = "temperature_C";
inline constexpr const char* kDensity = "density_g_m3";
inline constexpr const char* kDistance = "distance_km";
inline constexpr const char* kElevation = "elevation_deg";
inline constexpr const char* kLowerHeight = "lower_height_km";
inline constexpr const char* kUpperHeight = "upper_height_km";
// A slant path given by its space end.
inline constexpr const char* kSpaceElevation = "space_elevation_deg";
inline constexpr const char* kSpaceHeight = "space_height_km";
// The surface under the path, for its upwelling brightness temperature.
inline constexpr const char* kEmissivity = "emissivity";
inline constexpr const char* kSurfaceTemperature = "surface_temperature_K";

// Specific attenuation (point, sweep, grid).
inline constexpr const char* kDry = "dry_dB_km";
inline constexpr const char* kOxygen = "oxygen_dB_km";
inline constexpr const char* kWater = "water_dB_km";
inline constexpr const char* kTotal = "total_dB_km";
// Attenuation along a path (path, slant).
inline constexpr const char* kPathDry = "dry_dB";
inline constexpr const char* kPathOxygen = "oxygen_dB";
inline constexpr const char* kPathWater = "water_dB";
inline constexpr const char* kPathTotal = "total_dB";
inline constexpr const char* kBending = "bending_rad";
// Specific phase dispersion (dispersion); the unit tells it from the
// specific attenuation of the same part.
inline constexpr const char* kDispersionDry = "dry_deg_km";
inline constexpr const char* kDispersionOxygen = "oxygen_deg_km";
inline constexpr const char* kDispersionWater = "water_deg_km";
inline constexpr const char* kDispersionTotal = "total_deg_km";
// The Annex 2 slant path (annex2): its zenith attenuations beside the
// path's, from surface values or a station of the P.2145 maps (its height
// is lower_height_km, the lower end of the path).
inline constexpr const char* kContent = "content_kg_m2";
inline constexpr const char* kLatitude = "latitude_deg";
inline constexpr const char* kLongitude = "longitude_deg";
inline constexpr const char* kProbability = "probability_percent";
inline constexpr const char* kMonth = "month";
inline constexpr const char* kOxygenZenith = "oxygen_zenith_dB";
inline constexpr const char* kWaterZenith = "water_zenith_dB";
// The ray's geometry (slant --ray).
inline constexpr const char* kExcessLength = "excess_length_m";
inline constexpr const char* kLowestHeight = "lowest_height_km";
inline constexpr const char* kArrivalElevation = "arrival_elevation_deg";
// The sky's temperatures (slant --sky).
inline constexpr const char* kBrightnessDown = "brightness_down_K";
inline constexpr const char* kBrightnessUp = "brightness_up_K";
inline constexpr const char* kSkyNoise = "sky_noise_K";

// Empty (JSON null) where the row computed, else why it did not.
inline constexpr const char* kError = "error";
// The edition whose line tables computed the row ("P.676-9").
inline constexpr const char* kEdition = "edition";

} // namespace qvcli::columns
