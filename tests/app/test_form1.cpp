// The estimator window, built from its form description and driven the way a
// user drives it: typing into the fields, every message box captured.
#include "app/fieldcolour.h"
#include "app/form1.h"
#include "controls/numedit/numedit.h"
#include "model/p676.h"
#include "platform/locale.h"
#include "platform/messagebox.h"

#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

// Readable failure messages for texts.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
// Found by gtest through the namespace QColor lives in, so a failed colour comparison prints as
// "#0000ff" instead of raw bytes. name() leaves out the alpha value, so two colours that differ
// only in alpha print alike.
inline void PrintTo(const QColor& c, std::ostream* os)
{
    *os << c.name().toStdString();
}

namespace {

// Counts the calls that reach countedModel since SetUp. The first show makes one call, so the
// expected counts below read as 1 plus the computations the test itself causes.
int modelCalls = 0;

// The inputs of the last computation.
struct ModelInputs {
    // The members stand in the order of the model's first four arguments, because countedModel
    // fills them by position.
    double frequency = 0, pressure = 0, temperature = 0, wvd = 0;
};
// Keeps the values of the previous call when a computation is skipped, so a test that relies on it
// checks modelCalls or knows that the last text was a number.
ModelInputs lastInputs;

// Sits in AttenuationModel in place of the real function and passes everything on to it, so the
// window shows real results while the calls are counted.
double countedModel(double f, double p, double t, double rho, double& dry, double& oxygen, double& water)
{
    // Counted and recorded before the call, so a computation that ends in an exception still shows
    // up in both.
    ++modelCalls;
    lastInputs = {f, p, t, rho};
    return GaseousAttenuation(f, p, t, rho, dry, oxygen, water);
}

// Compared as whole texts and by position: water, oxygen, dry air, total, the same order in which
// results() collects the labels.
const char* const DefaultResults[4] = {"Water Vapour Loss 0.163 dB/km", "Oxygen Attenuation 0.007 dB/km",
    "Dry air continuum Loss 0.007 dB/km", "Total Gas Loss 0.178 dB/km"};

// A fresh window as the program builds it: the unit-level flag starts false
// and the model call is counted.
class EstimatorWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must be false before the form is built. A true left over from another test would let the
        // texts set during building start computations.
        InputsReady = false;
        modelCalls = 0;
        lastInputs = {};
        previousModel_ = AttenuationModel;
        // Installed before the form exists, so that a computation during building would be counted
        // as well.
        AttenuationModel = &countedModel;
        form = std::make_unique<TForm1>();
        // Form1 is a plain pointer to the form the fixture owns. Any test that builds another form
        // has to set it again.
        Form1 = form.get();
    }

    void TearDown() override
    {
        // Cleared before the form is destroyed, so the global does not point at a dead window
        // while the destructor runs.
        Form1 = nullptr;
        form.reset();
        // Restores the saved function even when the test itself put another model in, as the test
        // with the throwing lambda does.
        AttenuationModel = previousModel_;
        InputsReady = false;
    }

    // Shows the window (coming up the first time, it loads the defaults and
    // computes) and waits until it is the active window.
    void start()
    {
        form->show();
        form->activateWindow();
        // Activation arrives through the event loop. Without the wait, the focus checks and the
        // key events of the tests could run before the window has been activated and has loaded
        // its defaults.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // The user selects the whole field and types over it.
    static void typeInto(TNumEdit* field, const QString& keys)
    {
        // Focus gained by mouse does not make a line edit select its text, unlike focus gained by
        // Tab, hence the explicit selectAll() that follows.
        field->setFocus(Qt::MouseFocusReason);
        field->selectAll();
        // The first key replaces the selection and the others are appended, so typing "60" passes
        // through the texts "6" and "60" and gives two changes.
        QTest::keyClicks(field, keys);
    }

    // The user deletes the whole text.
    static void empty(TNumEdit* field)
    {
        field->setFocus(Qt::MouseFocusReason);
        field->selectAll();
        // With everything selected, one Backspace removes the whole text. The field goes to the
        // empty text in a single change, with no half-deleted numbers in between.
        QTest::keyClick(field, Qt::Key_Backspace);
    }

    // Returns the texts in the order of DefaultResults. A change to one order needs the same
    // change to the other.
    std::vector<QString> results() const
    {
        return {form->Water->text(), form->Oxygen->text(), form->Dry->text(), form->Total->text()};
    }

    static std::vector<QString> defaultResults()
    {
        std::vector<QString> r;
        for (const char* s : DefaultResults)
            r.push_back(QString::fromLatin1(s));
        return r;
    }

    // Greyed result lines belong to earlier inputs.
    bool resultsStale() const
    {
        // The water line gives the answer and the other three are checked against it. A window
        // with only some of its lines greyed therefore fails here, whichever answer the caller
        // expects.
        const bool stale = !form->Water->isEnabled();
        for (const QLabel* line : {form->Oxygen, form->Dry, form->Total})
            EXPECT_EQ(!line->isEnabled(), stale) << line->objectName().toStdString();
        return stale;
    }

    // Listed in the order Frequency, Pressure, Temperature, WVD. This is not the order in which
    // the window reads them, which starts with Pressure.
    std::vector<QString> fieldTexts() const
    {
        return {
            form->Frequency->text(), form->Pressure->text(), form->Temperature->text(), form->WVD->text()};
    }

    // Owns the window. Assigning a new form destroys the old one, after which Form1 has to be
    // pointed at the new one.
    std::unique_ptr<TForm1> form;

private:
    // The function found in AttenuationModel by SetUp, held for TearDown to put back.
    AttenuationFunction previousModel_ = nullptr;
};

// ---- Start-up --------------------------------------------------------------

TEST_F(EstimatorWindow, BuildingTheFormComputesNothing)
{
    EXPECT_EQ(modelCalls, 0);
    EXPECT_FALSE(InputsReady);
    EXPECT_EQ(fieldTexts(), (std::vector<QString>{"24.048", "1013", "15.0", "7.5"}));
    // Before the first computation the result labels still show the texts of the form description.
    EXPECT_EQ(results(), (std::vector<QString>{"Water", "Oxygen", "Dry", "Total"}));
}

TEST_F(EstimatorWindow, FirstShowLoadsTheDefaultsAndComputesExactlyOnce)
{
    start();
    EXPECT_TRUE(InputsReady);
    // Loading the defaults writes to several fields, yet it must not compute once for each of
    // them: the only computation comes after they are all in place.
    EXPECT_EQ(modelCalls, 1);
    EXPECT_EQ(fieldTexts(), (std::vector<QString>{"24.048", "1013", "15.0", "7.5"}));
    EXPECT_EQ(results(), defaultResults());
}

