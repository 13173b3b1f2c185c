// The numeric edit field as a widget: defaults, properties, reading and
// writing Value, the key filter, the exit check and the arrow-key moves.
#include "controls/numedit/numedit.h"
#include "platform/locale.h"
#include "platform/messagebox.h"
#include "platform/registry.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

const QString kErrorTitle = QStringLiteral("Error");

// The text is inserted as it stands, so an empty field gives a message that starts with ''.
QString notANumber(const QString& text)
{
    return QStringLiteral("'%1' is not a valid numeric input.").arg(text);
}

// Exactly one box is expected, so a repeated message fails too. The count is asserted first
// because records()[0] needs an entry; a failure returns from this helper, not from the test.
void expectOneError(const qv::MessageBoxRecorder& rec, const QString& text)
{
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.records()[0].title, kErrorTitle);
    EXPECT_EQ(rec.records()[0].text, text);
    EXPECT_EQ(rec.records()[0].icon, qv::MessageIcon::Error);
}

// Counts the exits and keeps every text OnChange saw.
struct Events {
    explicit Events(TNumEdit* e)
    {
        // Both lambdas capture this object and are connected without a context object, so Qt would
        // keep calling them for as long as the control lives.
        exitConn = QObject::connect(e, &TNumEdit::OnExit, [this] { ++exits; });
        changeConn = QObject::connect(e, &TNumEdit::OnChange, [this, e] { changes.push_back(e->text()); });
    }
    // Many tests create one Events per loop pass on the same control. Without disconnecting, the
    // next pass would call into the object of the previous one.
    ~Events()
    {
        QObject::disconnect(exitConn);
        QObject::disconnect(changeConn);
    }
    // A copy would share the connections while the lambdas still point at the first object, and
    // destroying either would cut both off.
    Events(const Events&) = delete;
    Events& operator=(const Events&) = delete;
    QMetaObject::Connection exitConn, changeConn;
    int exits = 0;
    std::vector<QString> changes;
};

// ---------------------------------------------------------------------------
// A control on its own

TEST(NumEditDefaults, NewControl)
{
    TNumEdit e;
    EXPECT_EQ(e.text(), "0");
    EXPECT_EQ(e.Decimals(), 0);
    EXPECT_EQ(e.Max(), 10.0);
    EXPECT_EQ(e.Min(), 0.0);
    EXPECT_FALSE(e.IntegerEdit());
    EXPECT_EQ(e.width(), 80);
    // The recorder collects the boxes raised while it exists, so a count of 0 means that the read
    // was silent.
    qv::MessageBoxRecorder rec;
    EXPECT_EQ(e.GetValue(), 0.0);
    EXPECT_EQ(rec.count(), 0u);
}

TEST(NumEditDefaults, PropertiesGoThroughTheReadAndWriteFunctions)
{
    TNumEdit e;
    EXPECT_EQ(e.property("Decimals").toInt(), 0);
    EXPECT_EQ(e.property("Max").toDouble(), 10.0);
    EXPECT_EQ(e.property("Min").toDouble(), 0.0);
    EXPECT_EQ(e.property("Value").toDouble(), 0.0);
    EXPECT_EQ(e.property("IntegerEdit").toBool(), false);

    // The order a form description uses.
    ASSERT_TRUE(e.setProperty("Decimals", 3));
    ASSERT_TRUE(e.setProperty("Max", 350.0));
    ASSERT_TRUE(e.setProperty("Min", 0.1));
    // Value is set after Decimals because it is formatted at once: with Decimals still 0 the text
    // would be "24", and reading Value back parses that text.
    ASSERT_TRUE(e.setProperty("Value", 24.048));
    ASSERT_TRUE(e.setProperty("IntegerEdit", false));
    EXPECT_EQ(e.Decimals(), 3);
    EXPECT_EQ(e.Max(), 350.0);
    EXPECT_EQ(e.Min(), 0.1);
    EXPECT_EQ(e.text(), "24.048");
    EXPECT_EQ(e.property("Value").toDouble(), 24.048);

    ASSERT_TRUE(e.setProperty("Decimals", 40));
    EXPECT_EQ(e.Decimals(), 15);
}

TEST(NumEditDefaults, SettersDoNotTouchTheText)
{
    TNumEdit e;
    e.setText("1.23456");
    struct {
        int set;
        int readBack;
    } cases[] = {{-3, 0}, {40, 15}, {0, 0}, {15, 15}, {2, 2}, {-128, 0}, {127, 15}};
    // SetDecimals takes a qint8, so -128 and 127 are the ends of its range. Anything outside 0 to
    // 15 is moved to the nearer limit.
    for (const auto& c : cases) {
        e.SetDecimals(static_cast<qint8>(c.set));
        EXPECT_EQ(e.Decimals(), c.readBack) << c.set;
    }
    // A maximum below the minimum is accepted as given, neither swapped nor adjusted. The text
    // also keeps its five decimals, although Decimals now allows fewer.
    e.SetMaxValue(1.0);
    e.SetMinValue(2.0);
    e.SetEditType(true);
    EXPECT_TRUE(e.IntegerEdit());
    EXPECT_EQ(e.Max(), 1.0);
    EXPECT_EQ(e.Min(), 2.0);
    EXPECT_EQ(e.text(), "1.23456");
}

