#pragma once
// The user's decimal separator, read from the system locale when it is
// needed (a key press uses the one in effect at that moment). Tests pin it.

#include <optional>

namespace qv {

// '.' or ',' (or whatever single character the system locale uses).
char decimalSeparator();

// Forces the separator for its lifetime (tests), then restores what was in
// effect before.
class ScopedDecimalSeparator {
public:
    explicit ScopedDecimalSeparator(char sep);
    ~ScopedDecimalSeparator();
    ScopedDecimalSeparator(const ScopedDecimalSeparator&) = delete;
    ScopedDecimalSeparator& operator=(const ScopedDecimalSeparator&) = delete;

private:
    std::optional<char> previous_;
};

} // namespace qv
