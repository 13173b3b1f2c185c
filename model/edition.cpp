/*
 * Stateless switches map editions to names and numbers to editions.
 */
#include "model/edition.h"

const char* EditionName(Edition Which) noexcept
{
    switch (Which) {
    case Edition::P676_9: return "P.676-9";
    case Edition::P676_10: return "P.676-10";
    case Edition::P676_13: return "P.676-13";
    }
    // Reached only by a value outside the enumerators.
    return "";
}

std::optional<Edition> EditionFromNumber(int Number) noexcept
{
    switch (Number) {
    case 9: return Edition::P676_9;
    case 10: return Edition::P676_10;
    // Number 11 is thus later named "P.676-13".
    case 11:
    case 12:
    case 13: return Edition::P676_13;
    default: return std::nullopt;
    }
}
