#pragma once
// A chooser of the line tables' edition, listing every edition by its name.

#include "model/edition.h"

#include <QComboBox>

namespace plots {

class EditionBox : public QComboBox {
    Q_OBJECT
public:
    explicit EditionBox(Edition initial, QWidget* parent = nullptr);
    Edition Current() const;
    void SetCurrent(Edition which);
};

} // namespace plots