TEST_F(EstimatorWindow, FormActivateKeepsTheWaterVapourDensityItHolds)
{
    // WVD gets no default of its own: it keeps what the field holds.
    form->WVD->SetValue(0);
    // A value that differs from the default, so its replacement by 24.048 proves that the defaults
    // are loaded at the first show, while the 0 in WVD survives as "0.0".
    form->Frequency->SetValue(60);
    // SetValue changes the text, but InputsReady is still false before the first show, so nothing
    // is computed.
    EXPECT_EQ(modelCalls, 0);
    start();
    EXPECT_EQ(modelCalls, 1);
    EXPECT_EQ(fieldTexts(), (std::vector<QString>{"24.048", "1013", "15.0", "0.0"}));
    EXPECT_EQ(form->Water->text(), QStringLiteral("Water Vapour Loss 0.000 dB/km"));
}

TEST_F(EstimatorWindow, LaterActivationsAndShowsDoNotReloadTheDefaults)
{
    start();
    typeInto(form->Frequency, QStringLiteral("60"));
    typeInto(form->Temperature, QStringLiteral("20"));
    const int callsBefore = modelCalls;

    // A second top-level window takes the activation away, so that the form is activated a second
    // time without being hidden.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));

    EXPECT_EQ(modelCalls, callsBefore);
    // The texts are still "60" and "20" and not "60.000" and "20.0": what was typed stays as
    // typed, even after the focus has moved to another field.
    EXPECT_EQ(fieldTexts(), (std::vector<QString>{"60", "1013", "20", "7.5"}));

    // Hiding and showing gives the form a second show as well, the other way in which the defaults
    // might be loaded again.
    form->hide();
    form->show();
    EXPECT_EQ(modelCalls, callsBefore);
    EXPECT_EQ(fieldTexts(), (std::vector<QString>{"60", "1013", "20", "7.5"}));
}

// ---- Recomputation while typing ----------------------------------------------

TEST_F(EstimatorWindow, EveryKeystrokeRecomputes)
{
    start();
    typeInto(form->Frequency, QStringLiteral("183.310091"));
    EXPECT_EQ(form->Frequency->text(), QStringLiteral("183.310091"));
    // One computation per keystroke (the first one replaces the selection).
    EXPECT_EQ(modelCalls, 1 + 10);
    // The interference term makes the oxygen loss negative at this line.
    EXPECT_EQ(form->Oxygen->text(), QStringLiteral("Oxygen Attenuation -0.008 dB/km"));
    // The labels hold the result of the last keystroke. Those of the shorter texts, from "1" to
    // "183.31009", have been overwritten on the way.
    EXPECT_EQ(form->Water->text(), QStringLiteral("Water Vapour Loss 28.896 dB/km"));
}

TEST_F(EstimatorWindow, OxygenPeakAtSixtyGigahertz)
{
    start();
    typeInto(form->Frequency, QStringLiteral("60"));
    // 14.8349 dB/km.
    EXPECT_EQ(form->Oxygen->text(), QStringLiteral("Oxygen Attenuation 14.835 dB/km"));
}

TEST_F(EstimatorWindow, NoWaterVapourMeansNoWaterVapourLoss)
{
    start();
    typeInto(form->WVD, QStringLiteral("0"));
    EXPECT_EQ(form->Water->text(), QStringLiteral("Water Vapour Loss 0.000 dB/km"));
    // The start-up computation and one for the single key "0".
    EXPECT_EQ(modelCalls, 2);
}

TEST_F(EstimatorWindow, ResultsUseTheLocaleDecimalSeparator)
{
    // Has to be in force before the form is built. The form made by SetUp was filled with the
    // earlier separator, so it is replaced by one built under the comma.
    qv::ScopedDecimalSeparator comma(',');
    // The form description is loaded under the user's locale too.
    form = std::make_unique<TForm1>();
    // The assignment above destroyed the window Form1 pointed to, so the global is renewed before
    // anything is shown.
    Form1 = form.get();
    start();
    // The count covers both forms. The first was never shown and computed nothing, so the 1
    // belongs to the second.
    EXPECT_EQ(modelCalls, 1);
    EXPECT_EQ(form->Frequency->text(), QStringLiteral("24,048"));
    EXPECT_EQ(results(),
        (std::vector<QString>{"Water Vapour Loss 0,163 dB/km", "Oxygen Attenuation 0,007 dB/km",
            "Dry air continuum Loss 0,007 dB/km", "Total Gas Loss 0,178 dB/km"}));
}

// ---- Texts that are not numbers --------------------------------------------

class EmptiedField : public EstimatorWindow, public ::testing::WithParamInterface<const char*> {
protected:
    // Looks the field up by its object name, which is what the parameter holds. The result is null
    // if no child has that name, so the test asserts it before use.
    TNumEdit* field() const { return form->findChild<TNumEdit*>(QString::fromLatin1(GetParam())); }
};

TEST_P(EmptiedField, SkipsTheComputationSilentlyUntilTheFieldIsLeft)
{
    start();
    TNumEdit* f = field();
    // A fatal check, because the lines after it use the pointer.
    ASSERT_NE(f, nullptr);
    qv::MessageBoxRecorder boxes;
    empty(f);

    // Half-way through typing: no box, no computation, the lines greyed.
    EXPECT_EQ(boxes.count(), 0u);
    // Still the single computation of the start-up. The default results stay readable but greyed,
    // since they no longer belong to what the fields say.
    EXPECT_EQ(modelCalls, 1);
    EXPECT_EQ(results(), defaultResults());
    EXPECT_TRUE(resultsStale());
    EXPECT_EQ(QApplication::focusWidget(), f);

    // The field's own exit check reports the text.
    QTest::keyClick(f, Qt::Key_Return);
    // ASSERT and not EXPECT, because records()[0] is read next and would not exist if no box had
    // been raised.
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.records()[0].title, QStringLiteral("Error"));
    // The message quotes the text as it stands, so an empty field gives two quotes with nothing
    // between them.
    EXPECT_EQ(boxes.records()[0].text, QStringLiteral("'' is not a valid numeric input."));
    EXPECT_EQ(boxes.records()[0].icon, qv::MessageIcon::Error);
    EXPECT_EQ(modelCalls, 1);
    // The field keeps the focus after its box, so the user can correct the text at once.
    EXPECT_EQ(QApplication::focusWidget(), f);
}

INSTANTIATE_TEST_SUITE_P(
    EachField, EmptiedField, ::testing::Values("Frequency", "Pressure", "Temperature", "WVD"));

