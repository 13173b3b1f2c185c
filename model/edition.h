#pragma once
// Editions of the line-by-line model. The formulas are the same in every
// edition from P.676-9 to P.676-13; the editions differ in their two line
// tables only, so three choices cover them all: P.676-9, P.676-10 (new
// oxygen table) and P.676-13 (new water-vapour table as well; P.676-11 and
// P.676-12 hold the same tables and give the same results to the bit). An
// edition is a value the caller passes; nothing in the model remembers one.

#include <optional>

enum class Edition { P676_9, P676_10, P676_13 };

// "P.676-9", "P.676-10" or "P.676-13".
const char* EditionName(Edition Which) noexcept;

// The edition that an edition number names: 9 and 10 themselves, 11, 12 and
// 13 the tables they share (P676_13); any other number names none.
std::optional<Edition> EditionFromNumber(int Number) noexcept;
