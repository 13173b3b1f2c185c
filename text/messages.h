#pragma once
// Message texts that more than one layer raises, each in one place. The
// floating-point faults are worded as the platform words them: the model
// raises all three, and the numeric edit field raises the overflow when a
// typed number does not fit a double. No Qt.

namespace qv::text {

inline constexpr const char* kDivisionByZero = "Floating point division by zero";
inline constexpr const char* kInvalidOperation = "Invalid floating point operation";
inline constexpr const char* kOverflow = "Floating point overflow";

} // namespace qv::text