TEST(NumEditValue, ReadsTheNumberSyntax)
{
    TNumEdit e;
    qv::MessageBoxRecorder rec;
    // Unfinished numbers are accepted: "." reads as 0 and "1e" as 1, as if the exponent were
    // missing. Reading leaves the text alone, spaces included.
    struct {
        const char* text;
        double value;
    } cases[] = {{"  12.5  ", 12.5}, {".", 0.0}, {"1e", 1.0}, {"-3.5E2", -350.0}, {"+7", 7.0}};
    for (const auto& c : cases) {
        e.setText(c.text);
        EXPECT_EQ(e.GetValue(), c.value) << c.text;
        // Starts at a value that no case expects, so a call that returned true without storing a
        // result would fail.
        double v = -1;
        EXPECT_TRUE(e.TryGetValue(v)) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
        EXPECT_EQ(e.text(), c.text);
    }
    EXPECT_EQ(rec.count(), 0u);
}

TEST(NumEditValue, UsesTheLocaleSeparator)
{
    qv::ScopedDecimalSeparator comma(',');
    TNumEdit e;
    qv::MessageBoxRecorder rec;
    e.setText("1,5");
    EXPECT_EQ(e.GetValue(), 1.5);
    e.SetDecimals(3);
    e.SetValue(24.048);
    EXPECT_EQ(e.text(), "24,048");
    EXPECT_EQ(rec.count(), 0u);

    // With a comma as separator the point is no longer part of a number, so the same digits now
    // give an error box and the value 0.
    e.setText("1.5");
    EXPECT_EQ(e.GetValue(), 0.0);
    expectOneError(rec, notANumber("1.5"));
}

TEST(NumEditValue, TooLargeForADoubleThrowsAndKeepsTheText)
{
    TNumEdit e;
    qv::MessageBoxRecorder rec;
    // Overflow is neither a box nor a plain false: both GetValue and TryGetValue throw, so a
    // caller of TryGetValue has to expect the exception as well.
    for (const char* text : {"1e400", "-1e400"}) {
        e.setText(text);
        try {
            e.GetValue();
            ADD_FAILURE() << "GetValue did not throw for " << text;
        } catch (const std::overflow_error& ex) {
            EXPECT_STREQ(ex.what(), "Floating point overflow");
        }
        double v = 0;
        EXPECT_THROW(e.TryGetValue(v), std::overflow_error);
        EXPECT_EQ(e.text(), text);
    }
    EXPECT_EQ(rec.count(), 0u);
}

// On bad text TryGetValue returns false and does nothing else, whereas GetValue shows a box and
// selects the text.
TEST(NumEditValue, TryGetValueOnlyParses)
{
    TNumEdit e;
    qv::MessageBoxRecorder rec;
    e.setText("abc");
    double v = 42;
    EXPECT_FALSE(e.TryGetValue(v));
    EXPECT_EQ(rec.count(), 0u);
    EXPECT_FALSE(e.hasSelectedText());
}

TEST(NumEditValue, WritingFormatsWithTheDecimals)
{
    TNumEdit e;
    // Halves round away from zero (2.5 gives "3"), and -0.4 gives "0" without a sign. Zero keeps
    // its decimal with Decimals 1 but not with 2. In the scientific cases the mantissa has one
    // decimal more than Decimals and the exponent has Decimals digits: 1.235E+06 with 2, 5.00E-7
    // with 1.
    struct {
        int decimals;
        double value;
        const char* text;
    } cases[] = {{0, 24.048, "24"}, {1, 24.048, "24.0"}, {2, 24.048, "24.05"}, {3, 24.048, "24.048"},
        {1, 0.0, "0.0"}, {2, 0.0, "0"}, {2, 1234567, "1.235E+06"}, {1, 5e-7, "5.00E-7"}, {0, 2.5, "3"},
        {0, -0.4, "0"}};
    for (const auto& c : cases) {
        e.SetDecimals(static_cast<qint8>(c.decimals));
        e.SetValue(c.value);
        EXPECT_EQ(e.text(), c.text) << c.value << " with " << c.decimals;
    }
}

TEST(NumEditChange, OnlyAnActualChangeOfTextIsReported)
{
    TNumEdit e;
    Events ev(&e);
    // Decimals is 0 here, so different numbers can end in one text. What decides whether a change
    // is reported is the formatted text, not the number.
    e.SetValue(5);
    EXPECT_EQ(ev.changes, (std::vector<QString>{"5"}));
    e.SetValue(5);   // same text
    e.SetValue(5.4); // formats to the same "5"
    e.SetValue(4.5); // rounds away from zero to "5" as well
    EXPECT_EQ(ev.changes.size(), 1u);
    e.SetValue(-0.2); // "0"
    EXPECT_EQ(ev.changes, (std::vector<QString>{"5", "0"}));
}

