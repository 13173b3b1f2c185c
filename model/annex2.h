#pragma once
// The approximate slant-path method of P.676-13 Annex 2: the gaseous
// attenuation of a path from an earth station at the surface, from the
// surface values alone, without tracing layers. Oxygen (with the dry-air
// continuum) is its specific attenuation times an equivalent height,
// water vapour either its specific attenuation times an equivalent height
// (method 1) or a coefficient K_V times the integrated water-vapour
// content V of the column (method 2); both over sin(elevation).
//
// Valid for 1 to 350 GHz and elevations of 5 to 90 degrees; below 5
// degrees, or for a station that is not at the surface, use the layered
// method (model/paths.h). The specific attenuations are those of Annex 1
// (GaseousAttenuation) at the surface with the given edition's tables; the
// equivalent heights were fitted with the P.676-13 tables, which Edition::
// P676_13 selects. Every function either returns a whole result or throws:
// Annex2ArgumentError for an input outside the method, naming it;
// FloatingPointError where the specific attenuation faults.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/edition.h"

// The surface state at the station: TOTAL barometric pressure (hPa),
// temperature (degrees C, as everywhere in the model) and water-vapour
// density (g/m3).
struct SurfaceState {
    double Pressure = 1013.25;
    double Temperature = 15.0;
    double WaterVapourDensity = 7.5;
};

// A path's attenuation in dB along the slant path and at zenith (the slant
// value times sin(elevation)).
struct Annex2Attenuation {
    double Slant = 0;
    double Zenith = 0;
};

enum class Annex2Argument {
    Frequency,
    Elevation,
    Pressure,
    Temperature,
    WaterVapourDensity,
    WaterVapourContent,
    Probability,
    WeibullScale,
    WeibullShape,
};

// "frequency", "elevation", "pressure", "temperature", "water-vapour
// density", "water-vapour content", "probability", "Weibull scale",
// "Weibull shape".
const char* Annex2ArgumentName(Annex2Argument Which) noexcept;

class Annex2ArgumentError : public std::invalid_argument {
public:
    Annex2ArgumentError(Annex2Argument Which, const std::string& Message)
        : std::invalid_argument(Message), FWhich(Which)
    {}
    Annex2Argument Argument() const noexcept { return FWhich; }

private:
    Annex2Argument FWhich;
};

// A coefficient or map file that cannot be read, is truncated or does not
// parse. The message names the file and, where one is to blame, the line
// (1-based; 0 when the whole file is).
class DataFileError : public std::runtime_error {
public:
    DataFileError(const std::filesystem::path& File, int Line, const std::string& What);
    const std::filesystem::path& File() const noexcept { return FFile; }
    int Line() const noexcept { return FLine; }

private:
    std::filesystem::path FFile;
    int FLine;
};

// The oxygen equivalent-height coefficients of Part 1 (eq 31): a_o (km),
// b_o (km/K), c_o (km/hPa), d_o (km per g/m3), at a frequency.
struct OxygenHeightCoefficients {
    double A, B, C, D;
};

// The water-vapour coefficients of Part 2 (eq 39): a_V (dB per kg/m2), b_V
// (dB per kg/m2 per g/m3), c_V (dB per kg/m2 per K), d_V (dB per kg/m2 per
// hPa).
struct WaterVapourCoefficients {
    double A, B, C, D;
};

// A table of four coefficients against frequency, as the ITU distributes
// the two coefficient files of Annex 2: five numbers per line (f in GHz,
// then the four), separated by blanks or commas; a header line and blank
// lines are skipped; the frequencies must increase. Between two rows each
// coefficient is linear in f; at a row's frequency it is that row's;
// outside the table's range it is refused, never extrapolated.
class Annex2CoefficientTable {
public:
    struct Row {
        double F, A, B, C, D;
    };
    // Throws std::invalid_argument for fewer than two rows or frequencies
    // that do not increase.
    explicit Annex2CoefficientTable(std::vector<Row> Rows);
    // Reads a file; throws DataFileError naming the file and line.
    static Annex2CoefficientTable Load(const std::filesystem::path& File);

    const std::vector<Row>& Rows() const noexcept { return FRows; }
    // The coefficients at Frequency (GHz); Annex2ArgumentError outside the rows.
    Row At(double Frequency) const;

private:
    std::vector<Row> FRows;
};

// The Part 2 file (water vapour) as the user supplies it: Load, and a check
// that it runs from 1 to 350 GHz, where a shorter file is taken to be cut
// short (DataFileError naming the line of its last row, or of its first
// where it starts above 1 GHz).
Annex2CoefficientTable LoadAnnex2WaterVapourTable(const std::filesystem::path& File);

// Part 1 of P.676-13 Annex 2 (1 to 350 GHz by 0.5 GHz and 118.75 GHz),
// compiled in.
const Annex2CoefficientTable& Annex2OxygenTable();
OxygenHeightCoefficients Annex2OxygenCoefficients(double Frequency);

// Section 1.1, eqs (29)-(31): A_o = gamma_o h_o / sin(elevation), gamma_o
// the oxygen and dry-continuum attenuation at the surface (dry pressure
// P - e), h_o = a_o + b_o T + c_o P + d_o rho with T in K and the TOTAL P.
Annex2Attenuation Annex2Oxygen(
    Edition Which, double Frequency, double Elevation, const SurfaceState& Surface);

// Section 1.2, eqs (32)-(34): gamma_o of the Mean surface state, h_o of the
// state exceeded for the probability in question.
Annex2Attenuation Annex2OxygenStatistical(Edition Which, double Frequency, double Elevation,
    const SurfaceState& Mean, const SurfaceState& Exceeded);

// Section 2.1, eqs (35)-(37), water vapour by method 1: gamma_w at the
// surface times h_w(f) = A f + B + sum a_i / ((f - f_i)^2 + b_i).
Annex2Attenuation Annex2WaterVapour(
    Edition Which, double Frequency, double Elevation, const SurfaceState& Surface);
// h_w (km) of eq (37).
double Annex2WaterVapourHeight(double Frequency);

// Sections 2.2 to 2.4, eqs (38)-(43), water vapour by method 2:
// A_w = K_V V / sin(elevation), K_V = a_V + b_V rho + c_V T + d_V P (T in
// K, TOTAL P) with the coefficients of Part2 at f. Instantaneously (2.2)
// Surface is the surface state and Content the column's V (kg/m2); for
// statistics (2.3) Surface holds the mean surface state and Content V(p),
// or (2.4) the Weibull V of Annex2WeibullContent.
Annex2Attenuation Annex2WaterVapourFromContent(const Annex2CoefficientTable& Part2, double Frequency,
    double Elevation, const SurfaceState& Surface, double Content);

// Eq (42): V(p) = lambda (-ln(p / 100))^(1 / k), p in % (0 < p < 100),
// lambda in kg/m2, k the shape.
double Annex2WeibullContent(double Scale, double Shape, double Probability);