// Typing over a selected field, through texts that are not yet numbers:
// '\b' stands for Backspace.
struct TypingCase {
    // Object name of the field, used for findChild.
    const char* field;
    const char* keys;
    // The text expected in the field at the end, after the Backspaces have taken effect.
    const char* text;
    // Counts the keystrokes that leave a number in the field, which may be fewer than the keys
    // pressed.
    int computations; // after the one at start-up
    // Compared exactly. The values used, such as 0.5 and -12, have an exact double form.
    double value;     // the field's value in the last computation
};

void PrintTo(const TypingCase& c, std::ostream* os)
{
    *os << c.field << " " << c.text;
}

class TypingThrough : public EstimatorWindow, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(TypingThrough, ComputesWithWhatWasTypedAndShowsNoBox)
{
    start();
    const TypingCase& c = GetParam();
    TNumEdit* f = form->findChild<TNumEdit*>(QString::fromLatin1(c.field));
    ASSERT_NE(f, nullptr);
    qv::MessageBoxRecorder boxes;
    f->setFocus(Qt::MouseFocusReason);
    f->selectAll();
    // Sends the keys one at a time, because QTest::keyClicks takes plain text and the Backspaces
    // have to go out as key events of their own.
    for (const char* k = c.keys; *k; ++k) {
        if (*k == '\b')
            QTest::keyClick(f, Qt::Key_Backspace);
        else
            QTest::keyClick(f, *k);
    }
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(f->text(), QString::fromLatin1(c.text));
    EXPECT_EQ(modelCalls, 1 + c.computations);
    // Picks the recorded input that belongs to the field under test. WVD is what remains when the
    // field is none of the other three.
    const double used = f == form->Frequency ? lastInputs.frequency
        : f == form->Pressure                ? lastInputs.pressure
        : f == form->Temperature             ? lastInputs.temperature
                                             : lastInputs.wvd;
    EXPECT_EQ(used, c.value);
    // After the last key the field holds a number in its range, so lines greyed on the way must be
    // normal again.
    EXPECT_FALSE(resultsStale());
}

// The counts follow from the text after each key. "-\b-12" passes through "-", "", "-", "-1" and
// "-12", of which the last two are numbers: 2. "\b60" first clears the selection, then gives "6"
// and "60": 2. In "-\b\b3" the second Backspace finds an empty field and changes nothing, so only
// "3" counts: 1. "1e3" gives "1", "1e" and "1e3": 3.
INSTANTIATE_TEST_SUITE_P(HalfTypedNumbers, TypingThrough,
    ::testing::Values(TypingCase{"Temperature", "-5", "-5", 1, -5.0},
        TypingCase{"Temperature", "+7", "+7", 1, 7.0}, TypingCase{"Temperature", "-\b-12", "-12", 2, -12.0},
        TypingCase{"Frequency", "\b60", "60", 2, 60.0}, TypingCase{"WVD", "-\b\b3", "3", 1, 3.0},
        // "." reads as 0 and "1e" as 1: numbers, computed.
        TypingCase{"WVD", ".5", ".5", 2, 0.5}, TypingCase{"Pressure", "1e3", "1e3", 3, 1000.0}));

TEST_F(EstimatorWindow, StaleLinesComeBackWithTheNextComputation)
{
    start();
    EXPECT_FALSE(resultsStale());
    typeInto(form->Frequency, QStringLiteral("-"));
    EXPECT_TRUE(resultsStale());
    EXPECT_EQ(results(), defaultResults());
    // Leaves the field empty, which is no number either, so the lines stay greyed until a digit is
    // typed.
    QTest::keyClick(form->Frequency, Qt::Key_Backspace);
    EXPECT_TRUE(resultsStale());
    QTest::keyClicks(form->Frequency, QStringLiteral("24.048"));
    EXPECT_FALSE(resultsStale());
    // Equal to the defaults again because the typed text ends at the default frequency. The
    // computations for "2", "24" and so on were replaced one after the other.
    EXPECT_EQ(results(), defaultResults());
}

TEST_F(EstimatorWindow, LeavingAHalfTypedFieldReportsItOnce)
{
    start();
    qv::MessageBoxRecorder boxes;
    typeInto(form->Temperature, QStringLiteral("-"));
    EXPECT_EQ(boxes.count(), 0u);
    // Leaving the field is what triggers the report. Until then a lone sign counts as unfinished
    // typing and raises no box.
    QTest::keyClick(form->Temperature, Qt::Key_Tab);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.records()[0].title, QStringLiteral("Error"));
    EXPECT_EQ(boxes.records()[0].text, QStringLiteral("'-' is not a valid numeric input."));
    // The focus is given back with the text as typed and not selected, so
    // the user goes on typing after the sign.
    EXPECT_EQ(QApplication::focusWidget(), form->Temperature);
    EXPECT_FALSE(form->Temperature->hasSelectedText());
    QTest::keyClick(form->Temperature, Qt::Key_5);
    EXPECT_EQ(form->Temperature->text(), QStringLiteral("-5"));
    EXPECT_EQ(boxes.count(), 1u);
    // The start-up and the text "-5". Neither the lone "-" nor the attempt to leave the field
    // computed anything.
    EXPECT_EQ(modelCalls, 2);
    EXPECT_EQ(lastInputs.temperature, -5.0);
}

// What the user is not typing into keeps its report during the computation.
TEST_F(EstimatorWindow, ANonNumberInAnotherFieldIsReportedWhileTyping)
{
    start();
    // While the flag is false, a text can be put in without a computation and so without a report.
    // This plants the bad text before the test proper begins.
    InputsReady = false;
    form->Pressure->setText(QStringLiteral("x"));
    InputsReady = true;
    qv::MessageBoxRecorder boxes;
    // The key makes the window read all fields. Frequency holds the number 6, so the report can
    // only come from the "x" in Pressure.
    typeInto(form->Frequency, QStringLiteral("6"));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.records()[0].title, QStringLiteral("Error"));
    EXPECT_EQ(boxes.records()[0].text, QStringLiteral("'x' is not a valid numeric input."));
    EXPECT_EQ(modelCalls, 1);
    // The focus moves from the field being typed into to the one that was reported, where the
    // correction is needed.
    EXPECT_EQ(QApplication::focusWidget(), form->Pressure);
}

TEST_F(EstimatorWindow, ANonNumberPutInByAProgramIsReported)
{
    start();
    // The field has the focus here, just as when a user types. The same "-" entered by key raises
    // no box, so it is the way the text got in that makes the difference.
    form->Temperature->setFocus(Qt::MouseFocusReason);
    qv::MessageBoxRecorder boxes;
    form->Temperature->setText(QStringLiteral("-"));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.records()[0].text, QStringLiteral("'-' is not a valid numeric input."));
    EXPECT_EQ(modelCalls, 1);
}