TEST(NumEditChange, IntegerModePassesThroughTheFormattedText)
{
    TNumEdit e;
    e.SetDecimals(3);
    e.SetEditType(true);
    Events ev(&e);
    // Integer mode writes the text twice, first formatted with Decimals and then rounded to an
    // integer, and both steps are reported. A listener must therefore cope with the short-lived
    // "24.048".
    e.SetValue(24.048);
    EXPECT_EQ(e.text(), "24");
    EXPECT_EQ(ev.changes, (std::vector<QString>{"24.048", "24"}));

    // Already showing "24": the formatted "24.048" differs, the final "24" again.
    ev.changes.clear();
    e.SetValue(24.048);
    EXPECT_EQ(ev.changes, (std::vector<QString>{"24.048", "24"}));

    // With no decimals both steps give the same text: one change.
    ev.changes.clear();
    e.SetDecimals(0);
    e.SetValue(7.5);
    EXPECT_EQ(ev.changes, (std::vector<QString>{"8"}));

    // The scientific form is final: no rounding to an integer after it.
    ev.changes.clear();
    e.SetDecimals(1);
    e.SetValue(5e-7);
    EXPECT_EQ(ev.changes, (std::vector<QString>{"5.00E-7"}));
    e.SetValue(1234567);
    // 1234567 is a whole number, yet it also stays in its scientific form, with the shorter
    // mantissa and exponent that Decimals 1 gives.
    EXPECT_EQ(e.text(), "1.23E+6");
}

TEST(NumEditChange, TypingIsReported)
{
    TNumEdit e;
    Events ev(&e);
    e.setText("");
    // Emptying the field was itself a change, from "0" to "", and is dropped here so that the list
    // holds just the typed keys.
    ev.changes.clear();
    QTest::keyClicks(&e, "12");
    EXPECT_EQ(ev.changes, (std::vector<QString>{"1", "12"}));
}

// ---------------------------------------------------------------------------
// The key filter

struct KeyCase {
    char key;
    char separator;
    const char* text; // after typing the key into an empty field
};

// GoogleTest prints the parameter of a failing case with this operator, which it finds because it
// shares a namespace with KeyCase.
std::ostream& operator<<(std::ostream& os, const KeyCase& c)
{
    return os << "'" << c.key << "' with separator '" << c.separator << "'";
}

class NumEditKeyFilter : public ::testing::TestWithParam<KeyCase> {};

TEST_P(NumEditKeyFilter, InsertsOnlyNumberCharacters)
{
    const KeyCase& c = GetParam();
    qv::ScopedDecimalSeparator sep(c.separator);
    TNumEdit e;
    e.setText("");
    std::vector<char> pressed;
    // The handler takes the character by reference. This one just records what it is offered.
    QObject::connect(&e, &TNumEdit::OnKeyPress, [&](char& k) { pressed.push_back(k); });
    QTest::keyClick(&e, c.key);
    EXPECT_EQ(e.text(), c.text);
    // A character that the filter rejects does not reach OnKeyPress at all, so the filter comes
    // before the handler.
    if (*c.text)
        EXPECT_EQ(pressed, std::vector<char>{c.key});
    else
        EXPECT_TRUE(pressed.empty());
}

// '/' is the character just before '0' and so tests the lower edge of the digits. The point and
// the comma each pass only while they are the separator: '.' is inserted with '.' and dropped with
// ','.
INSTANTIATE_TEST_SUITE_P(Keys, NumEditKeyFilter,
    ::testing::Values(KeyCase{'a', '.', ""}, KeyCase{'/', '.', ""}, KeyCase{' ', '.', ""},
        KeyCase{'x', '.', ""}, KeyCase{'*', '.', ""}, KeyCase{'E', '.', "E"}, KeyCase{'e', '.', "e"},
        KeyCase{'0', '.', "0"}, KeyCase{'9', '.', "9"}, KeyCase{'+', '.', "+"}, KeyCase{'-', '.', "-"},
        KeyCase{'.', '.', "."}, KeyCase{',', '.', ""}, KeyCase{'.', ',', ""}, KeyCase{',', ',', ","},
        KeyCase{'5', ',', "5"}));

// The filter judges one character at a time, so a sequence that is no number can still be typed.
// It is caught later, when the value is read or the field is left.
TEST(NumEditKeys, NeitherPositionNorCountIsChecked)
{
    TNumEdit e;
    e.setText("");
    QTest::keyClicks(&e, "1--ee..+");
    EXPECT_EQ(e.text(), "1--ee..+");
}

TEST(NumEditKeys, BackspaceIsOfferedAndErases)
{
    TNumEdit e;
    e.setText("12");
    std::vector<char> pressed;
    QObject::connect(&e, &TNumEdit::OnKeyPress, [&](char& k) { pressed.push_back(k); });
    QTest::keyClick(&e, Qt::Key_Backspace);
    EXPECT_EQ(e.text(), "1");
    // Backspace reaches the handler as character 8, so a handler that expects printable characters
    // has to allow for it.
    EXPECT_EQ(pressed, std::vector<char>{8});
}

