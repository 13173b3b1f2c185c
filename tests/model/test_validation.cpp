// The model against the ITU-R Study Group 3 validation examples for P.676-13
// Annex 1 (data/validation/, whose README says what each sheet holds and how
// many digits it carries): every value of every sheet, the specific
// attenuation at 350 frequencies, the intermediate values of five points,
// and three slant paths with their totals, bending and every layer. Each test
// prints the worst relative error it met for each kind of value; README.md
// quotes those figures.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "model/edition.h"
#include "model/p676.h"
#include "model/paths.h"
#include "model/pointterms.h"
#include "model/referenceatmosphere.h"
#include "tests/support/csvtable.h"

namespace {

using qv::test::CsvTable;

// ---- Tolerances ------------------------------------------------------------
// Each is relative, from what the sheets' README says about their digits, and
// far above the last bits of the line shapes, so that an equally correct
// order of operations in the model changes no verdict.

// Specific attenuation and its intermediate values, in every layer too. The
// workbook carries them at full double precision (15 to 17 digits). The
// README finds that a correct double-precision implementation agrees with the
// path totals, which are sums of these gammas weighted by path lengths, to
// about 2e-12; a single gamma is held to the same order, five times that.
constexpr double kGammaTolerance = 1e-11;
// A path's attenuation (dB): the README's "about 2e-12" for a correct
// implementation, with the same factor of five.
constexpr double kTotalTolerance = 1e-11;
// The ray's bending: the workbook's bending in the 2.2.1b examples is not
// consistent with its own layer columns beyond about 3e-10 (README); three
// times that.
constexpr double kBendingTolerance = 1e-9;
// The ray's length a in each layer: the workbook evaluates eq (17) in its
// textbook form, which cancels about seven digits and loses up to about 2e-9
// relative in the lowest layers (README); two and a half times that.
constexpr double kLengthTolerance = 5e-9;
// The layers' geometry (thickness, radii, heights, the rescaling factor m),
// their atmosphere (P, T, rho, p, e) and the ray's angles beta and alpha:
// the workbook carries them at full double precision in the 2.2.1a sheet and
// to 15 significant digits (5e-15) in the 2.2.1b sheets. Each is a few
// closed-form operations, except that P.835's pressure above 86 km is the
// exponential of a quartic whose terms reach some 600 and cancel to about
// -8, so that the order of its operations moves the pressure by up to about
// 1e-13; and the angles are a chain of arcsines across the layers that the
// bending, their sum of differences, pins to about 3e-10 of 5e-4 rad, some
// 1e-13 of an angle. 1e-12 is of the order of the totals' agreement.
constexpr double kLayerTolerance = 1e-12;
// The refractive index n = 1 + N 1e-6 is a number close to 1, compared
// absolutely: the 2.2.1b sheet writes it to 15 significant digits, that is
// to within 5e-15; twice that.
constexpr double kIndexTolerance = 1e-14;

const std::string kData = QUORVANE_VALIDATION_DATA;

CsvTable Sheet(const char* Name)
{
    return CsvTable::Read(kData + "/" + Name);
}

// The worst relative error of each kind of value one test checks, printed
// when the test ends.
class ErrorLog {
public:
    explicit ErrorLog(std::string Sheet) : FSheet(std::move(Sheet)) {}
    ErrorLog(const ErrorLog&) = delete;
    ErrorLog& operator=(const ErrorLog&) = delete;
    ~ErrorLog()
    {
        for (const auto& [kind, worst] : FWorst)
            std::printf("[  worst   ] %s, %s: %.2e (%s)\n", FSheet.c_str(), kind.c_str(), worst.first,
                worst.second.c_str());
    }

    // |Model - Itu| <= Tolerance * |Itu|; a value the workbook gives as 0
    // must be 0.
    void Relative(
        const std::string& Kind, double Model, double Itu, double Tolerance, const std::string& Where)
    {
        const double error = Itu == 0.0 ? std::abs(Model) : std::abs(Model - Itu) / std::abs(Itu);
        Keep(Kind, error, Where);
        EXPECT_LE(error, Tolerance) << Kind << " at " << Where << ": model " << Model << ", workbook " << Itu;
    }

