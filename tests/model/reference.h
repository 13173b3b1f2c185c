#pragma once
// A plain transcription of the line-by-line formulas with std::pow, written
// independently of the model's fast paths, for comparing whole spectra. The
// line frequency of any water-vapour row can be overridden.

#include <cmath>

#include "model/p676.h"

namespace reference {

struct Losses {
  double Dry, Oxygen, Water, Total;
};

inline double WaterLine(const SpectralLine& l, double f0, double f, double p,
                        double e, double theta) {
  const double s = l.C1 * 1e-1 * e * std::pow(theta, 3.5) * std::exp(l.C2 * (1 - theta));
  const double w0 = l.C3 * 1e-4 * (p * std::pow(theta, l.C4) + l.C5 * e * std::pow(theta, l.C6));
  const double w = 0.535 * w0 + std::sqrt(0.217 * w0 * w0 + 2.1316e-12 * f0 * f0 / theta);
  const double shape = (f / f0) * (w / ((f0 - f) * (f0 - f) + w * w) +
                                   w / ((f0 + f) * (f0 + f) + w * w));
  return s * shape;
}

inline Losses Compute(double f, double P, double t, double rho,
                      int WaterRow = -1, double WaterRowF0 = 0) {
  const double T = t + 273.15;
  const double e = rho * T / 216.7;
  const double p = P - e;
  const double theta = 300 / T;
  const double d = 5.6e-4 * (p + e) * std::pow(theta, 0.8);
  const double nd = f * p * theta * theta *
                    (6.14e-5 / (d * (1 + f * f / (d * d))) +
                     1.4e-12 * p * std::pow(theta, 1.5) / (1 + 1.9e-5 * std::pow(f, 1.5)));
  double so = 0;
  for (const SpectralLine& l : OxygenLines) {
    const double s = l.C1 * 1e-7 * p * std::pow(theta, 3) * std::exp(l.C2 * (1 - theta));
    double w = l.C3 * 1e-4 * (p * std::pow(theta, 0.8 - l.C4) + 1.1 * e * theta);
    w = std::sqrt(w * w + 2.25e-6);
    const double delta = (l.C5 + l.C6 * theta) * 1e-4 * (p + e) * std::pow(theta, 0.8);
    const double f0 = l.F0;
    so += s * (f / f0) * ((w - delta * (f0 - f)) / ((f0 - f) * (f0 - f) + w * w) +
                          (w - delta * (f0 + f)) / ((f0 + f) * (f0 + f) + w * w));
  }
  double sw = 0;
  for (int i = 0; i < 35; ++i) {
    const SpectralLine& l = WaterVapourLines[i];
    sw += WaterLine(l, i == WaterRow ? WaterRowF0 : l.F0, f, p, e, theta);
  }
  const double k = 0.182 * f;
  return {k * nd, k * so, k * sw, k * (nd + so + sw)};
}

}  // namespace reference
