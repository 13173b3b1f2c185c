#pragma once
// Floating-point faults of the attenuation model, reported as exceptions
// rather than as infinities or not-a-number results.

#include <stdexcept>

enum class FloatingPointFault : unsigned char {
    None = 0,
    DivisionByZero,
    InvalidOperation,
    Overflow,
};

// The message the platform shows for a fault: "Floating point division by
// zero", "Invalid floating point operation" or "Floating point overflow";
// an empty text for None.
const char* FaultMessage(FloatingPointFault Fault) noexcept;

class FloatingPointError : public std::runtime_error {
public:
    explicit FloatingPointError(FloatingPointFault Fault);
    FloatingPointFault Fault() const noexcept { return FFault; }

private:
    FloatingPointFault FFault;
};
