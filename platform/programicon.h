#pragma once
// A program's window icon, from the PNGs of its icon theme drawing that the
// program carries as resources (quorvane_add_program_icon in CMake). PNGs
// only, so no SVG icon engine has to be installed for a window to have one.

#include <QIcon>
#include <QString>

namespace qv {

// Every size under ":/icons/<name>/"; a null icon when the program carries
// none of that name.
QIcon programIcon(const QString& name);

} // namespace qv