TEST(NumEditKeys, OnKeyPressMayChangeOrSwallowTheCharacter)
{
    TNumEdit e;
    e.setText("");
    // What the handler leaves in k is what the field acts on. Typing 15789 gives "1", then "16"
    // because 5 becomes 6, nothing for 7, "168" for 8, and 9 turned into a backspace takes the 8
    // away again, leaving "16".
    QObject::connect(&e, &TNumEdit::OnKeyPress, [](char& k) {
        if (k == '5')
            k = '6';
        else if (k == '7')
            k = 0;
        else if (k == '9')
            k = 8; // erase instead
    });
    QTest::keyClicks(&e, "15789");
    EXPECT_EQ(e.text(), "16");
}

TEST(NumEditKeys, CopyCutAndPastePassUnfiltered)
{
    TNumEdit e;
    // The clipboard is shared by the whole application, so its content may come from an earlier
    // test until this one writes to it.
    QClipboard* clip = QGuiApplication::clipboard();
    int pressed = 0;
    QObject::connect(&e, &TNumEdit::OnKeyPress, [&](char&) { ++pressed; });

    e.setText("123");
    e.selectAll();
    QTest::keyClick(&e, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clip->text(), "123");
    EXPECT_EQ(e.text(), "123");

    QTest::keyClick(&e, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(e.text(), "");
    EXPECT_EQ(clip->text(), "123");

    // Pasted letters do get in, although the same letters typed would be dropped, so the text of a
    // field can be anything at all when it is read.
    clip->setText("abc");
    QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(e.text(), "abc");
    EXPECT_EQ(pressed, 0);
}

TEST(NumEditKeys, OtherControlCharactersInsertNothing)
{
    TNumEdit e;
    e.setText("12");
    // A synthetic Ctrl+letter carries the letter as its text; one that is no
    // editing command inserts nothing, nor does Ctrl with a digit.
    QTest::keyClick(&e, Qt::Key_Q, Qt::ControlModifier);
    QTest::keyClick(&e, Qt::Key_B, Qt::ControlModifier);
    QTest::keyClick(&e, Qt::Key_5, Qt::ControlModifier);
    EXPECT_EQ(e.text(), "12");
}

// The standard editing shortcuts, as the platform binds them. A synthetic
// Ctrl+A carries the text "a", so the filter must take the command first.
void press(TNumEdit& e, QKeySequence::StandardKey command)
{
    // The bindings differ between platforms. The first one is used, and of it the first key
    // combination; the assertion guards first() against an empty list.
    const QList<QKeySequence> bindings = QKeySequence::keyBindings(command);
    ASSERT_FALSE(bindings.isEmpty());
    const QKeyCombination k = bindings.first()[0];
    QTest::keyClick(&e, k.key(), k.keyboardModifiers());
}

TEST(NumEditKeys, SelectAllIsACommand)
{
    TNumEdit e;
    e.SetValue(24.048);
    int pressed = 0;
    QObject::connect(&e, &TNumEdit::OnKeyPress, [&](char&) { ++pressed; });
    // Moves the cursor to the end without marking, so that the selection checked below can only
    // come from the command.
    e.end(false);
    press(e, QKeySequence::SelectAll);
    EXPECT_EQ(e.selectedText(), "24");
    QTest::keyClick(&e, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(e.selectedText(), "24");
    EXPECT_EQ(pressed, 0);
    // Typing over the selection replaces it, so "1" also shows that the command left the field in
    // its normal editing state.
    QTest::keyClick(&e, '1');
    EXPECT_EQ(e.text(), "1");
}

TEST(NumEditKeys, UndoAndRedoAreCommands)
{
    TNumEdit e;
    e.SetValue(7);
    // With the cursor behind the 7 the typed 5 gives "75", and Undo then takes back just that key.
    e.end(false);
    QTest::keyClick(&e, '5');
    ASSERT_EQ(e.text(), "75");
    press(e, QKeySequence::Undo);
    EXPECT_EQ(e.text(), "7");
    press(e, QKeySequence::Redo);
    EXPECT_EQ(e.text(), "75");
    // The literal Ctrl+Z is tried as well as the platform's first binding.
    QTest::keyClick(&e, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(e.text(), "7");
}

TEST(NumEditKeys, CutCopyAndPasteByTheirPlatformBindings)
{
    TNumEdit e;
    QClipboard* clip = QGuiApplication::clipboard();
    e.setText("123");
    e.selectAll();
    // Emptied first, so that "123" below must come from this test's Copy.
    clip->clear();
    press(e, QKeySequence::Copy);
    EXPECT_EQ(clip->text(), "123");
    press(e, QKeySequence::Cut);
    EXPECT_EQ(e.text(), "");
    clip->setText("4.5");
    press(e, QKeySequence::Paste);
    EXPECT_EQ(e.text(), "4.5");
}

// Composed text (dead keys, compose, input methods) arrives as a commit.
struct CommitCase {
    const char* committed;
    char separator;
    const char* text;
};

void PrintTo(const CommitCase& c, std::ostream* os)
{
    *os << c.committed << " with '" << c.separator << "'";
}

class NumEditCommit : public ::testing::TestWithParam<CommitCase> {};

TEST_P(NumEditCommit, PassesTheKeyFilter)
{
    const CommitCase& c = GetParam();
    qv::ScopedDecimalSeparator sep(c.separator);
    TNumEdit e;
    e.setText("");
    std::string offered;
    QObject::connect(&e, &TNumEdit::OnKeyPress, [&](char& k) { offered.push_back(k); });
    // Sending the event directly stands for an input method, so none has to be installed where the
    // test runs.
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8(c.committed));
    QApplication::sendEvent(&e, &commit);
    EXPECT_EQ(e.text(), c.text);
    // The handler is offered exactly the characters that pass the filter, once each and in order;
    // the rejected ones are never shown to it.
    EXPECT_EQ(offered, c.text);
}

// Rejected characters are dropped one by one, not the whole commit: "1,5" with a point as
// separator leaves "15". U+FF15 is a full-width five, a digit in Unicode but not one of the plain
// digits, so nothing is inserted.
INSTANTIATE_TEST_SUITE_P(Commits, NumEditCommit,
    ::testing::Values(CommitCase{"7.5\u00e9", '.', "7.5"}, CommitCase{"\u00e9", '.', ""},
        CommitCase{"1,5", '.', "15"}, CommitCase{"1,5", ',', "1,5"}, CommitCase{"-2e+3", '.', "-2e+3"},
        CommitCase{"a b\tc", '.', ""}, CommitCase{"\uff15", '.', ""}));

TEST(NumEditCommitHandler, OnKeyPressMayChangeOrSwallowCommittedCharacters)
{
    TNumEdit e;
    e.setText("");
    QObject::connect(&e, &TNumEdit::OnKeyPress, [](char& k) {
        if (k == '5')
            k = '6';
        else if (k == '7')
            k = 0;
    });
    QInputMethodEvent commit;
    // 1 stays, 5 becomes 6, 7 is swallowed and 8 stays, just as with typed keys.
    commit.setCommitString("1578");
    QApplication::sendEvent(&e, &commit);
    EXPECT_EQ(e.text(), "168");
}

// Whether a change notification reports the user's own editing.
TEST(NumEditChange, TellsTheUsersEditsFromAProgramsChanges)
{
    TNumEdit e;
    std::vector<bool> typing;
    // Adds one entry per change of text, so moving the cursor and selecting leave no trace in the
    // list.
    QObject::connect(&e, &TNumEdit::OnChange, [&] { typing.push_back(e.UserIsTyping()); });
    QClipboard* clip = QGuiApplication::clipboard();

    e.SetValue(3);
    e.setText("12");
    e.end(false);
    QTest::keyClick(&e, '4');
    QTest::keyClick(&e, Qt::Key_Backspace);
    e.selectAll();
    clip->setText("8");
    QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&e, Qt::Key_Escape);
    QInputMethodEvent commit;
    commit.setCommitString("9");
    QApplication::sendEvent(&e, &commit);
    e.SetValue(5);
    // In order: SetValue(3) and setText are the program's; the key 4, Backspace, the paste, Escape
    // and the commit are the user's; SetValue(5) is the program's again.
    EXPECT_EQ(typing, (std::vector<bool>{false, false, true, true, true, true, true, false}));
    EXPECT_FALSE(e.UserIsTyping());
}

TEST(NumEditChange, AProgramsChangeDuringATypedOneIsAProgramsChange)
{
    TNumEdit e;
    e.setText("");
    std::vector<std::pair<QString, bool>> seen;
    // The handler runs inside itself. Typing 2 records ("2", true); SetValue(3) then calls it
    // again, which records "3" twice with false; back in the outer call the flag must be true
    // again. So it has to be restored after the inner change, not just cleared. The test for "2"
    // ends the recursion.
    QObject::connect(&e, &TNumEdit::OnChange, [&] {
        seen.emplace_back(e.text(), e.UserIsTyping());
        if (e.text() == "2")
            e.SetValue(3);
        seen.emplace_back(e.text(), e.UserIsTyping());
    });
    QTest::keyClick(&e, '2');
    EXPECT_EQ(
        seen, (std::vector<std::pair<QString, bool>>{{"2", true}, {"3", false}, {"3", false}, {"3", true}}));
}

TEST(NumEditKeys, EditingKeysWorkAsUsual)
{
    TNumEdit e;
    e.setText("123");
    QTest::keyClick(&e, Qt::Key_Home);
    QTest::keyClick(&e, Qt::Key_Delete);
    EXPECT_EQ(e.text(), "23");
    QTest::keyClick(&e, Qt::Key_End);
    // The cursor now stands between 2 and 3, so the 7 goes in the middle.
    QTest::keyClick(&e, Qt::Key_Left);
    QTest::keyClick(&e, '7');
    EXPECT_EQ(e.text(), "273");
}

TEST(NumEditKeys, OnKeyDownSeesEveryKeyAndMayStopIt)
{
    TNumEdit e;
    e.setText("123");
    std::vector<int> keys;
    // The handler sees the key before the field acts on it, and setting it to 0 stops it. With
    // Shift+Delete stopped, "123" is still whole when 4 is typed at its start.
    QObject::connect(&e, &TNumEdit::OnKeyDown, [&](int& k, Qt::KeyboardModifiers m) {
        keys.push_back(k);
        if (k == Qt::Key_Delete && m.testFlag(Qt::ShiftModifier))
            k = 0;
    });
    QTest::keyClick(&e, Qt::Key_Home);
    QTest::keyClick(&e, Qt::Key_Delete, Qt::ShiftModifier); // stopped: would cut
    QTest::keyClick(&e, '4');
    // The Shift key itself goes down before Delete.
    EXPECT_EQ(keys, (std::vector<int>{Qt::Key_Home, Qt::Key_Shift, Qt::Key_Delete, Qt::Key_4}));
    EXPECT_EQ(e.text(), "4123");
}

TEST(NumEditKeys, EscapeUndoesAndSelectsAll)
{
    TNumEdit e;
    e.SetValue(7);
    e.end(false);
    QTest::keyClicks(&e, "55");
    ASSERT_EQ(e.text(), "755");
    // One Escape takes back both typed characters, not just the last, and then selects what is
    // left so that typing replaces it.
    QTest::keyClick(&e, Qt::Key_Escape);
    EXPECT_EQ(e.text(), "7");
    EXPECT_EQ(e.selectedText(), "7");
}

// ---------------------------------------------------------------------------
// A form with several fields: exit check, focus, arrow keys

class NumEditForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 3; ++i) {
            // The fields are created from top to bottom because Qt's tab order follows the order
            // of creation: f1, f2, f3.
            auto* e = new TNumEdit(&form);
            e->move(10, 10 + 30 * i);
            fields.push_back(e);
        }
        f1 = fields[0];
        f2 = fields[1];
        f3 = fields[2];
        form.resize(200, 120);
        form.show();
        QApplication::setActiveWindow(&form);
        // hasFocus() is true only in the active window, so the focus checks mean nothing until the
        // form is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        f1->setFocus();
        ASSERT_TRUE(f1->hasFocus());
    }

    // What a real modal box does to the focus while it is open: its own
    // window becomes active, and the form gets it back when it closes.
    void actLikeARealBox(qv::MessageBoxRecorder& rec)
    {
        // The detour takes the focus from the field and gives it back while the check that raised
        // the box is still running, which is just when a second check could start.
        rec.setOnShow([this](const qv::MessageRecord&) {
            QWidget box;
            box.show();
            QApplication::setActiveWindow(&box);
            QApplication::setActiveWindow(&form);
        });
    }

    // Owns the fields as their Qt parent, so the pointers below must not be deleted.
    QWidget form;
    std::vector<TNumEdit*> fields;
    TNumEdit* f1 = nullptr;
    TNumEdit* f2 = nullptr;
    TNumEdit* f3 = nullptr;
};