TEST_F(EstimatorWindow, APastedOverflowIsReported)
{
    start();
    // Larger than the largest double, about 1.8e308. The text has the form of a number but no
    // value that fits.
    QGuiApplication::clipboard()->setText(QStringLiteral("1e400"));
    form->WVD->setFocus(Qt::MouseFocusReason);
    form->WVD->selectAll();
    qv::MessageBoxRecorder boxes;
    QTest::keyClick(form->WVD, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(form->WVD->text(), QStringLiteral("1e400"));
    ASSERT_EQ(boxes.count(), 1u);
    // The title is the application's and not "Error": an overflow goes through the general error
    // display, while a text that is not a number is reported under the field's own title.
    EXPECT_EQ(boxes.records()[0].title, QStringLiteral("Quorvane"));
    EXPECT_EQ(boxes.records()[0].text, QStringLiteral("Floating point overflow."));
    // The read of the field fails before the model is called.
    EXPECT_EQ(modelCalls, 1);
}

// Several fields without a number at once (texts put in while computing is
// off): the fields are read in the order Pressure, Temperature, Frequency,
// WVD, and the first bad one is the only one reported.
struct BadFields {
    // The members stand in reading order, so each row shows from left to right what the window
    // meets first.
    const char* pressure;
    const char* temperature;
    const char* frequency;
    const char* wvd;
    // The complete message expected, including the quoted text of the first bad field.
    const char* reported;
};

void PrintTo(const BadFields& c, std::ostream* os)
{
    *os << c.pressure << "," << c.temperature << "," << c.frequency << "," << c.wvd;
}

class SeveralBadFields : public EstimatorWindow, public ::testing::WithParamInterface<BadFields> {};

TEST_P(SeveralBadFields, OnlyTheFirstInReadingOrderIsReported)
{
    start();
    const BadFields& c = GetParam();
    InputsReady = false;
    form->Pressure->setText(QString::fromLatin1(c.pressure));
    form->Temperature->setText(QString::fromLatin1(c.temperature));
    form->Frequency->setText(QString::fromLatin1(c.frequency));
    form->WVD->setText(QString::fromLatin1(c.wvd));
    InputsReady = true;

    qv::MessageBoxRecorder boxes;
    // Called directly, because the texts went in while the flag was false and nothing has changed
    // since that would start a computation.
    form->ValueChange();
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.records()[0].title, QStringLiteral("Error"));
    EXPECT_EQ(boxes.records()[0].text, QString::fromLatin1(c.reported));
    EXPECT_EQ(modelCalls, 1);
    EXPECT_EQ(results(), defaultResults());
}

// The first four rows mend one field after the other, so the report moves from 'p' to 't', 'f' and
// 'w'. With two empty fields the texts would be the same, and it is the count of one box that
// shows the stop at the first. In the last row the "--1" in Temperature hides the overflow in WVD,
// which is read later.
INSTANTIATE_TEST_SUITE_P(ReadingOrder, SeveralBadFields,
    ::testing::Values(BadFields{"p", "t", "f", "w", "'p' is not a valid numeric input."},
        BadFields{"1013", "t", "f", "w", "'t' is not a valid numeric input."},
        BadFields{"1013", "15", "f", "w", "'f' is not a valid numeric input."},
        BadFields{"1013", "15", "24", "w", "'w' is not a valid numeric input."},
        BadFields{"", "15", "24", "", "'' is not a valid numeric input."},
        BadFields{"1013", "--1", "24", "1e400", "'--1' is not a valid numeric input."}));

TEST_F(EstimatorWindow, ClosingAFieldsBoxKeepsTheUsersValues)
{
    start();
    typeInto(form->Frequency, QStringLiteral("60"));
    typeInto(form->Pressure, QStringLiteral("900"));
    // These results belong to 60, 900 and the default temperature. They must outlast the emptied
    // field and its box.
    const std::vector<QString> before = results();
    const int callsBefore = modelCalls;

    qv::MessageBoxRecorder boxes;
    std::vector<QString> whileOpen;
    // Takes the field texts at the moment the box comes up. Comparing only afterwards would miss
    // values that were changed while it was open and then put back.
    boxes.setOnShow([&](const qv::MessageRecord&) { whileOpen = fieldTexts(); });
    // Emptying alone raises no box. It takes the Return on the next line, which runs the field's
    // exit check.
    empty(form->Temperature);
    QTest::keyClick(form->Temperature, Qt::Key_Return);

    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.records()[0].text, QStringLiteral("'' is not a valid numeric input."));
    const std::vector<QString> expected{"60", "900", "", "7.5"};
    EXPECT_EQ(whileOpen, expected);
    EXPECT_EQ(fieldTexts(), expected);
    EXPECT_EQ(results(), before);
    EXPECT_EQ(modelCalls, callsBefore);

    // Correcting the field computes again with the user's other values.
    QTest::keyClicks(form->Temperature, QStringLiteral("15"));
    EXPECT_EQ(fieldTexts(), (std::vector<QString>{"60", "900", "15", "7.5"}));
    EXPECT_EQ(boxes.count(), 1u);
    // One computation each for "1" and "15", both with the 60 and 900 typed earlier.
    EXPECT_EQ(modelCalls, callsBefore + 2);
}

// ---- Values outside a field's range ------------------------------------------

// A value outside its field's range still reaches the computation while it
// is typed, but what it gives does not belong to valid inputs: the results
// are greyed, as for a number only half typed, also after the field's range
// box, until every field holds a value in its range again.
TEST_F(EstimatorWindow, ResultsOfAValueOutOfRangeAreGreyedUntilEveryFieldIsInRangeAgain)
{
    start();
    qv::MessageBoxRecorder boxes;
    typeInto(form->Frequency, QStringLiteral("999"));
    // The model received the 999 although the field's upper bound is 350: the range decides the
    // greying, not whether to compute.
    EXPECT_EQ(lastInputs.frequency, 999.0);
    EXPECT_NE(results(), defaultResults());
    EXPECT_TRUE(resultsStale());
    // Tab starts the exit check, which finds 999 above 350, shows the range box and keeps the
    // focus in the field.
    QTest::keyClick(form->Frequency, Qt::Key_Tab);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.records()[0].title, QStringLiteral("Error"));
    EXPECT_EQ(boxes.records()[0].text, QStringLiteral("Value must be between 0.1 and 350"));
    EXPECT_EQ(QApplication::focusWidget(), form->Frequency);
    EXPECT_TRUE(resultsStale());

    // A second field out of range keeps them greyed after the first is mended.
    InputsReady = false;
    // Put in with computing off, so neither a computation nor a box comes from this step. The next
    // key typed into Frequency picks the 150 up.
    form->Temperature->setText(QStringLiteral("150"));
    InputsReady = true;
    typeInto(form->Frequency, QStringLiteral("24.048"));
    // Frequency is back at its default, but 150 lies above the Temperature limit of 100, so one
    // field is still out of range.
    EXPECT_TRUE(resultsStale());
    typeInto(form->Temperature, QStringLiteral("15"));
    EXPECT_FALSE(resultsStale());
    EXPECT_EQ(results(), defaultResults());
    // Still the one box for 999. The 150 was replaced before its field was ever left, so no exit
    // check saw it.
    EXPECT_EQ(boxes.count(), 1u);
}