    // |Model - Itu| <= Tolerance; the figure kept is still the relative one.
    void Absolute(
        const std::string& Kind, double Model, double Itu, double Tolerance, const std::string& Where)
    {
        Keep(Kind, std::abs(Model - Itu) / std::abs(Itu), Where);
        EXPECT_LE(std::abs(Model - Itu), Tolerance)
            << Kind << " at " << Where << ": model " << Model << ", workbook " << Itu;
    }

private:
    void Keep(const std::string& Kind, double Error, const std::string& Where)
    {
        auto [it, added] = FWorst.try_emplace(Kind, Error, Where);
        if (!added && Error > it->second.first)
            it->second = {Error, Where};
    }

    std::string FSheet;
    std::map<std::string, std::pair<double, std::string>> FWorst;
};

Edition EditionOf(const CsvTable& t, std::size_t Row)
{
    const auto which = EditionFromNumber(static_cast<int>(t.Number(Row, "edition")));
    if (!which)
        throw std::runtime_error("the sheet names an edition the model does not have");
    return *which;
}

// The workbook states the dry-air pressure p and the vapour pressure e; the
// model takes the total pressure P = p + e.
double TotalPressure(const CsvTable& t, std::size_t Row)
{
    return t.Number(Row, "p_dry_hPa") + t.Number(Row, "e_hPa");
}

std::string Gigahertz(double f)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g GHz", f);
    return text;
}

TEST(Validation, SpecificAttenuationAt350Frequencies)
{
    const CsvTable t = Sheet("specific_attenuation_350_frequencies.csv");
    ASSERT_EQ(t.RowCount(), 350u);
    ErrorLog log("specific attenuation");
    for (std::size_t r = 0; r < t.RowCount(); ++r) {
        const double f = t.Number(r, "f_GHz");
        // 1 to 350 GHz in steps of 1 GHz.
        ASSERT_EQ(f, static_cast<double>(r + 1));
        double dry, oxygen, water;
        const double total = GaseousAttenuation(EditionOf(t, r), f, TotalPressure(t, r),
            t.Number(r, "T_K") - 273.15, t.Number(r, "rho_gm3"), dry, oxygen, water);
        const std::string at = Gigahertz(f);
        log.Relative("gamma_o", dry + oxygen, t.Number(r, "gamma_o_dBkm"), kGammaTolerance, at);
        log.Relative("gamma_w", water, t.Number(r, "gamma_w_dBkm"), kGammaTolerance, at);
        log.Relative("gamma", total, t.Number(r, "gamma_dBkm"), kGammaTolerance, at);
    }
}

TEST(Validation, IntermediateValuesOfFivePoints)
{
    const CsvTable t = Sheet("p676-13_annex1_intermediate.csv");
    ASSERT_EQ(t.RowCount(), 5u);
    ErrorLog log("intermediate values");
    for (std::size_t r = 0; r < t.RowCount(); ++r) {
        const double f = t.Number(r, "f_GHz");
        const Edition which = EditionOf(t, r);
        const double P = TotalPressure(t, r);
        const double temperature = t.Number(r, "T_K") - 273.15;
        const double rho = t.Number(r, "rho_gm3");
        const PointTerms terms = AttenuationTerms(which, f, P, temperature, rho);
        double dry, oxygen, water;
        GaseousAttenuation(which, f, P, temperature, rho, dry, oxygen, water);
        const std::string at = Gigahertz(f);
        // The model forms p and e from P, T and rho as the workbook does.
        log.Relative("p", terms.DryPressure, t.Number(r, "p_dry_hPa"), kLayerTolerance, at);
        log.Relative("e", terms.VapourPressure, t.Number(r, "e_hPa"), kLayerTolerance, at);
        log.Relative(
            "S1 oxygen", terms.OxygenLines[0].Strength, t.Number(r, "S1_oxygen"), kGammaTolerance, at);
        log.Relative("F1 oxygen", terms.OxygenLines[0].Shape, t.Number(r, "F1_oxygen"), kGammaTolerance, at);
        log.Relative("d", terms.DebyeWidth, t.Number(r, "d_debye_GHz"), kGammaTolerance, at);
        // The workbook's oxygen N'' includes the dry-air continuum.
        log.Relative("N'' oxygen", terms.Oxygen + terms.Continuum, t.Number(r, "Npp_oxygen_incl_continuum"),
            kGammaTolerance, at);
        log.Relative("gamma_o", dry + oxygen, t.Number(r, "gamma_o_dBkm"), kGammaTolerance, at);
        log.Relative("S1 water", terms.WaterLines[0].Strength, t.Number(r, "S1_water"), kGammaTolerance, at);
        log.Relative("F1 water", terms.WaterLines[0].Shape, t.Number(r, "F1_water"), kGammaTolerance, at);
        log.Relative("N'' water", terms.Water, t.Number(r, "Npp_water"), kGammaTolerance, at);
        log.Relative("gamma_w", water, t.Number(r, "gamma_w_dBkm"), kGammaTolerance, at);
    }
}

