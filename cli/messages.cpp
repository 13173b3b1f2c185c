/*
 * Joins a name or file with the reason, leaving the prefix and line end to the code that prints
 * the message.
 */
#include "cli/messages.h"

#include <cstring>

namespace qvcli {

std::string EmptyValueMessage(std::string_view name)
{
    return std::string(name) + ": the value is empty";
}

std::string NotANumberMessage(std::string_view name, std::string_view shown)
{
    return std::string(name) + ": " + std::string(shown) + " is not a number";
}

std::string CannotReadMessage(std::string_view file, int error)
{
    return "cannot read " + std::string(file) + ": " + std::strerror(error);
}

} // namespace qvcli
