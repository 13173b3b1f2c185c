#include "app/form1.h"

#include "app/editionchoice.h"
#include "app/fieldcolour.h"
#include "app/resultformat.h"
#include "controls/numedit/numedit.h"
#include "model/p676.h"
#include "platform/application.h"
#include "platform/locale.h"
#include "ui_form1.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QShowEvent>

#include <exception>

TForm1* Form1 = nullptr;
bool InputsReady = false;
AttenuationFunction AttenuationModel = &GaseousAttenuation;
EditionAttenuationFunction EditionAttenuationModel = &GaseousAttenuation;

namespace {

// Labels size themselves to their text, as the form's labels were designed to.
void sizeToText(QLabel* label)
{
    label->ensurePolished();
    label->adjustSize();
}

// Parses a field without side effects; a text that is not a number ends this
// recomputation, so that one bad field never also produces a misleading model
// error from the placeholder value the read returns. The field the user is
// typing into may hold a number only half typed ("-", "1e", nothing after a
// Backspace): a box now would take the next keys and leave the text selected
// for the next digit to replace, so that field is left to its exit check.
// Any other field, or a text put in by a program, gets its own report (box,
// selection, focus) at once.
bool readField(TNumEdit* field, double& value)
{
    if (field->TryGetValue(value))
        return true;
    if (!field->UserIsTyping())
        field->GetValue();
    return false;
}

// A field's range is checked only when the field is left, so a value outside
// it is computed while it is typed (and stays in the field after the range
// box); the results it gives are shown, but not as valid ones. The value is
// compared as the field's exit check compares it, bounds included.
bool inRange(const TNumEdit* field, double value)
{
    return value >= field->Min() && value <= field->Max();
}

// The rule names the field's class: a rule without a selector would also
// colour every window the field opens, such as its context menu.
QString colourSheet(Rgb c)
{
    return QStringLiteral("TNumEdit { color: #%1%2%3; }")
        .arg(c.r, 2, 16, QLatin1Char('0'))
        .arg(c.g, 2, 16, QLatin1Char('0'))
        .arg(c.b, 2, 16, QLatin1Char('0'));
}

void showResult(QLabel* label, const char* prefix, double value, char sep)
{
    label->setText(QString::fromLatin1(prefix) + QString::fromStdString(FormatResult(value, sep))
        + QStringLiteral(" dB/km"));
    sizeToText(label);
}

} // namespace

TForm1::~TForm1() = default;

TForm1::TForm1(QWidget* parent) : QWidget(parent), FUi(std::make_unique<Ui_TForm1>())
{
    FUi->setupUi(this);
    Frequency = FUi->Frequency;
    Pressure = FUi->Pressure;
    Temperature = FUi->Temperature;
    WVD = FUi->WVD;
    Label1 = FUi->Label1;
    Label2 = FUi->Label2;
    Label3 = FUi->Label3;
    Label4 = FUi->Label4;
    Label5 = FUi->Label5;
    GroupBox1 = FUi->GroupBox1;
    Water = FUi->Water;
    Oxygen = FUi->Oxygen;
    Panel1 = FUi->Panel1;
    Total = FUi->Total;
    Dry = FUi->Dry;
    // The designed position is that of the window's outer frame.
    move(191, 114);

    for (QLabel* label : {Label1, Label2, Label3, Label4, Label5, Water, Oxygen, Dry, Total})
        sizeToText(label);

    // Label5 is a superscript "3" over the blank that Label4 leaves before its
    // closing parenthesis. The designed pixel position assumes the metrics of
    // the original font, so place it from the text as measured in the font
    // actually used: centred over that blank, standing on the x-height line.
    const QString text = Label4->text();
    const qsizetype blank = text.lastIndexOf(QLatin1Char(' '));
    const QFontMetrics fm(Label4->font());
    const QFontMetrics small(Label5->font());
    const int blankLeft = Label4->x() + fm.horizontalAdvance(text.left(blank));
    const int blankWidth = fm.horizontalAdvance(QLatin1Char(' '));
    const int baseline = Label4->y() + fm.ascent() - fm.xHeight();
    Label5->move(blankLeft + (blankWidth - Label5->width()) / 2, baseline - small.ascent());

    // The results' context menu chooses the edition. The labels inside pass
    // a right click on to the panel or the group box that holds them.
    FEdition = LoadWindowEdition();
    GroupBox1->setTitle(ResultsTitle(FEdition));
    for (QWidget* source : {static_cast<QWidget*>(GroupBox1), static_cast<QWidget*>(Panel1)}) {
        source->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(source, &QWidget::customContextMenuRequested, this,
            [this, source](const QPoint& pos) { ShowEditionMenu(source, pos); });
    }

    // The designed size is the smallest that shows every control whole.
    setMinimumSize(size());
    updateFieldColours();
}