struct RangeCase {
    const char* field;
    const char* text;
    // Whether the result lines are expected to be greyed after the text has been set.
    bool stale;
};

void PrintTo(const RangeCase& c, std::ostream* os)
{
    *os << c.field << " " << c.text;
}

class FieldRange : public EstimatorWindow, public ::testing::WithParamInterface<RangeCase> {};

// The ranges include their bounds, and the value compared is the number the
// text stands for.
TEST_P(FieldRange, GreysTheResultsOutsideTheRangeOnly)
{
    start();
    const RangeCase& c = GetParam();
    auto* f = form->findChild<TNumEdit*>(QString::fromLatin1(c.field));
    ASSERT_NE(f, nullptr);
    const int callsBefore = modelCalls;
    f->setText(QString::fromLatin1(c.text));
    // Setting the whole text is one change and gives one computation, on either side of the
    // bounds.
    EXPECT_EQ(modelCalls, callsBefore + 1);
    EXPECT_EQ(resultsStale(), c.stale);
}

INSTANTIATE_TEST_SUITE_P(Bounds, FieldRange,
    ::testing::Values(RangeCase{"Frequency", "0.1", false}, RangeCase{"Frequency", "350", false},
        RangeCase{"Frequency", "0.09", true}, RangeCase{"Frequency", "350.001", true},
        RangeCase{"Frequency", "1e-1", false}, RangeCase{"Pressure", "10000", false},
        RangeCase{"Pressure", "10001", true}, RangeCase{"Temperature", "-100", false},
        RangeCase{"Temperature", "100", false}, RangeCase{"Temperature", "-100.1", true},
        RangeCase{"Temperature", "100.5", true}, RangeCase{"WVD", "0", false}, RangeCase{"WVD", "50", false},
        RangeCase{"WVD", "-0.5", true}, RangeCase{"WVD", "51", true}));

// ---- Faults of the model ---------------------------------------------------

TEST_F(EstimatorWindow, ZeroPressureShowsOneDivisionByZeroAndKeepsTheResults)
{
    start();
    qv::MessageBoxRecorder boxes;
    // Zero is the lower bound of the Pressure range, so no range check applies and the fault of
    // the model is the only thing to report.
    typeInto(form->Pressure, QStringLiteral("0"));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.records()[0].title, QStringLiteral("Quorvane"));
    EXPECT_EQ(boxes.records()[0].text, QStringLiteral("Floating point division by zero."));
    EXPECT_EQ(boxes.records()[0].icon, qv::MessageIcon::Error);
    EXPECT_EQ(results(), defaultResults());
    EXPECT_EQ(form->Pressure->text(), QStringLiteral("0"));

    // The window stays usable: typing on computes again.
    QTest::keyClicks(form->Pressure, QStringLiteral("1013"));
    // The new digits follow the "0" that is still there. The text reads as 0.1 of nothing unusual:
    // "01", "010", "0101" and "01013" are the numbers 1, 10, 101 and 1013, and each computes
    // without a box.
    EXPECT_EQ(form->Pressure->text(), QStringLiteral("01013"));
    EXPECT_EQ(boxes.count(), 1u);
    EXPECT_EQ(results(), defaultResults());
}

struct FaultCase {
    const char* field;
    const char* text;
    // The message is checked in full, because it tells apart the kinds of fault that end in the
    // same display.
    const char* message;
};

class FaultyInput : public EstimatorWindow, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FaultyInput, IsReportedOnceByTheApplicationAndLeavesTheResults)
{
    start();
    auto* f = form->findChild<TNumEdit*>(QString::fromLatin1(GetParam().field));
    ASSERT_NE(f, nullptr);
    qv::MessageBoxRecorder boxes;
    // As if pasted: one change of the whole text.
    f->setText(QString::fromLatin1(GetParam().text));
    // Exactly one box: the fault must not be reported a second time by the field or by another
    // computation.
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.records()[0].title, QStringLiteral("Quorvane"));
    EXPECT_EQ(boxes.records()[0].text, QString::fromLatin1(GetParam().message));
    EXPECT_EQ(boxes.records()[0].icon, qv::MessageIcon::Error);
    EXPECT_EQ(results(), defaultResults());
    // The faulty text stays in the field for the user to correct. Only the computation is given
    // up.
    EXPECT_EQ(f->text(), QString::fromLatin1(GetParam().text));
    EXPECT_TRUE(form->isVisible());
}

void PrintTo(const FaultCase& c, std::ostream* os)
{
    *os << c.field << " " << c.text;
}

// The first three values also lie outside their fields' ranges, -100 to 100 and 0.1 to 350. They
// still reach the model, and what the user sees is the fault it raises and not the range box.
INSTANTIATE_TEST_SUITE_P(Faults, FaultyInput,
    ::testing::Values(
        // theta = 300 / 0
        FaultCase{"Temperature", "-273.15", "Floating point division by zero."},
        // below absolute zero theta is negative and its non-integral powers undefined
        FaultCase{"Temperature", "-300", "Invalid floating point operation."},
        // f^1.5 of a negative frequency
        FaultCase{"Frequency", "-10", "Invalid floating point operation."},
        // a number that fits no double: the field's read overflows
        FaultCase{"WVD", "1e400", "Floating point overflow."}));

TEST_F(EstimatorWindow, OverflowingTextIsNotComputed)
{
    start();
    qv::MessageBoxRecorder boxes;
    form->Frequency->setText(QStringLiteral("1e400"));
    EXPECT_EQ(boxes.count(), 1u);
    // Only the start-up computation: the overflow arises while the field is being read, so the
    // model is not reached.
    EXPECT_EQ(modelCalls, 1);
}

