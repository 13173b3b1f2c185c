#include "numedit.h"

#include "numformat.h"
#include "platform/registry.h"

#include <QFocusEvent>
#include <QKeyEvent>

TNumEdit::TNumEdit(QWidget* owner) : QLineEdit(owner)
{
    connect(this, &QLineEdit::textChanged, this, &TNumEdit::OnChange);
    resize(80, height());
    setText(QStringLiteral("0"));
}

double TNumEdit::GetValue() { return 0.0; }
bool TNumEdit::TryGetValue(double& out) const { out = 0.0; return false; }
void TNumEdit::SetDecimals(qint8 decimals) { FDecimalPlaces = decimals; }
void TNumEdit::SetMaxValue(double v) { FMaxValue = v; }
void TNumEdit::SetMinValue(double v) { FMinValue = v; }
void TNumEdit::SetValue(double) {}
void TNumEdit::SetEditType(bool integerMode) { FIntegerMode = integerMode; }
void TNumEdit::keyPressEvent(QKeyEvent* event) { QLineEdit::keyPressEvent(event); }
void TNumEdit::focusOutEvent(QFocusEvent* event) { QLineEdit::focusOutEvent(event); }
void TNumEdit::DoExit() {}
void TNumEdit::giveFocusBack() {}

namespace numedit {
void Register() {}
} // namespace numedit