TEST_F(NumEditForm, LeavingWithANumberInRangeRaisesOnExit)
{
    f1->SetMinValue(0.1);
    f1->SetMaxValue(350);
    // Both limits belong to the range: 350 and 0.1 themselves pass. " 1e2 " is read as 100 and
    // keeps its spaces, since leaving the field does not reformat the text.
    for (const char* text : {"350", "0.1", "24.048", " 1e2 "}) {
        qv::MessageBoxRecorder rec;
        f1->setFocus();
        f1->setText(text);
        // Created after setText and within the loop, so it counts the exits of this one text.
        Events ev(f1);
        QTest::keyClick(f1, Qt::Key_Tab);
        EXPECT_EQ(ev.exits, 1) << text;
        EXPECT_TRUE(f2->hasFocus()) << text;
        EXPECT_EQ(f1->text(), text);
        EXPECT_EQ(rec.count(), 0u) << text;
    }
}

TEST_F(NumEditForm, LeavingOutOfRangeShowsTheRangeAndKeepsTheText)
{
    f1->SetMinValue(0.1);
    f1->SetMaxValue(350);
    // 0.09 and 350.0001 lie just outside the limits. 1e400 is too large for a double and makes
    // GetValue throw, but on leaving the field it is reported as out of range like the others.
    for (const char* text : {"400", "0.09", "350.0001", "-1", "1e400"}) {
        qv::MessageBoxRecorder rec;
        f1->setFocus();
        f1->setText(text);
        Events ev(f1);
        QTest::keyClick(f1, Qt::Key_Tab);
        expectOneError(rec, "Value must be between 0.1 and 350");
        EXPECT_EQ(ev.exits, 0) << text;
        EXPECT_TRUE(f1->hasFocus()) << text;
        EXPECT_EQ(f1->text(), text);
        // The refused number is selected, so the next key typed replaces it.
        EXPECT_EQ(f1->selectedText(), text);
    }
}

