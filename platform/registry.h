#pragma once
// The component registry: what each control unit's Register() puts on a
// palette page. The Qt Designer plugin shows exactly what is registered.

#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace qv {

struct ComponentInfo {
    QString className;   // e.g. "TNumEdit"
    QString page;        // palette page, e.g. "Custom"
    QString includeFile; // header a generated form includes, e.g. "controls/numedit/numedit.h"
    std::function<QWidget*(QWidget* parent)> create;
};

// Adds (or replaces, by class name) one component.
void registerComponent(ComponentInfo info);

const std::vector<ComponentInfo>& registeredComponents();

// The entry for a class name, or nullptr.
const ComponentInfo* findComponent(const QString& className);

} // namespace qv
