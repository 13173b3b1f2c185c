/*
 * Walks the resource folder with its subfolders and lets QIcon pick among the PNGs by size.
 */
#include "programicon.h"

#include <QDirIterator>

namespace qv {

QIcon programIcon(const QString& name)
{
    QIcon icon;
    QDirIterator it(QStringLiteral(":/icons/") + name, {QStringLiteral("*.png")}, QDir::Files,
        QDirIterator::Subdirectories);
    while (it.hasNext())
        icon.addFile(it.next());
    return icon;
}

} // namespace qv
