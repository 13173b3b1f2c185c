#include "locale.h"

#include <QLocale>

namespace qv {

namespace {
std::optional<char>& overrideSlot()
{
    static std::optional<char> s;
    return s;
}
} // namespace

char decimalSeparator()
{
    if (overrideSlot())
        return *overrideSlot();
    const QString sep = QLocale::system().decimalPoint();
    // A multi-character or non-ASCII separator cannot be typed through the
    // single-character key filter; fall back to '.' rather than guess.
    if (sep.size() == 1 && sep.at(0).unicode() < 128)
        return static_cast<char>(sep.at(0).unicode());
    return '.';
}

ScopedDecimalSeparator::ScopedDecimalSeparator(char sep) : previous_(overrideSlot())
{
    overrideSlot() = sep;
}

ScopedDecimalSeparator::~ScopedDecimalSeparator()
{
    overrideSlot() = previous_;
}

} // namespace qv