TEST_F(NumEditForm, RangeMessageWritesTheBoundsInGeneralNotation)
{
    // The limits are written with the current separator and not with the field's Decimals, which
    // is still 0 here although 0.1 and 2.5 appear in full.
    struct {
        double min, max;
        const char* message;
        char separator;
    } cases[] = {{-100, 100, "Value must be between -100 and 100", '.'},
        {0, 1e15, "Value must be between 0 and 1E15", '.'},
        {0.1, 2.5, "Value must be between 0,1 and 2,5", ','}};
    for (const auto& c : cases) {
        qv::ScopedDecimalSeparator sep(c.separator);
        qv::MessageBoxRecorder rec;
        f1->setFocus();
        f1->SetMinValue(c.min);
        f1->SetMaxValue(c.max);
        // Below every minimum in the table and written without a separator, so it is a valid
        // number out of range in each locale tested.
        f1->setText("-1e300");
        QTest::keyClick(f1, Qt::Key_Tab);
        expectOneError(rec, c.message);
    }
}

TEST_F(NumEditForm, MinAboveMaxRejectsEveryNumber)
{
    f1->SetMinValue(5);
    f1->SetMaxValue(1);
    // No number is both at least 5 and at most 1. The 3 shows that the limits are not swapped, and
    // the message names them as they were set.
    for (const char* text : {"0", "1", "3", "5", "6"}) {
        qv::MessageBoxRecorder rec;
        f1->setFocus();
        f1->setText(text);
        Events ev(f1);
        QTest::keyClick(f1, Qt::Key_Tab);
        expectOneError(rec, "Value must be between 5 and 1");
        EXPECT_EQ(ev.exits, 0);
        EXPECT_TRUE(f1->hasFocus());
    }
}

