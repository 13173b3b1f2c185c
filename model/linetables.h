#pragma once
// The line tables of each edition, column by column, as the loops over the
// lines read them.

#include "model/edition.h"
#include "model/p676.h"

namespace p676detail {

inline constexpr int kOxygenCount = 44;
inline constexpr int kWaterCount = 35;
inline constexpr int kThetaExponentMax = 3 + kOxygenCount + 2 * kWaterCount;

// The line tables of one edition column by column, for loops that run over
// the lines. Built once per edition, at compile time, and never changed.
// Every member but Rows has a default, so that the columns can be built from
// {Tables} at compile time.
struct LineColumns {
    EditionTables Rows; // the tables these columns were taken from
    double OxF0[kOxygenCount]{}, OxC1[kOxygenCount]{}, OxC2[kOxygenCount]{}, OxC3[kOxygenCount]{},
        OxC4[kOxygenCount]{}, OxC5[kOxygenCount]{}, OxC6[kOxygenCount]{};
    double WvF0[kWaterCount]{}, WvC1[kWaterCount]{}, WvC2[kWaterCount]{}, WvC3[kWaterCount]{},
        WvC4[kWaterCount]{}, WvC5[kWaterCount]{}, WvC6[kWaterCount]{};
    // 1 / f0 of every line, and whether an oxygen line has an interference
    // term at all (a5 or a6 not 0).
    double OxInvF0[kOxygenCount]{}, WvInvF0[kWaterCount]{};
    bool OxInterferes[kOxygenCount]{};
    // The distinct exponents of theta the model needs (0.8, 3.5 and 1.5,
    // then every distinct 0.8 - a4, b4 and b6), and where each line finds
    // its power of theta among them: one exponential per exponent.
    double ThetaExponents[kThetaExponentMax]{};
    int ThetaExponentCount = 0;
    int OxWidthPow[kOxygenCount]{};
    int WvPressurePow[kWaterCount]{};
    int WvVapourPow[kWaterCount]{};
};
inline constexpr int kTheta08 = 0; // positions among ThetaExponents
inline constexpr int kTheta35 = 1;
inline constexpr int kTheta15 = 2;

// The columns of an edition; throws std::invalid_argument for a value that
// is not one of the enumerators.
const LineColumns& Columns(Edition Which);

} // namespace p676detail
