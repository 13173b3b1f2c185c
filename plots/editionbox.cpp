/*
 * Fills a combo box with the editions and keeps each one's enum number as item data, so choices
 * are read and set by edition, not by row.
 */
#include "plots/editionbox.h"

namespace plots {

EditionBox::EditionBox(Edition initial, QWidget* parent) : QComboBox(parent)
{
    for (Edition e : {Edition::P676_9, Edition::P676_10, Edition::P676_13})
        addItem(QString::fromLatin1(EditionName(e)), static_cast<int>(e));
    SetCurrent(initial);
}

Edition EditionBox::Current() const
{
    return static_cast<Edition>(currentData().toInt());
}

void EditionBox::SetCurrent(Edition which)
{
    setCurrentIndex(findData(static_cast<int>(which)));
}

} // namespace plots