TEST_F(NumEditForm, LeavingWithTextThatIsNotANumber)
{
    for (const char* text : {"abc", "", "-", "1.2.3"}) {
        qv::MessageBoxRecorder rec;
        f1->setFocus();
        f1->setText(text);
        Events ev(f1);
        QTest::keyClick(f1, Qt::Key_Tab);
        expectOneError(rec, notANumber(text));
        EXPECT_EQ(ev.exits, 0);
        EXPECT_TRUE(f1->hasFocus()) << text;
        EXPECT_EQ(f1->text(), text);
        // Unlike a number out of range, text that is no number is not selected when the field is
        // left.
        EXPECT_FALSE(f1->hasSelectedText()) << text;
    }
}

TEST_F(NumEditForm, OneBadExitShowsOneBoxWhenTheBoxTakesTheFocus)
{
    qv::MessageBoxRecorder rec;
    actLikeARealBox(rec);
    // f2 is watched too: it briefly has the focus after Tab, and giving it back must not count as
    // an exit.
    Events ev1(f1), ev2(f2);
    f1->setText("abc");
    QTest::keyClick(f1, Qt::Key_Tab);
    expectOneError(rec, notANumber("abc"));
    EXPECT_TRUE(f1->hasFocus());
    EXPECT_EQ(ev1.exits, 0);
    EXPECT_EQ(ev2.exits, 0);

    // Enter: the box takes the focus from the field being checked itself.
    rec.clear();
    f1->setText("400");
    QTest::keyClick(f1, Qt::Key_Return);
    expectOneError(rec, "Value must be between 0 and 10");
    EXPECT_TRUE(f1->hasFocus());
    EXPECT_EQ(f1->selectedText(), "400");
}

TEST_F(NumEditForm, TakingTheFocusBackDoesNotCheckTheFieldItLeaves)
{
    // Both fields bad: only the field the user left is reported, and the
    // focus does not swing between them.
    qv::MessageBoxRecorder rec;
    f2->setText("xyz");
    f1->setText("abc");
    Events ev2(f2);
    QTest::keyClick(f1, Qt::Key_Tab);
    expectOneError(rec, notANumber("abc"));
    EXPECT_TRUE(f1->hasFocus());
    EXPECT_EQ(ev2.exits, 0);
}

TEST_F(NumEditForm, AFocusReturnThatCannotHappenIsIgnored)
{
    {
        qv::MessageBoxRecorder rec;
        // Hides the field while its box is open, so that it can no longer take the focus. The
        // focus then stays where the user went.
        rec.setOnShow([this](const qv::MessageRecord&) { f1->hide(); });
        f1->setText("abc");
        QTest::keyClick(f1, Qt::Key_Tab);
        expectOneError(rec, notANumber("abc"));
        EXPECT_TRUE(f2->hasFocus());
    }
    // The second half needs the field visible and focused again before it can be left.
    f1->show();
    f1->setFocus();
    ASSERT_TRUE(f1->hasFocus());
    {
        qv::MessageBoxRecorder rec;
        rec.setOnShow([this](const qv::MessageRecord&) { f1->setEnabled(false); });
        f1->setText("20");
        QTest::keyClick(f1, Qt::Key_Tab);
        expectOneError(rec, "Value must be between 0 and 10");
        EXPECT_TRUE(f2->hasFocus());
        // A disabled field cannot get the focus back either, but its text is selected all the
        // same.
        EXPECT_EQ(f1->selectedText(), "20");
    }
}

