#pragma once
// The message texts the command line writes from more than one place, each
// built in one function. docs/errors.md lists every message.
//
// A message about a value reads "NAME: VALUE: what is wrong (allowed: ...)",
// NAME the option or column, VALUE the value as given (texts quoted by
// Echo, numbers in their shortest form); a list of choices reads
// "a, b or c".

#include <initializer_list>
#include <string>
#include <string_view>

namespace qvcli {

// Before every line the tool writes to standard error.
inline constexpr const char* kMessagePrefix = "quorvane-cli: ";
// Before a warning, after the prefix: the run goes on and its status is
// not changed.
inline constexpr const char* kWarningPrefix = "warning: ";

// "NAME: SHOWN: PROBLEM".
std::string ValueMessage(std::string_view name, std::string_view shown, std::string_view problem);

// "NAME: the value is empty".
std::string EmptyValueMessage(std::string_view name);

// "NAME: SHOWN: not a number", SHOWN the value as Echo writes it.
std::string NotANumberMessage(std::string_view name, std::string_view shown);

// "NAME: SHOWN: not a finite number" (nan, inf, 1e999).
std::string NotFiniteMessage(std::string_view name, std::string_view shown);

// "a", "a or b", "a, b or c".
std::string ChoiceList(std::initializer_list<std::string_view> choices);

// "cannot read FILE: REASON", REASON the system's text for the error number.
std::string CannotReadMessage(std::string_view file, int error);

// "cannot write FILE: REASON".
std::string CannotWriteMessage(std::string_view file, int error);

} // namespace qvcli