TEST_F(EstimatorWindow, AnyModelErrorReachesTheStandardErrorDisplay)
{
    start();
    // A lambda without captures converts to the plain function pointer. It takes the place of
    // countedModel, so modelCalls stands still from here on.
    AttenuationModel = [](double, double, double, double, double&, double&, double&) -> double {
        throw std::runtime_error("Floating point overflow");
    };
    qv::MessageBoxRecorder boxes;
    typeInto(form->WVD, QStringLiteral("8"));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.records()[0].title, QStringLiteral("Quorvane"));
    // The exception's text has no full stop at its end. The standard display adds one.
    EXPECT_EQ(boxes.records()[0].text, QStringLiteral("Floating point overflow."));
    EXPECT_EQ(results(), defaultResults());
}

// ---- The form description --------------------------------------------------

TEST_F(EstimatorWindow, WindowCaptionAndDesignedPosition)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Quorvane - Liebe Model"));
    EXPECT_EQ(form->objectName(), QStringLiteral("Form1"));
    // Read before any show, while the window still has the position set by the form description
    // and no window manager has moved it.
    EXPECT_EQ(form->pos(), QPoint(191, 114));
    // The client area holds the group box, the right-most and lowest control.
    EXPECT_EQ(form->size(), QSize(537, 166));
    // A widget that has not been shown may not have its final font and palette yet. Polishing
    // settles them without a show.
    form->ensurePolished();
    // family() gives the family that was asked for, so the check holds on a machine where that
    // font is not installed.
    EXPECT_EQ(form->font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(form->font().pixelSize(), 11);
    EXPECT_FALSE(form->font().bold());
    form->GroupBox1->ensurePolished();
    EXPECT_EQ(form->GroupBox1->font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(form->GroupBox1->font().pixelSize(), 11);
    EXPECT_FALSE(form->GroupBox1->font().bold());
    // The window's own background is the button face.
    EXPECT_EQ(form->palette().color(form->backgroundRole()), QApplication::palette().color(QPalette::Button));
}

struct FieldSettings {
    const char* name;
    QRect geometry;
    int decimals;
    // The upper bound comes before the lower one, so a row reads 350, 0.1.
    double max;
    double min;
    const char* text;
    const char* hint;
};

class FieldDescription : public EstimatorWindow, public ::testing::WithParamInterface<FieldSettings> {};

TEST_P(FieldDescription, HoldsTheStoredSettings)
{
    const FieldSettings& s = GetParam();
    auto* f = form->findChild<TNumEdit*>(QString::fromLatin1(s.name));
    ASSERT_NE(f, nullptr);
    // The fields are direct children of the form, which makes the geometries below positions in
    // its client area.
    EXPECT_EQ(f->parentWidget(), form.get());
    EXPECT_EQ(f->geometry(), s.geometry);
    EXPECT_EQ(f->Decimals(), s.decimals);
    EXPECT_EQ(f->Max(), s.max);
    EXPECT_EQ(f->Min(), s.min);
    EXPECT_FALSE(f->IntegerEdit());
    EXPECT_EQ(f->text(), QString::fromLatin1(s.text));
    EXPECT_EQ(f->toolTip(), QString::fromLatin1(s.hint));
    f->ensurePolished();
    EXPECT_EQ(f->font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(f->font().pixelSize(), 11);
    EXPECT_FALSE(f->font().bold());
    // Pure blue is the choice for a light base, so this expects the application to run with a
    // light palette.
    EXPECT_EQ(f->palette().color(QPalette::Text), QColor(0, 0, 255));
    // WVD alone has a limit of its own. 32767 is what a QLineEdit has when none is set.
    EXPECT_EQ(f->maxLength(), std::string(s.name) == "WVD" ? 25 : 32767);
}

void PrintTo(const FieldSettings& s, std::ostream* os)
{
    *os << s.name;
}

// The texts carry as many decimals as their field is set to: 3 for "24.048", none for "1013", 1
// for "15.0" and "7.5". The blank at the end of the Pressure hint is part of the stored text.
INSTANTIATE_TEST_SUITE_P(Fields, FieldDescription,
    ::testing::Values(FieldSettings{"Frequency", QRect(208, 16, 48, 21), 3, 350, 0.1, "24.048",
                          "Frequency in GHz. Range 0.1 - 350 GHz"},
        FieldSettings{
            "Pressure", QRect(208, 52, 48, 21), 0, 10000, 0, "1013", "Atmospheric Pressure in mB. "},
        FieldSettings{"Temperature", QRect(208, 88, 48, 21), 1, 100, -100, "15.0", "Air Temperature in C"},
        FieldSettings{"WVD", QRect(208, 124, 48, 21), 1, 50, 0, "7.5",
            "Water vapour density in grammes per cubic metre"}));

struct LabelSettings {
    const char* name;
    const char* parent;
    // Relative to the parent named above, so the values of labels in the group box or the panel
    // are not form coordinates.
    QPoint position;
    const char* text;
    int pixelSize;
    bool bold;
};

class LabelDescription : public EstimatorWindow, public ::testing::WithParamInterface<LabelSettings> {};

TEST_P(LabelDescription, HoldsItsTextFontAndPlace)
{
    const LabelSettings& s = GetParam();
    auto* label = form->findChild<QLabel*>(QString::fromLatin1(s.name));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->parentWidget()->objectName(), QString::fromLatin1(s.parent));
    if (std::string(s.name) != "Label5") { // placed from the measured text, below
        EXPECT_EQ(label->pos(), s.position);
    }
    EXPECT_EQ(label->text(), QString::fromLatin1(s.text));
    EXPECT_EQ(label->font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(label->font().pixelSize(), s.pixelSize);
    EXPECT_EQ(label->font().bold(), s.bold);
    EXPECT_EQ(
        label->palette().color(QPalette::WindowText), QApplication::palette().color(QPalette::WindowText));
    // Labels size themselves to their text: nothing of it is cut off.
    const QFontMetrics fm(label->font());
    // Measured with the label's own font, so the check holds whatever font the system puts in.
    EXPECT_GE(label->width(), fm.horizontalAdvance(label->text()));
    EXPECT_GE(label->height(), fm.height());
}

void PrintTo(const LabelSettings& s, std::ostream* os)
{
    *os << s.name;
}

// The blank before the bracket in Label4 is the place for the small "3" of Label5, which is a
// label of its own with a 7 pixel font.
INSTANTIATE_TEST_SUITE_P(Labels, LabelDescription,
    ::testing::Values(LabelSettings{"Label1", "Form1", {32, 20}, "Frequency (GHz)", 11, true},
        LabelSettings{"Label2", "Form1", {32, 56}, "Pressure (mB)", 11, true},
        LabelSettings{"Label3", "Form1", {32, 92}, "Temperature (C)", 11, true},
        LabelSettings{"Label4", "Form1", {32, 128}, "Water Vapour Density (g/m )", 11, true},
        LabelSettings{"Label5", "Form1", {184, 120}, "3", 7, false},
        LabelSettings{"Water", "GroupBox1", {12, 28}, "Water", 11, false},
        LabelSettings{"Oxygen", "GroupBox1", {13, 44}, "Oxygen", 11, false},
        LabelSettings{"Dry", "GroupBox1", {13, 60}, "Dry", 11, false},
        LabelSettings{"Total", "Panel1", {12, 9}, "Total", 13, true}));

TEST_F(EstimatorWindow, GroupBoxAndPanel)
{
    EXPECT_EQ(form->GroupBox1->geometry(), QRect(280, 8, 249, 145));
    EXPECT_EQ(form->GroupBox1->title(), QStringLiteral("Specific Attenuation (dB/km)"));
    EXPECT_EQ(form->Panel1->parentWidget(), form->GroupBox1);
    EXPECT_EQ(form->Panel1->geometry(), QRect(8, 104, 233, 33));
    EXPECT_EQ(form->Panel1->frameShape(), QFrame::Panel);
    EXPECT_EQ(form->Panel1->frameShadow(), QFrame::Raised);
    EXPECT_EQ(form->Panel1->frameWidth(), 2);
}

TEST_F(EstimatorWindow, SuperscriptThreeSitsOverTheBlankOfTheDensityLabel)
{
    start();
    const QString text = form->Label4->text();
    const QFontMetrics fm(form->Label4->font());
    // Dropping the last two characters, the blank and the bracket, leaves the text up to "(g/m".
    // Its width gives the left edge of the blank.
    const int blankLeft = form->Label4->x() + fm.horizontalAdvance(text.left(text.size() - 2));
    const int blankRight = blankLeft + fm.horizontalAdvance(QLatin1Char(' '));
    // The centre is compared and not the edges, since the digit may be wider than the blank in
    // some fonts.
    const int centre = form->Label5->x() + form->Label5->width() / 2;
    EXPECT_GE(centre, blankLeft);
    EXPECT_LE(centre, blankRight);
    // Raised, yet attached to the text: the digit stands above the label's
    // baseline but below the top of its capitals.
    const QFontMetrics small(form->Label5->font());
    const int digitBaseline = form->Label5->y() + small.ascent();
    const int textBaseline = form->Label4->y() + fm.ascent();
    // Vertical positions grow downwards, so a smaller value means a higher baseline.
    EXPECT_LT(digitBaseline, textBaseline);
    EXPECT_GT(digitBaseline, textBaseline - fm.capHeight());
}

TEST_F(EstimatorWindow, EveryControlLiesInsideItsParentAfterStartUp)
{
    start();
    const auto children = form->findChildren<QWidget*>();
    // Four fields, nine labels, the group box and the panel make 15. The check keeps the loop from
    // passing because it found too little.
    ASSERT_GE(children.size(), 15);
    for (const QWidget* w : children) {
        // A child that is a window has its geometry in screen coordinates, which cannot be
        // compared with the parent's rectangle.
        if (w->isWindow())
            continue;
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry()));
    }
}

