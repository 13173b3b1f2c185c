#pragma once

namespace qv {

// The forms name "MS Sans Serif"; pin one metric-compatible substitute so
// the look and every text measurement do not depend on what else is
// installed. Safe to call more than once; needs a QGuiApplication.
void installFontSubstitutions();

} // namespace qv