// The atmosphere both slant-path sheets use.
ReferenceAtmosphere AtmosphereOf(const CsvTable& t, std::size_t Row)
{
    // The only one in the workbook; a sheet with another would need another
    // profile here.
    if (t.Text(Row, "atmosphere") != "P.835-6 MAGRA")
        throw std::runtime_error("the sheet names an atmosphere other than P.835-6 MAGRA");
    return ReferenceAtmosphere(t.Number(Row, "rho0_gm3"));
}

// Every column of a layer sheet against the layer the model lists for it.
void CheckLayer(ErrorLog& log, const SlantLayer& l, const CsvTable& t, std::size_t r)
{
    ASSERT_EQ(l.Index, t.Number(r, "i"));
    const std::string at = "layer " + std::to_string(l.Index);
    log.Relative("delta", l.Thickness, t.Number(r, "delta_km"), kLayerTolerance, at);
    log.Relative("r", l.Radius, t.Number(r, "r_bottom_km"), kLayerTolerance, at);
    // The method does not use the radius of the mid-point; it is the Earth's
    // radius plus the mid-point's height.
    log.Relative("r_mid", kEarthRadius + l.Middle, t.Number(r, "r_mid_km"), kLayerTolerance, at);
    log.Relative("h", l.Bottom, t.Number(r, "h_bottom_km"), kLayerTolerance, at);
    log.Relative("h_mid", l.Middle, t.Number(r, "h_mid_km"), kLayerTolerance, at);
    log.Relative("P", l.Pressure, t.Number(r, "P_mid_hPa"), kLayerTolerance, at);
    log.Relative("T", l.Temperature, t.Number(r, "T_mid_K"), kLayerTolerance, at);
    log.Relative("rho", l.WaterVapourDensity, t.Number(r, "rho_mid_gm3"), kLayerTolerance, at);
    log.Relative("p", l.DryPressure, t.Number(r, "p_dry_mid_hPa"), kLayerTolerance, at);
    log.Relative("e", l.VapourPressure, t.Number(r, "e_mid_hPa"), kLayerTolerance, at);
    log.Absolute("n", l.RefractiveIndex, t.Number(r, "n_mid"), kIndexTolerance, at);
    log.Relative("beta", l.Entry, t.Number(r, "beta_rad"), kLayerTolerance, at);
    log.Relative("alpha", l.Exit, t.Number(r, "alpha_rad"), kLayerTolerance, at);
    log.Relative("a", l.Length, t.Number(r, "a_km"), kLengthTolerance, at);
    log.Relative("gamma_o", l.GammaDry + l.GammaOxygen, t.Number(r, "gamma_o_dBkm"), kGammaTolerance, at);
    log.Relative("gamma_w", l.GammaWater, t.Number(r, "gamma_w_dBkm"), kGammaTolerance, at);
    log.Relative("gamma", l.Gamma, t.Number(r, "gamma_dBkm"), kGammaTolerance, at);
}

