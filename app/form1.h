#pragma once
// The estimator window: four numeric inputs on the left, the four results
// of the attenuation model on the right, recomputed on every change.

#include <QWidget>

#include "model/edition.h"
#include "ui_form1.h"

class QShowEvent;

class TForm1 : public QWidget, private Ui_TForm1 {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    // The components of the form description, in declaration order.
    using Ui_TForm1::Dry;
    using Ui_TForm1::Frequency;
    using Ui_TForm1::GroupBox1;
    using Ui_TForm1::Label1;
    using Ui_TForm1::Label2;
    using Ui_TForm1::Label3;
    using Ui_TForm1::Label4;
    using Ui_TForm1::Label5;
    using Ui_TForm1::Oxygen;
    using Ui_TForm1::Panel1;
    using Ui_TForm1::Pressure;
    using Ui_TForm1::Temperature;
    using Ui_TForm1::Total;
    using Ui_TForm1::Water;
    using Ui_TForm1::WVD;

    // The edition of the line tables the results come from. The window
    // starts with the one chosen in an earlier run (P.676-9 if none was);
    // the context menu of the results (group box and panel) chooses another,
    // remembers it, and recomputes at once. SetEdition changes the edition
    // and the group box's title and recomputes, without remembering.
    Edition CurrentEdition() const { return FEdition; }
    void SetEdition(Edition Which);

public slots:
    // Bound to the change notification of all four fields.
    void ValueChange();
    // Loads the default atmosphere and computes once; run when the window
    // first comes up, never again.
    void FormActivate();

protected:
    void showEvent(QShowEvent* e) override;

private:
    // Pure blue text on a light base, a legible blue on a dark one. The
    // form's style sheet fixes the palettes when the form is polished, so
    // this is chosen once, for the palette the form is built under.
    void updateFieldColours();
    // Greys the result lines while they do not match the fields.
    void setResultsStale(bool stale);

    // The edition menu at Pos of Source (the group box or the panel).
    void ShowEditionMenu(QWidget* Source, const QPoint& Pos);

    Edition FEdition = Edition::P676_9;
    // The window is activated again after one of our own message boxes
    // closes or the user comes back from another application, and it may be
    // hidden and shown again; the defaults are loaded the first time only.
    bool FActivated = false;
};

// The application's main form.
extern TForm1* Form1;

// False while the form is built and while the defaults are loaded: then
// ValueChange does nothing.
extern bool InputsReady;

// The computation ValueChange runs (GaseousAttenuation). A replaceable
// pointer so that tests can observe or fault the computation.
using AttenuationFunction = double (*)(double Frequency, double Pressure, double Temperature,
    double WaterVapourDensity, double& DryLoss, double& OxygenLoss, double& WaterLoss);
extern AttenuationFunction AttenuationModel;

// The computation for the editions other than P.676-9 (GaseousAttenuation
// with the edition); P.676-9 goes through AttenuationModel, as it always has.
using EditionAttenuationFunction = double (*)(Edition Which, double Frequency, double Pressure,
    double Temperature, double WaterVapourDensity, double& DryLoss, double& OxygenLoss, double& WaterLoss);
extern EditionAttenuationFunction EditionAttenuationModel;
