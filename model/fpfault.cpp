/*
 * Maps a fault to its message and builds the exception carrying both.
 */
#include "model/fpfault.h"

#include "text/messages.h"

const char* FaultMessage(FloatingPointFault Fault) noexcept
{
    switch (Fault) {
    case FloatingPointFault::DivisionByZero: return qv::text::kDivisionByZero;
    case FloatingPointFault::InvalidOperation: return qv::text::kInvalidOperation;
    case FloatingPointFault::Overflow: return qv::text::kOverflow;
    // None shares the empty text with values outside the enumerators.
    case FloatingPointFault::None: break;
    }
    return "";
}

// The base class keeps its own copy of the message.
FloatingPointError::FloatingPointError(FloatingPointFault Fault)
    : std::runtime_error(FaultMessage(Fault)), FFault(Fault)
{}