TEST(Validation, EarthSpacePathFromTheGroundLayerByLayer)
{
    const CsvTable path = Sheet("p676-13_annex1_slant_2.2.1a.csv");
    const CsvTable layers = Sheet("p676-13_annex1_slant_2.2.1a_layers.csv");
    ASSERT_EQ(path.RowCount(), 1u);
    const SlantPathGeometry geometry{
        path.Number(0, "phi1_deg"), path.Number(0, "h1_km"), path.Number(0, "h2_km")};
    const SlantPathResult result
        = SlantPath(EditionOf(path, 0), path.Number(0, "f_GHz"), geometry, AtmosphereOf(path, 0), true);

    ErrorLog log("slant path 2.2.1a");
    log.Relative("A_gas", result.Loss.Total, path.Number(0, "A_gas_dB"), kTotalTolerance, "total");
    log.Relative("bending", result.Bending, path.Number(0, "bending_rad"), kBendingTolerance, "total");
    // The standard layers, 1 to 922, each listed.
    ASSERT_EQ(result.Layers.size(), layers.RowCount());
    EXPECT_EQ(result.Layers.front().Index, path.Number(0, "i_first"));
    EXPECT_EQ(result.Layers.back().Index, path.Number(0, "i_last"));
    for (std::size_t r = 0; r < layers.RowCount(); ++r)
        CheckLayer(log, result.Layers[r], layers, r);
}

TEST(Validation, PathsFromAStationAboveTheGround)
{
    const CsvTable paths = Sheet("p676-13_annex1_slant_2.2.1b.csv");
    ASSERT_EQ(paths.RowCount(), 2u);
    const CsvTable gammas = Sheet("p676-13_annex1_slant_2.2.1b_ex1_layer_gammas.csv");
    const CsvTable layers = Sheet("p676-13_annex1_slant_2.2.1b_ex2_layers.csv");

    ErrorLog log("slant paths 2.2.1b");
    std::vector<SlantPathResult> results;
    for (std::size_t e = 0; e < paths.RowCount(); ++e) {
        ASSERT_EQ(paths.Number(e, "example"), static_cast<double>(e + 1));
        const SlantPathGeometry geometry{
            paths.Number(e, "phi1_deg"), paths.Number(e, "h_lower_km"), paths.Number(e, "h_upper_km")};
        results.push_back(
            SlantPath(EditionOf(paths, e), paths.Number(e, "f_GHz"), geometry, AtmosphereOf(paths, e), true));
        const std::string at = "example " + std::to_string(e + 1);
        log.Relative("A_gas", results[e].Loss.Total, paths.Number(e, "A_gas_dB"), kTotalTolerance, at);
        log.Relative("bending", results[e].Bending, paths.Number(e, "bending_rad"), kBendingTolerance, at);
    }

    // Example 1, 1.3 to 8 km: the workbook lists only each layer's gammas,
    // counted from the lowest layer.
    const std::vector<SlantLayer>& first = results[0].Layers;
    ASSERT_EQ(first.size(), gammas.RowCount());
    for (std::size_t r = 0; r < gammas.RowCount(); ++r) {
        ASSERT_EQ(gammas.Number(r, "layer_from_h_lower"), static_cast<double>(r + 1));
        const SlantLayer& l = first[r];
        const std::string at = "example 1, layer " + std::to_string(r + 1);
        log.Relative(
            "gamma_o", l.GammaDry + l.GammaOxygen, gammas.Number(r, "gamma_o_dBkm"), kGammaTolerance, at);
        log.Relative("gamma_w", l.GammaWater, gammas.Number(r, "gamma_w_dBkm"), kGammaTolerance, at);
        log.Relative("gamma", l.Gamma, gammas.Number(r, "gamma_dBkm"), kGammaTolerance, at);
    }

    // Example 2, 1.3 to 100 km: the standard layers i_lower to i_upper - 1
    // that contain the path (eqs 16a, b), rescaled by m (16c, d), every layer
    // listed in full.
    const std::vector<SlantLayer>& second = results[1].Layers;
    ASSERT_EQ(second.size(), layers.RowCount());
    EXPECT_EQ(second.front().Index, paths.Number(1, "i_lower"));
    EXPECT_EQ(second.back().Index + 1, paths.Number(1, "i_upper"));
    const SlantLayer& lowest = second.front();
    // delta_i = m exp((i - 1) / 100).
    const double m = lowest.Thickness / std::exp((lowest.Index - 1) / 100.0);
    log.Relative("m", m, paths.Number(1, "m"), kLayerTolerance, "example 2");
    for (std::size_t r = 0; r < layers.RowCount(); ++r)
        CheckLayer(log, second[r], layers, r);
}

} // namespace
