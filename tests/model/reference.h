#pragma once
// A plain transcription of the line-by-line formulas with std::pow, written
// independently of the model's fast paths, for comparing whole spectra. The
// line frequency of any water-vapour row can be overridden. The tables of
// the newer editions are read from their CSV files (tests/model/data), not
// taken from the model, so that a slip in the model's copy shows.

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/p676.h"

namespace reference {

struct Losses {
    double Dry, Oxygen, Water, Total;
};

struct Tables {
    std::vector<SpectralLine> Oxygen, Water;
};

// The rows of a line-table CSV file: one header line, then f0 and six
// coefficients per line.
inline std::vector<SpectralLine> ReadTable(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    std::string line;
    std::getline(in, line); // header
    std::vector<SpectralLine> rows;
    while (std::getline(in, line)) {
        std::istringstream cells(line);
        double v[7];
        for (double& x : v) {
            std::string cell;
            if (!std::getline(cells, cell, ','))
                throw std::runtime_error("short row in " + path);
            x = std::stod(cell);
        }
        rows.push_back({v[0], v[1], v[2], v[3], v[4], v[5], v[6]});
    }
    return rows;
}

inline std::string DataFile(const char* name)
{
    return std::string(QUORVANE_MODEL_TEST_DATA) + "/" + name;
}

// The tables of each edition: P.676-9's as the model holds them (they are
// checked against their printed values elsewhere), the newer ones from CSV.
inline Tables TablesP676_9()
{
    return {{std::begin(OxygenLines), std::end(OxygenLines)},
        {std::begin(WaterVapourLines), std::end(WaterVapourLines)}};
}
inline Tables TablesP676_10()
{
    return {ReadTable(DataFile("oxygen_p676-10.csv")),
        {std::begin(WaterVapourLines), std::end(WaterVapourLines)}};
}
inline Tables TablesP676_13()
{
    return {ReadTable(DataFile("oxygen_p676-10.csv")), ReadTable(DataFile("water_vapour_p676-11.csv"))};
}

inline double WaterLine(const SpectralLine& l, double f0, double f, double p, double e, double theta)
{
    const double s = l.C1 * 1e-1 * e * std::pow(theta, 3.5) * std::exp(l.C2 * (1 - theta));
    const double w0 = l.C3 * 1e-4 * (p * std::pow(theta, l.C4) + l.C5 * e * std::pow(theta, l.C6));
    const double w = 0.535 * w0 + std::sqrt(0.217 * w0 * w0 + 2.1316e-12 * f0 * f0 / theta);
    const double shape = (f / f0) * (w / ((f0 - f) * (f0 - f) + w * w) + w / ((f0 + f) * (f0 + f) + w * w));
    return s * shape;
}

// P is the total pressure; the formulas use the dry-air pressure p = P - e.
inline Losses Compute(
    const Tables& tables, double f, double P, double t, double rho, int WaterRow = -1, double WaterRowF0 = 0)
{
    const double T = t + 273.15;
    const double e = rho * T / 216.7;
    const double p = P - e;
    const double theta = 300 / T;
    const double d = 5.6e-4 * (p + e) * std::pow(theta, 0.8);
    const double nd = f * p * theta * theta
        * (6.14e-5 / (d * (1 + f * f / (d * d)))
            + 1.4e-12 * p * std::pow(theta, 1.5) / (1 + 1.9e-5 * std::pow(f, 1.5)));
    double so = 0;
    for (const SpectralLine& l : tables.Oxygen) {
        const double s = l.C1 * 1e-7 * p * std::pow(theta, 3) * std::exp(l.C2 * (1 - theta));
        double w = l.C3 * 1e-4 * (p * std::pow(theta, 0.8 - l.C4) + 1.1 * e * theta);
        w = std::sqrt(w * w + 2.25e-6);
        const double delta = (l.C5 + l.C6 * theta) * 1e-4 * (p + e) * std::pow(theta, 0.8);
        const double f0 = l.F0;
        so += s * (f / f0)
            * ((w - delta * (f0 - f)) / ((f0 - f) * (f0 - f) + w * w)
                + (w - delta * (f0 + f)) / ((f0 + f) * (f0 + f) + w * w));
    }
    double sw = 0;
    for (std::size_t i = 0; i < tables.Water.size(); ++i) {
        const SpectralLine& l = tables.Water[i];
        sw += WaterLine(l, static_cast<int>(i) == WaterRow ? WaterRowF0 : l.F0, f, p, e, theta);
    }
    const double k = 0.182 * f;
    return {k * nd, k * so, k * sw, k * (nd + so + sw)};
}

// With the P.676-9 tables.
inline Losses Compute(double f, double P, double t, double rho, int WaterRow = -1, double WaterRowF0 = 0)
{
    static const Tables tables = TablesP676_9();
    return Compute(tables, f, P, t, rho, WaterRow, WaterRowF0);
}

// The phase dispersion (deg/km) as the formulas print it: the two quotients
// of each line shape taken one by one. Magnitude is the sum of the sizes of
// all those quotients' contributions, the scale of the rounding errors of a
// sum that cancels at low frequencies.
struct Dispersion {
    double Dry, Oxygen, Water, Total, Magnitude;
};

inline Dispersion ComputeDispersion(const Tables& tables, double f, double P, double t, double rho)
{
    const double T = t + 273.15;
    const double e = rho * T / 216.7;
    const double p = P - e;
    const double theta = 300 / T;
    const double d = 5.6e-4 * (p + e) * std::pow(theta, 0.8);
    const double nd = -6.14e-5 * p * theta * theta * f * f / (f * f + d * d);
    double size = std::fabs(nd);
    double so = 0;
    for (const SpectralLine& l : tables.Oxygen) {
        const double s = l.C1 * 1e-7 * p * std::pow(theta, 3) * std::exp(l.C2 * (1 - theta));
        double w = l.C3 * 1e-4 * (p * std::pow(theta, 0.8 - l.C4) + 1.1 * e * theta);
        w = std::sqrt(w * w + 2.25e-6);
        const double delta = (l.C5 + l.C6 * theta) * 1e-4 * (p + e) * std::pow(theta, 0.8);
        const double f0 = l.F0;
        const double below = s * (f / f0) * ((f0 - f) + delta * w) / ((f0 - f) * (f0 - f) + w * w);
        const double above = s * (f / f0) * ((f0 + f) + delta * w) / ((f0 + f) * (f0 + f) + w * w);
        so += below - above;
        size += std::fabs(below) + std::fabs(above);
    }
    double sw = 0;
    for (const SpectralLine& l : tables.Water) {
        const double s = l.C1 * 1e-1 * e * std::pow(theta, 3.5) * std::exp(l.C2 * (1 - theta));
        const double w0 = l.C3 * 1e-4 * (p * std::pow(theta, l.C4) + l.C5 * e * std::pow(theta, l.C6));
        const double f0 = l.F0;
        const double w = 0.535 * w0 + std::sqrt(0.217 * w0 * w0 + 2.1316e-12 * f0 * f0 / theta);
        const double below = s * (f / f0) * (f0 - f) / ((f0 - f) * (f0 - f) + w * w);
        const double above = s * (f / f0) * (f0 + f) / ((f0 + f) * (f0 + f) + w * w);
        sw += below - above;
        size += std::fabs(below) + std::fabs(above);
    }
    const double k = -1.2008 * f;
    return {k * nd, k * so, k * sw, k * (nd + so + sw), std::fabs(k) * size};
}

} // namespace reference