void TForm1::updateFieldColours()
{
    for (TNumEdit* field : {Frequency, Pressure, Temperature, WVD}) {
        const QColor base = field->palette().color(QPalette::Base);
        const QString sheet = colourSheet(FieldTextColour({static_cast<std::uint8_t>(base.red()),
            static_cast<std::uint8_t>(base.green()), static_cast<std::uint8_t>(base.blue())}));
        // Setting a sheet repolishes the field; only a real change does it.
        if (field->styleSheet() != sheet)
            field->setStyleSheet(sheet);
    }
}

void TForm1::setResultsStale(bool stale)
{
    // Greyed lines still read as the last results, but no longer claim to
    // belong to what the fields now hold.
    for (QLabel* label : {Dry, Water, Oxygen, Total})
        label->setEnabled(!stale);
}

void TForm1::SetEdition(Edition Which)
{
    FEdition = Which;
    GroupBox1->setTitle(ResultsTitle(Which));
    ValueChange();
}

void TForm1::ShowEditionMenu(QWidget* Source, const QPoint& Pos)
{
    QMenu* menu = CreateEditionMenu(this, FEdition, [this](Edition chosen) {
        SaveWindowEdition(chosen);
        SetEdition(chosen);
    });
    // Not modal: the menu closes itself, and the window stays responsive.
    menu->popup(Source->mapToGlobal(Pos));
}

void TForm1::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // The first time the window comes up is the moment the defaults are
    // loaded. Tying it to the first show rather than to the platform's
    // activation keeps it independent of the window manager's focus policy.
    if (!FActivated) {
        FActivated = true;
        FormActivate();
        // Typing at once replaces the frequency, as it does in a field
        // entered by Tab or the arrow keys.
        Frequency->setFocus(Qt::OtherFocusReason);
        Frequency->selectAll();
    }
}

void TForm1::FormActivate()
{
    InputsReady = false;
    Pressure->SetValue(1013);
    Temperature->SetValue(15);
    Frequency->SetValue(24.048);
    InputsReady = true;
    ValueChange();
}

void TForm1::ValueChange()
{
    if (!InputsReady)
        return;
    // Errors are reported here rather than left to the event loop: this runs
    // inside the edit's change notification, and an exception must not unwind
    // through the widget code that emitted it.
    try {
        double pressure = 0, temperature = 0, frequency = 0, wvd = 0;
        // Until a computation completes, the result lines belong to earlier
        // inputs.
        setResultsStale(true);
        if (!readField(Pressure, pressure) || !readField(Temperature, temperature)
            || !readField(Frequency, frequency) || !readField(WVD, wvd))
            return;

        double dry = 0, oxygen = 0, water = 0;
        const double total = FEdition == Edition::P676_9
            ? AttenuationModel(frequency, pressure, temperature, wvd, dry, oxygen, water)
            : EditionAttenuationModel(FEdition, frequency, pressure, temperature, wvd, dry, oxygen, water);

        const char sep = qv::decimalSeparator();
        showResult(Dry, "Dry air continuum Loss ", dry, sep);
        showResult(Water, "Water Vapour Loss ", water, sep);
        showResult(Oxygen, "Oxygen Attenuation ", oxygen, sep);
        showResult(Total, "Total Gas Loss ", total, sep);
        setResultsStale(!(inRange(Pressure, pressure) && inRange(Temperature, temperature)
            && inRange(Frequency, frequency) && inRange(WVD, wvd)));
    } catch (const std::exception& error) {
        qv::showStandardError(QString::fromLocal8Bit(error.what()));
    }
}
