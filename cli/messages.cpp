/*
 * Builds the wording that the command line's messages share: the value messages put name, shown
 * value and problem in a fixed order, and the file messages end with the system's text for an
 * errno value.
 */
#include "cli/messages.h"

#include <cstring>

namespace qvcli {

std::string ValueMessage(std::string_view name, std::string_view shown, std::string_view problem)
{
    std::string s(name);
    s.append(": ").append(shown).append(": ").append(problem);
    return s;
}

std::string EmptyValueMessage(std::string_view name)
{
    return std::string(name) + ": the value is empty";
}

std::string NotANumberMessage(std::string_view name, std::string_view shown)
{
    return ValueMessage(name, shown, "not a number");
}

std::string NotFiniteMessage(std::string_view name, std::string_view shown)
{
    return ValueMessage(name, shown, "not a finite number");
}

std::string ChoiceList(std::initializer_list<std::string_view> choices)
{
    std::string list;
    std::size_t k = 0;
    for (const std::string_view choice : choices) {
        // With three choices, k = 1 puts ", " before the second, and k = 2, where k + 1 equals the
        // size, puts " or " before the third.
        if (k > 0)
            list += k + 1 == choices.size() ? " or " : ", ";
        list.append(choice);
        ++k;
    }
    return list;
}

std::string CannotReadMessage(std::string_view file, int error)
{
    return "cannot read " + std::string(file) + ": " + std::strerror(error);
}

std::string CannotWriteMessage(std::string_view file, int error)
{
    return "cannot write " + std::string(file) + ": " + std::strerror(error);
}

} // namespace qvcli
