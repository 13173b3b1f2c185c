#include "model/fpfault.h"

const char* FaultMessage(FloatingPointFault Fault) noexcept
{
    switch (Fault) {
    case FloatingPointFault::DivisionByZero: return "Floating point division by zero";
    case FloatingPointFault::InvalidOperation: return "Invalid floating point operation";
    case FloatingPointFault::Overflow: return "Floating point overflow";
    case FloatingPointFault::None: break;
    }
    return "";
}

FloatingPointError::FloatingPointError(FloatingPointFault Fault)
    : std::runtime_error(FaultMessage(Fault)), FFault(Fault)
{}
