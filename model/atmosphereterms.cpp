// The terms of one atmosphere: one batch of vector exponentials serves every
// strength and every power of theta, with one logarithm of theta for all the
// powers.

#include "model/atmosphereterms.h"

#include <cmath>
#include <cstddef>

#include "model/vexp.h"
#include "model/multiversion.h"

namespace p676detail {
namespace {

// Slots of the exponential batch of one atmosphere: the strength
// exponentials a2 (1 - theta) and b2 (1 - theta), then the powers of theta.
constexpr int kOxStrengthExp = 0;
constexpr int kWvStrengthExp = kOxStrengthExp + kOxygenCount;
constexpr int kThetaPowers = kWvStrengthExp + kWaterCount;
constexpr int kBatchMax = (kThetaPowers + kThetaExponentMax + 7) / 8 * 8;

void ContinuumFromTheta(double p, double e, double Theta, double Theta08, double Theta15, ContinuumTerms& c)
{
    c.P = p;
    c.D = 5.6e-4 * (p + e) * Theta08;
    c.DSquared = c.D * c.D;
    c.PressureTerm = 1.4e-12 * p * Theta15;
    c.ThetaSquared = Theta * Theta;
}

} // namespace

void ComputeContinuumTerms(double p, double e, double t, ContinuumTerms& c)
{
    const double theta = 300.0 / (t + 273.15);
    const double logTheta = LogTheta(theta);
    alignas(64) double x[8] = {0.8 * logTheta, 1.5 * logTheta, 0, 0, 0, 0, 0, 0};
    alignas(64) double y[8];
    // The same vector exponential as the full model, so that the continuum
    // called alone equals the one inside GaseousAttenuation bit for bit.
    VectorExp(x, y, 8);
    ContinuumFromTheta(p, e, theta, y[0], y[1], c);
}

// The per-line loops below run across the lines, so they are built for
// several instruction sets and one is picked at run time; the operations
// are the same in every build (no contraction), so are the results.
P676_PER_INSTRUCTION_SET void ComputeAtmosphereTerms(
    const LineColumns& lc, double Pressure, double Temperature, double WaterVapourDensity, AtmosphereTerms& a)
{
    a.Lines = &lc;
    const double T = Temperature + 273.15;
    const double e = WaterVapourDensity * T / 216.7;
    const double p = Pressure - e;
    const double theta = 300.0 / T;
    const double logTheta = LogTheta(theta);
    const double u = 1.0 - theta;

    alignas(64) double x[kBatchMax];
    alignas(64) double y[kBatchMax];
    for (int i = 0; i < kOxygenCount; ++i)
        x[kOxStrengthExp + i] = lc.OxC2[i] * u;
    for (int i = 0; i < kWaterCount; ++i)
        x[kWvStrengthExp + i] = lc.WvC2[i] * u;
    const int used = kThetaPowers + lc.ThetaExponentCount;
    const int batch = (used + 7) / 8 * 8;
    for (int k = 0; k < lc.ThetaExponentCount; ++k)
        x[kThetaPowers + k] = lc.ThetaExponents[k] * logTheta;
    for (int i = used; i < batch; ++i)
        x[i] = 0.0;
    VectorExp(x, y, static_cast<std::size_t>(batch));
    const double* powers = y + kThetaPowers;

    const double theta08 = powers[kTheta08];
    ContinuumFromTheta(p, e, theta, theta08, powers[kTheta15], a.Continuum);

    const double theta3 = theta * theta * theta;
    const double pe = p + e;
    for (int i = 0; i < kOxygenCount; ++i) {
        const double s = lc.OxC1[i] * 1e-7 * p * theta3 * y[kOxStrengthExp + i];
        const double w0 = lc.OxC3[i] * 1e-4 * (p * powers[lc.OxWidthPow[i]] + 1.1 * e * theta);
        const double w = std::sqrt(w0 * w0 + 2.25e-6); // Zeeman splitting
        const double delta = (lc.OxC5[i] + lc.OxC6[i] * theta) * 1e-4 * pe * theta08;
        const double u = 1.0 / w;
        a.OxStrength[i] = s;
        a.OxInvWidth[i] = u;
        a.OxScale[i] = 2.0 * s * u * lc.OxInvF0[i];
        a.OxInvWidthSquared[i] = u * u;
        a.OxInterference[i] = delta * lc.OxF0[i] * u;
    }
    const double theta35 = powers[kTheta35];
    for (int i = 0; i < kWaterCount; ++i) {
        const double s = lc.WvC1[i] * 1e-1 * e * theta35 * y[kWvStrengthExp + i];
        const double w0 = lc.WvC3[i] * 1e-4
            * (p * powers[lc.WvPressurePow[i]] + lc.WvC5[i] * e * powers[lc.WvVapourPow[i]]);
        // Doppler broadening, from the width before widening.
        const double w
            = 0.535 * w0 + std::sqrt(0.217 * (w0 * w0) + 2.1316e-12 * (lc.WvF0[i] * lc.WvF0[i]) / theta);
        const double u = 1.0 / w;
        a.WvStrength[i] = s;
        a.WvInvWidth[i] = u;
        a.WvScale[i] = 2.0 * s * u * lc.WvInvF0[i];
        a.WvInvWidthSquared[i] = u * u;
    }
}

} // namespace p676detail