TEST_F(EstimatorWindow, IsResizableAndTheControlsKeepTheirPlaces)
{
    start();
    EXPECT_LT(form->minimumWidth(), form->maximumWidth());
    EXPECT_LT(form->minimumHeight(), form->maximumHeight());
    form->resize(700, 300);
    QApplication::processEvents();
    EXPECT_EQ(form->Frequency->geometry(), QRect(208, 16, 48, 21));
    EXPECT_EQ(form->GroupBox1->geometry(), QRect(280, 8, 249, 145));
    // Smaller than the designed size. WVD starts at 124, below a height of 100, and must neither
    // move nor shrink.
    form->resize(300, 100);
    QApplication::processEvents();
    EXPECT_EQ(form->WVD->geometry(), QRect(208, 124, 48, 21));
}

TEST_F(EstimatorWindow, TheDesignedSizeIsTheSmallest)
{
    start();
    EXPECT_EQ(form->minimumSize(), QSize(537, 166));
    form->resize(300, 100);
    QApplication::processEvents();
    // The request for 300 by 100 is held at the minimum in both directions.
    EXPECT_EQ(form->size(), QSize(537, 166));
}

TEST_F(EstimatorWindow, TypingAtStartUpReplacesTheFrequency)
{
    start();
    EXPECT_EQ(QApplication::focusWidget(), form->Frequency);
    // The whole text is selected at start-up, which is why the keys below replace it without a
    // selectAll() by the test.
    EXPECT_EQ(form->Frequency->selectedText(), QStringLiteral("24.048"));
    QTest::keyClicks(form->Frequency, QStringLiteral("60"));
    EXPECT_EQ(form->Frequency->text(), QStringLiteral("60"));
    EXPECT_EQ(lastInputs.frequency, 60.0);
}

// ---- Light and dark palettes -------------------------------------------------

class FieldColours : public EstimatorWindow {
protected:
    void TearDown() override
    {
        // The window goes first, so the restored palette is not applied to a form that is about to
        // be destroyed.
        EstimatorWindow::TearDown();
        QApplication::setPalette(saved_);
    }

    static QPalette withBase(const QColor& base, const QColor& text)
    {
        // Starts from the current palette, so roles that are not listed keep their colours.
        // setColor without a group sets the active, inactive and disabled colours alike.
        QPalette p = QApplication::palette();
        for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Button})
            p.setColor(role, base);
        for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
            p.setColor(role, text);
        return p;
    }

    // The text colour of each field on the base the palette gives it.
    void expectFieldText(const char* what, const QColor& base, bool pureBlue)
    {
        for (TNumEdit* f : {form->Frequency, form->Pressure, form->Temperature, form->WVD}) {
            SCOPED_TRACE(std::string(what) + " " + f->objectName().toStdString());
            f->ensurePolished();
            const QColor text = f->palette().color(QPalette::Text);
            // The base must be the palette's own, or the contrast below would be measured against
            // a colour the field does not show.
            EXPECT_EQ(f->palette().color(QPalette::Base), base);
            if (pureBlue) {
                EXPECT_EQ(text, QColor(0, 0, 255));
            } else {
                EXPECT_NE(text, QColor(0, 0, 255));
                // On a dark base the blue stays at full strength and red and green are raised
                // together, so the colour gets lighter without changing its hue towards either.
                EXPECT_EQ(text.blue(), 255);
                EXPECT_EQ(text.red(), text.green());
                EXPECT_GE(
                    ContrastRatio(
                        {std::uint8_t(text.red()), std::uint8_t(text.green()), std::uint8_t(text.blue())},
                        {std::uint8_t(base.red()), std::uint8_t(base.green()), std::uint8_t(base.blue())}),
                    4.5);
            }
        }
    }

