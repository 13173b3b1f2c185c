#pragma once
// The Part 1 coefficients of P.676-13 Annex 2 (oxygen equivalent height),
// compiled in from data/p676/oxygen_height_coefficients.csv (model/
// CMakeLists.txt writes the rows as the file writes the numbers).

namespace p676detail {

struct Annex2Part1Row {
    double F, A, B, C, D; // GHz, km, km/K, km/hPa, km per g/m3
};

inline constexpr int kAnnex2Part1Rows = 700;
extern const Annex2Part1Row kAnnex2Part1[kAnnex2Part1Rows];

} // namespace p676detail
