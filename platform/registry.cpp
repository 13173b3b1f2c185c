/*
 * Keeps the components in one function-local static vector, built on first use so registration can
 * run during static initialisation. Replacing an entry keeps its position.
 */
#include "registry.h"

#include <algorithm>

namespace qv {

namespace {
std::vector<ComponentInfo>& table()
{
    static std::vector<ComponentInfo> t;
    return t;
}
} // namespace

void registerComponent(ComponentInfo info)
{
    auto& t = table();
    auto it = std::find_if(
        t.begin(), t.end(), [&](const ComponentInfo& c) { return c.className == info.className; });
    if (it != t.end())
        *it = std::move(info);
    else
        t.push_back(std::move(info));
}

const std::vector<ComponentInfo>& registeredComponents()
{
    return table();
}

const ComponentInfo* findComponent(const QString& className)
{
    // The result points into the vector; a later registration that appends may invalidate it.
    for (const auto& c : table())
        if (c.className == className)
            return &c;
    return nullptr;
}

} // namespace qv
