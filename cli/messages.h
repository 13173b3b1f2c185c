#pragma once
// The message texts the command line writes from more than one place, each
// built in one function. docs/errors.md lists every message.

#include <string>
#include <string_view>

namespace qvcli {

// Before every line the tool writes to standard error.
inline constexpr const char* kMessagePrefix = "quorvane-cli: ";

// "NAME: the value is empty".
std::string EmptyValueMessage(std::string_view name);

// "NAME: SHOWN is not a number", SHOWN the value as Echo writes it.
std::string NotANumberMessage(std::string_view name, std::string_view shown);

// "cannot read FILE: REASON", REASON the system's text for the error number.
std::string CannotReadMessage(std::string_view file, int error);

} // namespace qvcli
