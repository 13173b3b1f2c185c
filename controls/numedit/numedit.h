#pragma once
// TNumEdit: a single-line edit field for one floating-point number. It
// filters the keys that can be typed, shows a number with a chosen number of
// decimals and checks, when the field is left, that the text is a number
// within [Min, Max]. It holds no number of its own: Value is parsed from the
// text on every read and formatted into the text on every write.

#include <QLineEdit>
#include <QtGlobal>

class QFocusEvent;
class QInputMethodEvent;
class QKeyEvent;

class TNumEdit : public QLineEdit {
    Q_OBJECT
    // Published as int: Qt Designer neither shows nor saves a signed-char
    // property, so a form opened and saved there would lose its Decimals.
    Q_PROPERTY(int Decimals READ Decimals WRITE SetDecimals)
    Q_PROPERTY(double Max READ Max WRITE SetMaxValue)
    Q_PROPERTY(double Min READ Min WRITE SetMinValue)
    Q_PROPERTY(double Value READ GetValue WRITE SetValue)
    Q_PROPERTY(bool IntegerEdit READ IntegerEdit WRITE SetEditType)
    // A form stores Value, not the text: the text is kept out of Designer
    // and out of form descriptions, where it would be set before Value (or,
    // with Value 0 omitted, stand unchecked in the field).
    Q_PROPERTY(QString text READ text WRITE setText DESIGNABLE false STORED false)

public:
    explicit TNumEdit(QWidget* owner = nullptr);

    qint8 Decimals() const { return FDecimalPlaces; }
    double Max() const { return FMaxValue; }
    double Min() const { return FMinValue; }
    bool IntegerEdit() const { return FIntegerMode; }

    // Parses the text. On a text that is not a number it shows the error box,
    // selects the whole text, gives the focus back and returns 0.0. Throws
    // std::overflow_error("Floating point overflow") for a number that does
    // not fit a double (e.g. "1e400"); the text is left as it is.
    double GetValue();

    // Parse only: no box, no selection, no focus change. False when the text
    // is not a number; throws like GetValue when it does not fit a double.
    bool TryGetValue(double& out) const;

    // True while OnChange reports a change the user made by editing the text
    // (typing, erasing, cutting, pasting, undoing, an input-method commit);
    // false for a change made from code (SetValue, setText). A host that
    // recomputes on every change uses it to tell a number still being typed
    // from one put in by a program.
    bool UserIsTyping() const { return FUserEditing; }

    void SetDecimals(qint8 decimals);
    // The same for the int a form description holds: any int is clamped to
    // 0..15 as it stands, never first cut to 8 bits (259 gives 15, not 3).
    void SetDecimals(int decimals);
    void SetMaxValue(double v);
    void SetMinValue(double v);
    void SetValue(double v);
    void SetEditType(bool integerMode);

signals:
    // Every change of the text, typed or programmatic.
    void OnChange();
    // Leaving the field (or Enter) with a number inside the range.
    void OnExit();
    // An accepted character; a handler may change it, 0 swallows it.
    void OnKeyPress(char& key);
    // Every key press (a Qt::Key code) before the edit handles it; a handler
    // may substitute another key, and 0 stops the key altogether.
    void OnKeyDown(int& key, Qt::KeyboardModifiers shift);

protected:
    // Key-down handling (Up/Down move to the previous/next tab stop of the
    // form once the key has been handled) followed by the character filter:
    // Enter runs the exit check, Escape undoes and selects all, the standard
    // editing shortcuts (undo, redo, select all, cut, copy, paste) work as
    // commands, and only Backspace, digits, signs, E/e and the locale's
    // decimal separator are inserted.
    void keyPressEvent(QKeyEvent* event) override;
    // Leaving the field for another control of the form runs the exit check;
    // a change of the active window (another application, a box) does not.
    void focusOutEvent(QFocusEvent* event) override;
    // Composed text (dead keys, compose sequences, input methods) arrives as
    // a commit rather than as key presses; it passes the same character
    // filter, so it cannot bring in what typing could not.
    void inputMethodEvent(QInputMethodEvent* event) override;

    // The exit check, run on leaving the field and on Enter: a text that is
    // not a number, or a number outside [Min, Max], is reported in a box and
    // the focus is given back; otherwise OnExit is raised.
    virtual void DoExit();

private:
    void giveFocusBack();
    // The character filter of typed keys and committed text: whether c is
    // inserted, after OnKeyPress had its say (it may change c).
    bool filterCharacter(char& c);

    qint8 FDecimalPlaces = 0;
    double FMaxValue = 10;
    double FMinValue = 0;
    bool FIntegerMode = false;
    bool FUserEditing = false;
    bool FEditPending = false;
};

namespace Numedit {
// Puts TNumEdit on the palette page "Custom".
void Register();
} // namespace Numedit
