#include "numedit.h"

#include "numformat.h"
#include "platform/focus.h"
#include "platform/locale.h"
#include "platform/messagebox.h"
#include "platform/registry.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>

#include <algorithm>
#include <utility>

namespace {

// Set while a field is reporting invalid input and taking the focus back.
// The focus changes this causes (the box's own window taking the focus, the
// field pulling it back from the field the user went to) are not the user
// leaving a field, so no field runs its exit check meanwhile: one bad exit
// shows exactly one box, and two bad fields cannot pull the focus to and fro.
int reportingDepth = 0;

class ReportingScope {
public:
    ReportingScope() { ++reportingDepth; }
    ~ReportingScope() { --reportingDepth; }
    ReportingScope(const ReportingScope&) = delete;
    ReportingScope& operator=(const ReportingScope&) = delete;
};

// The texts of the field's error boxes.
constexpr const char* kErrorTitle = "Error";
constexpr const char* kNotANumber = "'%1' is not a valid numeric input.";
constexpr const char* kOutOfRange = "Value must be between %1 and %2";

QString errorTitle()
{
    return QString::fromLatin1(kErrorTitle);
}

} // namespace

TNumEdit::TNumEdit(QWidget* owner) : QLineEdit(owner)
{
    // The line edit reports a user's edit (textEdited) just before the change
    // itself (textChanged); the flag marks that one change notification only,
    // so a handler that writes Value meanwhile sees its own change as a
    // program's.
    connect(this, &QLineEdit::textEdited, this, [this] { FEditPending = true; });
    connect(this, &QLineEdit::textChanged, this, [this] {
        const bool edited = std::exchange(FEditPending, false);
        const bool outer = std::exchange(FUserEditing, edited);
        emit OnChange();
        FUserEditing = outer;
    });
    // Decimals, Max, Min and IntegerEdit start from their defaults in the
    // class; the field is 80 pixels wide and shows 0.
    resize(80, sizeHint().height());
    SetValue(0);
    const QString general
        = QString::fromStdString(Numedit::FormatGeneral15(GetValue(), qv::decimalSeparator()));
    if (text() != general)
        setText(general);
}

bool TNumEdit::TryGetValue(double& out) const
{
    const auto parsed = Numedit::ParseNumber(text().toStdString(), qv::decimalSeparator());
    if (!parsed)
        return false;
    out = Numedit::StoreAsDouble(*parsed);
    return true;
}

double TNumEdit::GetValue()
{
    double v = 0.0;
    if (TryGetValue(v))
        return v;
    ReportingScope reporting;
    qv::showMessageBox(this, errorTitle(), QString::fromLatin1(kNotANumber).arg(text()));
    selectAll();
    giveFocusBack();
    // The value of a text that is not a number.
    return 0.0;
}

void TNumEdit::SetDecimals(qint8 decimals)
{
    FDecimalPlaces = std::clamp<qint8>(decimals, 0, 15);
}

void TNumEdit::SetDecimals(int decimals)
{
    SetDecimals(static_cast<qint8>(std::clamp(decimals, 0, 15)));
}

void TNumEdit::SetMaxValue(double v)
{
    FMaxValue = v;
}

void TNumEdit::SetMinValue(double v)
{
    FMinValue = v;
}

void TNumEdit::SetEditType(bool integerMode)
{
    FIntegerMode = integerMode;
}

void TNumEdit::SetValue(double v)
{
    const char sep = qv::decimalSeparator();
    const QString formatted = QString::fromStdString(Numedit::FormatValue(v, FDecimalPlaces, sep));
    if (text() != formatted)
        setText(formatted);
    if (FIntegerMode && !Numedit::UsesScientific(v)) {
        const QString whole = QString::fromStdString(Numedit::FormatInteger(v));
        if (text() != whole)
            setText(whole);
    }
}

void TNumEdit::giveFocusBack()
{
    // Focus cannot go to a hidden or disabled field; the report stands anyway.
    if (!isVisible() || !isEnabled())
        return;
    // OtherFocusReason: a Tab reason would make the edit select its text.
    setFocus(Qt::OtherFocusReason);
}

void TNumEdit::DoExit()
{
    if (reportingDepth > 0)
        return;
    const auto parsed = Numedit::ParseNumber(text().toStdString(), qv::decimalSeparator());
    if (!parsed) {
        ReportingScope reporting;
        qv::showMessageBox(this, errorTitle(), QString::fromLatin1(kNotANumber).arg(text()));
        giveFocusBack();
        return;
    }
    // The bounds are doubles, so the number is compared as the double it
    // would be stored as: the text "0.1" must equal the bound 0.1. A number
    // beyond the double range compares as an infinity, outside any bound,
    // rather than failing the way storing it does.
    const double v = static_cast<double>(*parsed);
    if (v < FMinValue || v > FMaxValue) {
        ReportingScope reporting;
        const char sep = qv::decimalSeparator();
        qv::showMessageBox(this, errorTitle(),
            QString::fromLatin1(kOutOfRange)
                .arg(QString::fromStdString(Numedit::FormatGeneral15(FMinValue, sep)),
                    QString::fromStdString(Numedit::FormatGeneral15(FMaxValue, sep))));
        selectAll();
        giveFocusBack();
        return;
    }
    emit OnExit();
}

void TNumEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Another window becoming active (the user switching applications, a box
    // or a popup menu opening) does not leave the field.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    DoExit();
}

namespace {

bool isAcceptedCharacter(char c)
{
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == 'E' || c == 'e'
        || c == qv::decimalSeparator();
}

constexpr char kBackspace = 8;

// The standard editing commands a line edit offers in its context menu.
// They are commands, not characters: the filter must not swallow them as
// control characters, and OnKeyPress does not see them.
bool isEditingShortcut(const QKeyEvent* event)
{
    for (const QKeySequence::StandardKey command : {QKeySequence::Undo, QKeySequence::Redo,
             QKeySequence::SelectAll, QKeySequence::Cut, QKeySequence::Copy, QKeySequence::Paste}) {
        if (event->matches(command))
            return true;
    }
    return false;
}

} // namespace

bool TNumEdit::filterCharacter(char& c)
{
    if (c != kBackspace && !isAcceptedCharacter(c))
        return false;
    emit OnKeyPress(c);
    return c != 0;
}

void TNumEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const QString committed = event->commitString();
    QString kept;
    for (const QChar q : committed) {
        if (q.unicode() >= 128)
            continue;
        char c = static_cast<char>(q.unicode());
        // Backspace is a key, not text; a handler turning a character into
        // one erases nothing here.
        if (c == kBackspace || !filterCharacter(c) || c == kBackspace)
            continue;
        kept.append(QChar::fromLatin1(c));
    }
    if (kept == committed) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(kept, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
    event->setAccepted(filtered.isAccepted());
}

void TNumEdit::keyPressEvent(QKeyEvent* event)
{
    int key = event->key();
    const Qt::KeyboardModifiers shift = event->modifiers();

    // Key-down handling: the arrows move to the neighbouring field once this
    // key has been dealt with; every key is then offered to OnKeyDown.
    if (key == Qt::Key_Up)
        qv::postFocusMove(this, qv::FocusDirection::Previous);
    else if (key == Qt::Key_Down)
        qv::postFocusMove(this, qv::FocusDirection::Next);
    emit OnKeyDown(key, shift);
    if (key == 0) {
        event->accept();
        return;
    }
    if (key != event->key()) {
        // The handler substituted another key: the edit sees that one.
        QKeyEvent changed(QEvent::KeyPress, key, shift);
        QLineEdit::keyPressEvent(&changed);
        event->setAccepted(changed.isAccepted());
        return;
    }

    // Character handling. The modifiers decide before the text does: a
    // synthetic Ctrl+C carries the text "c", a real one "\x03".
    const Qt::KeyboardModifiers mods = shift & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    const bool ctrl = mods.testFlag(Qt::ControlModifier) && !mods.testFlag(Qt::AltModifier);

    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (!ctrl)
            DoExit();
        event->accept();
        return;
    }
    if (key == Qt::Key_Escape) {
        undo();
        selectAll();
        event->accept();
        return;
    }
    if (isEditingShortcut(event)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (ctrl) {
        // Any other Ctrl+letter (or Ctrl+Backspace) is a control character,
        // which the field does not take; Ctrl with a non-character key
        // (arrows, Home, End...) keeps its editing meaning.
        if ((key >= Qt::Key_A && key <= Qt::Key_Z) || key == Qt::Key_Backspace || !event->text().isEmpty()) {
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
        return;
    }

    char ch = 0;
    if (key == Qt::Key_Backspace) {
        ch = kBackspace;
    } else {
        const QString t = event->text();
        if (t.isEmpty()) {
            // Not a character: navigation, Delete and the like.
            QLineEdit::keyPressEvent(event);
            return;
        }
        if (t.size() != 1 || t.at(0).unicode() >= 128) {
            event->accept();
            return;
        }
        ch = static_cast<char>(t.at(0).unicode());
    }
    if (ch == kBackspace && (mods & ~Qt::ShiftModifier) != Qt::NoModifier) {
        event->accept();
        return;
    }

    const char original = ch;
    if (!filterCharacter(ch)) {
        event->accept();
        return;
    }
    if (ch == original) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // The handler replaced the character: insert (or erase) that one instead.
    if (ch == kBackspace) {
        QKeyEvent changed(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QLineEdit::keyPressEvent(&changed);
    } else {
        const QChar c = QChar::fromLatin1(ch);
        QKeyEvent changed(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        QLineEdit::keyPressEvent(&changed);
    }
    event->accept();
}

namespace Numedit {

void Register()
{
    qv::registerComponent(
        {QStringLiteral("TNumEdit"), QStringLiteral("Custom"), QStringLiteral("controls/numedit/numedit.h"),
            [](QWidget* parent) -> QWidget* { return new TNumEdit(parent); }});
}

} // namespace Numedit