private:
    // Set when the fixture object is created, before SetUp and before any test changes the
    // palette.
    QPalette saved_ = QApplication::palette();
};

TEST_F(FieldColours, ADarkBaseFromTheStartGetsALegibleBlue)
{
    const QColor dark(0x2b, 0x2b, 0x2b);
    // Set before the form is built, so that the new window meets the dark base from its very first
    // step. The one SetUp made is replaced.
    QApplication::setPalette(withBase(dark, Qt::white));
    form = std::make_unique<TForm1>();
    Form1 = form.get();
    start();
    expectFieldText("dark", dark, false);
}

TEST_F(FieldColours, ALightBaseKeepsPureBlue)
{
    const QColor light(0xf0, 0xf0, 0xf0);
    QApplication::setPalette(withBase(light, Qt::black));
    form = std::make_unique<TForm1>();
    Form1 = form.get();
    start();
    expectFieldText("light", light, true);
}

// ---- The colours of the message boxes ---------------------------------------

// Builds, for every box the window raises, the real box the platform would
// show for it (without showing it), and keeps what it needs of it.
class BoxInspector {
public:
    BoxInspector()
    {
        // The handler keeps a pointer to this object, so the object must stay where it is and put
        // the previous handler back before it goes. That is why copying is ruled out.
        previous_ = qv::setMessageBoxHandler([this](QWidget* parent, const qv::MessageRecord& r) {
            // The box is deleted when the handler returns, so the text and the colours are copied
            // out below.
            const std::unique_ptr<QMessageBox> box = qv::createMessageBox(parent, r);
            box->ensurePolished();
            // The object name Qt gives to the label that holds the text of a message box.
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            // Leaves the handler only, not the test. Nothing is added for that box then, and the
            // size check in the test fails as well.
            ASSERT_NE(label, nullptr);
            label->ensurePolished();
            texts.push_back(label->text());
            textColours.push_back(label->palette().color(QPalette::WindowText));
            // The palette the application gives to a widget of this class, taken as the measure
            // for what the label really has. The three lists grow together, so one index means the
            // same box in each.
            expectedColours.push_back(QApplication::palette(label).color(QPalette::WindowText));
        });
    }
    ~BoxInspector() { qv::setMessageBoxHandler(std::move(previous_)); }
    BoxInspector(const BoxInspector&) = delete;
    BoxInspector& operator=(const BoxInspector&) = delete;

    std::vector<QString> texts;
    std::vector<QColor> textColours;
    std::vector<QColor> expectedColours;

private:
    qv::MessageBoxHandler previous_;
};

// A field's box writes its text in the application's colours, not in the
// field's blue, on a light palette and on a dark one alike.
TEST_F(FieldColours, AFieldsBoxKeepsTheApplicationsTextColour)
{
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        QApplication::setPalette(dark ? withBase(QColor(0x2b, 0x2b, 0x2b), Qt::white)
                                      : withBase(QColor(0xf0, 0xf0, 0xf0), Qt::black));
        form = std::make_unique<TForm1>();
        Form1 = form.get();
        start();
        // Created after the start-up, so that the list begins with the first box the typing below
        // raises.
        BoxInspector boxes;
        typeInto(form->Frequency, QStringLiteral("999"));
        QTest::keyClick(form->Frequency, Qt::Key_Tab);
        // Brings Frequency back into its range. Otherwise leaving it for Pressure would raise
        // another range box and the count would not be 2.
        typeInto(form->Frequency, QStringLiteral("24.048"));
        empty(form->Pressure);
        QTest::keyClick(form->Pressure, Qt::Key_Return);
        ASSERT_EQ(boxes.texts.size(), 2u);
        EXPECT_EQ(boxes.texts[0], QStringLiteral("Value must be between 0.1 and 350"));
        EXPECT_EQ(boxes.texts[1], QStringLiteral("'' is not a valid numeric input."));
        for (std::size_t i = 0; i < boxes.texts.size(); ++i) {
            EXPECT_EQ(boxes.textColours[i], boxes.expectedColours[i]) << boxes.texts[i].toStdString();
            // Checks against fixed colours too, so a wrong application palette cannot make both
            // sides of the comparison above wrong in the same way.
            EXPECT_EQ(boxes.textColours[i], dark ? QColor(Qt::white) : QColor(Qt::black));
        }
        // SetUp and TearDown run once for the whole test, so each pass clears the form, the global
        // and the flag itself. The next form has to start with InputsReady false.
        form.reset();
        Form1 = nullptr;
        InputsReady = false;
    }
}

// The field's own context menu (undo, cut, paste...) is a window of the
// field's: its items keep the application's colours too.
TEST_F(FieldColours, AFieldsContextMenuKeepsTheApplicationsTextColour)
{
    start();
    for (TNumEdit* f : {form->Frequency, form->Pressure, form->Temperature, form->WVD}) {
        SCOPED_TRACE(f->objectName().toStdString());
        // The caller owns the menu this returns. The unique_ptr deletes it at the end of each
        // pass, while the field it belongs to still exists.
        const std::unique_ptr<QMenu> menu(f->createStandardContextMenu());
        menu->ensurePolished();
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            EXPECT_EQ(menu->palette().color(role), QApplication::palette(menu.get()).color(role)) << role;
        // The field itself stays blue.
        EXPECT_EQ(f->palette().color(QPalette::Text), QColor(0, 0, 255));
    }
}

TEST_F(EstimatorWindow, TabMovesThroughTheFieldsInOrderAndWraps)
{
    start();
    form->Frequency->setFocus(Qt::MouseFocusReason);
    // Starts with the field after Frequency and ends with Frequency, so the last step is the wrap
    // from WVD.
    const std::vector<QWidget*> order{form->Pressure, form->Temperature, form->WVD, form->Frequency};
    for (QWidget* expected : order) {
        // Sent to whatever has the focus now, so each step goes on from where the one before
        // really ended.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected) << expected->objectName().toStdString();
    }
    // Only the four fields take the focus.
    for (const QWidget* w : form->findChildren<QWidget*>()) {
        // The cast gives null for anything that is not a TNumEdit: the labels, the group box and
        // the panel, which must not take the focus by Tab or by click.
        if (!qobject_cast<const TNumEdit*>(w)) {
            EXPECT_EQ(w->focusPolicy(), Qt::NoFocus) << w->objectName().toStdString();
        }
    }
}

} // namespace
