/*
 * Gives Qt two fallback families, tried in order, when MS Sans Serif is missing.
 */
#include "fonts.h"

#include <QFont>
#include <QStringList>

namespace qv {

void installFontSubstitutions()
{
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
        QStringList{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
}

} // namespace qv