TEST_F(NumEditForm, EnterRunsTheExitCheckAndKeepsTheFocus)
{
    {
        qv::MessageBoxRecorder rec;
        Events ev(f1);
        f1->setText("5");
        QTest::keyClick(f1, Qt::Key_Return);
        // Enter raises OnExit although the focus stays, so a handler must not assume that the
        // field has been left.
        EXPECT_EQ(ev.exits, 1);
        EXPECT_TRUE(f1->hasFocus());
        // Enter on the keypad is a key of its own in Qt and must do the same as Return; the count
        // goes on to 2.
        QTest::keyClick(f1, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(ev.exits, 2);
        EXPECT_EQ(f1->text(), "5");
        EXPECT_EQ(rec.count(), 0u);
    }
    {
        qv::MessageBoxRecorder rec;
        Events ev(f1);
        f1->setText("5x");
        QTest::keyClick(f1, Qt::Key_Return);
        expectOneError(rec, notANumber("5x"));
        EXPECT_EQ(ev.exits, 0);
        EXPECT_TRUE(f1->hasFocus());
        EXPECT_EQ(f1->text(), "5x");
    }
}

TEST_F(NumEditForm, GetValueOfBadTextReportsSelectsAndTakesTheFocus)
{
    f2->setFocus();
    ASSERT_TRUE(f2->hasFocus());
    // With the point as separator the comma makes this no number. The box and the move of the
    // focus come from the program's read, while the user is in another field.
    f1->setText("12,5");
    qv::MessageBoxRecorder rec;
    EXPECT_EQ(f1->GetValue(), 0.0);
    expectOneError(rec, notANumber("12,5"));
    EXPECT_TRUE(f1->hasFocus());
    EXPECT_EQ(f1->selectedText(), "12,5");
    EXPECT_EQ(f1->text(), "12,5");
}

TEST_F(NumEditForm, GetValueOfAnEmptyField)
{
    f1->setText("");
    qv::MessageBoxRecorder rec;
    // An empty field is not quietly taken as 0: the result is 0, but the box is shown too.
    EXPECT_EQ(f1->GetValue(), 0.0);
    expectOneError(rec, "'' is not a valid numeric input.");
}

TEST_F(NumEditForm, ArrowsMoveAlongTheTabStopsAfterTheKey)
{
    qv::MessageBoxRecorder rec;
    // The moves wrap around at both ends: Down from f3 leads to f1, and Up from f1 to f3.
    struct {
        TNumEdit* from;
        Qt::Key key;
        TNumEdit* to;
    } cases[] = {{f1, Qt::Key_Down, f2}, {f2, Qt::Key_Down, f3}, {f3, Qt::Key_Down, f1}, {f1, Qt::Key_Up, f3},
        {f3, Qt::Key_Up, f2}, {f2, Qt::Key_Up, f1}};
    for (const auto& c : cases) {
        c.from->setFocus();
        ASSERT_TRUE(c.from->hasFocus());
        std::vector<int> keys;
        auto conn = QObject::connect(
            c.from, &TNumEdit::OnKeyDown, [&](int& k, Qt::KeyboardModifiers) { keys.push_back(k); });
        QTest::keyClick(c.from, c.key);
        QObject::disconnect(conn);
        EXPECT_EQ(keys, std::vector<int>{c.key});
        // Posted: nothing has moved while the key is being handled.
        EXPECT_TRUE(c.from->hasFocus());
        // Runs the posted move. Without this call the focus would still be on the field where the
        // key was pressed.
        QCoreApplication::processEvents();
        EXPECT_TRUE(c.to->hasFocus());
    }
    EXPECT_EQ(rec.count(), 0u);
}

TEST_F(NumEditForm, ArrowsSkipWhatIsNoTabStop)
{
    // A label takes no focus by default, so it is one more widget that the arrows must pass over.
    auto* label = new QLabel("x", &form);
    label->show();
    auto* disabled = new TNumEdit(&form);
    disabled->setEnabled(false);
    disabled->show();
    // Put both between f1 and f2 in the tab order.
    QWidget::setTabOrder(f1, disabled);
    // setTabOrder places its second widget right after its first, so the calls have to follow the
    // chain: f1, the disabled field, f2.
    QWidget::setTabOrder(disabled, f2);
    // f2 can still be clicked into but is no tab stop now. Neither it nor the disabled field may
    // stop the move, so Down from f1 ends at f3.
    f2->setFocusPolicy(Qt::ClickFocus);

    QTest::keyClick(f1, Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f3->hasFocus());
}

TEST_F(NumEditForm, AnArrowMoveRunsTheExitCheck)
{
    qv::MessageBoxRecorder rec;
    f1->setText("99");
    QTest::keyClick(f1, Qt::Key_Down);
    // The move is an ordinary change of focus, so the check runs here, when the posted move is
    // carried out, and not during the key press.
    QCoreApplication::processEvents();
    expectOneError(rec, "Value must be between 0 and 10");
    EXPECT_TRUE(f1->hasFocus());
    EXPECT_EQ(f1->selectedText(), "99");
}

TEST(NumEditRegister, PutsTheControlOnThePageCustom)
{
    Numedit::Register();
    const qv::ComponentInfo* info = qv::findComponent("TNumEdit");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->page, "Custom");
    EXPECT_EQ(info->includeFile, "controls/numedit/numedit.h");
    // Asserted, because calling an empty function object would throw instead of failing with a
    // clear message.
    ASSERT_TRUE(info->create);
    QWidget parent;
    // The new control belongs to parent and is destroyed with it at the end of the test.
    QWidget* w = info->create(&parent);
    auto* e = qobject_cast<TNumEdit*>(w);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->parent(), &parent);
    EXPECT_EQ(e->text(), "0");
}

} // namespace
