// Choosing the edition of the line tables in the estimator window: the
// results' context menu, the group box's title, the recomputation and the
// setting remembered for the next run (kept in this run's own folder by the
// test main, never the user's).
#include "app/editionchoice.h"
#include "app/form1.h"
#include "model/p676.h"
#include "tests/model/reference.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

// Lets GoogleTest print the text of a QString in failure messages. It sits in the global namespace
// because QString does, and argument-dependent lookup searches there.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Opens the store anew on each call, under the names the tests expect the window to use. QSettings
// cannot be copied, so returning it by value works only because the object is built directly in
// the caller.
QSettings WindowSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvane"),
        QStringLiteral("quorvane"));
}

TEST(ResultsTitle, NamesEveryEditionButTheDesignedOne)
{
    EXPECT_EQ(ResultsTitle(Edition::P676_9), QStringLiteral("Specific Attenuation (dB/km)"));
    EXPECT_EQ(ResultsTitle(Edition::P676_10), QStringLiteral("Specific Attenuation (dB/km), P.676-10"));
    EXPECT_EQ(ResultsTitle(Edition::P676_13), QStringLiteral("Specific Attenuation (dB/km), P.676-13"));
}

TEST(WindowEditionSetting, StoredValuesAndWhatTheyName)
{
    struct Case {
        std::optional<QVariant> stored; // nothing stored when empty
        Edition loaded;
    };
    // The numbers 9, 10 and 13 name their own editions, and 11 and 12 load as P.676-13. Numbers
    // outside that range, such as 14 or 0, and text that is no number fall back to P.676-9. The
    // text "10" must count as the number, because a settings file can hand numbers back as
    // strings.
    const Case cases[] = {
        {std::nullopt, Edition::P676_9},
        {QVariant(9), Edition::P676_9},
        {QVariant(10), Edition::P676_10},
        {QVariant(11), Edition::P676_13},
        {QVariant(12), Edition::P676_13},
        {QVariant(13), Edition::P676_13},
        {QVariant(QStringLiteral("10")), Edition::P676_10},
        {QVariant(14), Edition::P676_9},
        {QVariant(0), Edition::P676_9},
        {QVariant(QStringLiteral("P.676-13")), Edition::P676_9},
        {QVariant(QString()), Edition::P676_9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored->toString().toStdString() : std::string("(none)"));
        {
            // The inner block ends the life of s, which writes its changes out before
            // LoadWindowEdition reads them. Clearing first removes the value of the case before.
            QSettings s = WindowSettings();
            s.clear();
            if (c.stored)
                s.setValue(QLatin1String(kEditionSettingKey), *c.stored);
        }
        EXPECT_EQ(LoadWindowEdition(), c.loaded);
    }
}

TEST(WindowEditionSetting, SavedAsTheEditionNumber)
{
    struct Case {
        Edition edition;
        int number;
    };
    // P.676-9 is also what loads when nothing is stored, so the raw number is checked as well: a
    // missing key would read as 0, not 9.
    for (const Case& c : {Case{Edition::P676_10, 10}, Case{Edition::P676_13, 13}, Case{Edition::P676_9, 9}}) {
        WindowSettings().clear();
        SaveWindowEdition(c.edition);
        EXPECT_EQ(WindowSettings().value(QLatin1String(kEditionSettingKey)).toInt(), c.number);
        EXPECT_EQ(LoadWindowEdition(), c.edition);
    }
}

// What the window asked of the model.
struct ModelCall {
    std::optional<Edition> edition; // empty: through the P.676-9 hook
    double f;
};
// Global because the model hooks are plain function pointers, which cannot carry a test's own
// state. SetUp empties it for each test.
std::vector<ModelCall> modelCalls;

// Stands in for the P.676-9 hook: it notes the call and passes it to the real model, so the window
// still shows true results.
double recordedNinth(double f, double p, double t, double rho, double& dry, double& oxygen, double& water)
{
    modelCalls.push_back({std::nullopt, f});
    return GaseousAttenuation(f, p, t, rho, dry, oxygen, water);
}

double recordedEdition(
    Edition e, double f, double p, double t, double rho, double& dry, double& oxygen, double& water)
{
    modelCalls.push_back({e, f});
    return GaseousAttenuation(e, f, p, t, rho, dry, oxygen, water);
}

// Gives each test empty settings, recording hooks and no window. Tests create the window
// themselves, most of them through start(), so they can act before it exists or build a second
// one.
class EditionChoice : public ::testing::Test {
protected:
    void SetUp() override
    {
        WindowSettings().clear();
        InputsReady = false;
        modelCalls.clear();
        // The hooks are swapped before any window is built, so that even its first computation is
        // recorded.
        previousNinth_ = AttenuationModel;
        previousEdition_ = EditionAttenuationModel;
        AttenuationModel = &recordedNinth;
        EditionAttenuationModel = &recordedEdition;
    }

    void TearDown() override
    {
        closeMenus();
        // Form1 does not own the window, so it is cleared before the window is destroyed and never
        // points to a dead object. The hooks go back after that, when no window is left to call
        // them.
        Form1 = nullptr;
        form.reset();
        AttenuationModel = previousNinth_;
        EditionAttenuationModel = previousEdition_;
        InputsReady = false;
        WindowSettings().clear();
    }

    void start()
    {
        form = std::make_unique<TForm1>();
        // Form1 is set before show(), because showing the window is what sets off the first
        // computation.
        Form1 = form.get();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    static void closeMenus()
    {
        // A loop, since closing one popup can leave another one active beneath it.
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }

    // A right click where the user would make it, through the window, so that
    // the platform turns it into a context-menu request; returns the menu
    // that opened.
    QMenu* rightClick(QWidget* target, QPoint at = {})
    {
        // The default point is null and means the centre of the target. An explicit (0, 0) is null
        // as well, so a test that wants a corner passes something like {4, 4}.
        if (at.isNull())
            at = target->rect().center();
        const QPoint inWindow = target->mapTo(form.get(), at);
        QTest::mouseClick(form->windowHandle(), Qt::RightButton, {}, inWindow);
        // Null when no popup opened, or when the popup is not a menu. The test for clicks outside
        // the results depends on this.
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    static QAction* entryFor(QMenu* menu, int editionNumber)
    {
        // Entries that cannot be checked are passed over, so only the edition choices can match
        // the number.
        for (QAction* a : menu->actions())
            if (a->isCheckable() && a->data().toInt() == editionNumber)
                return a;
        return nullptr;
    }

    // The user clicks the menu entry of an edition.
    static void choose(QMenu* menu, int editionNumber)
    {
        QAction* entry = entryFor(menu, editionNumber);
        ASSERT_NE(entry, nullptr);
        // actionGeometry is in the menu's own coordinates, which are the ones mouseClick expects
        // for that widget.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    }

    // Water, oxygen, dry, total: the expected lists must keep this order.
    std::vector<QString> results() const
    {
        return {form->Water->text(), form->Oxygen->text(), form->Dry->text(), form->Total->text()};
    }

    std::unique_ptr<TForm1> form;

private:
    AttenuationFunction previousNinth_ = nullptr;
    EditionAttenuationFunction previousEdition_ = nullptr;
};

// Each line is rounded by itself, so the parts shown need not add up to the total shown: 0.163 +
// 0.007 + 0.007 is 0.177, while the total reads 0.178.
const std::vector<QString> kNinthDefaults = {"Water Vapour Loss 0.163 dB/km",
    "Oxygen Attenuation 0.007 dB/km", "Dry air continuum Loss 0.007 dB/km", "Total Gas Loss 0.178 dB/km"};

TEST_F(EditionChoice, StartsWithP676_9AndTheDesignedTitle)
{
    start();
    EXPECT_EQ(form->CurrentEdition(), Edition::P676_9);
    EXPECT_EQ(form->GroupBox1->title(), QStringLiteral("Specific Attenuation (dB/km)"));
    EXPECT_EQ(results(), kNinthDefaults);
    // Showing the window computes exactly once. The empty edition below means the call came
    // through the P.676-9 hook, not the one that takes an edition.
    ASSERT_EQ(modelCalls.size(), 1u);
    EXPECT_EQ(modelCalls[0].edition, std::nullopt);
    // Nothing is stored until the user chooses.
    EXPECT_FALSE(WindowSettings().contains(QLatin1String(kEditionSettingKey)));
}

TEST_F(EditionChoice, TheMenuOffersEveryEditionWithTheCurrentChecked)
{
    start();
    QMenu* menu = rightClick(form->GroupBox1, {8, 8});
    ASSERT_NE(menu, nullptr);
    for (int number : {9, 10, 13}) {
        SCOPED_TRACE(number);
        QAction* entry = entryFor(menu, number);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->isChecked(), number == 9);
        // The space after the number makes the whole number match, not just its first digits.
        EXPECT_TRUE(entry->text().startsWith(QStringLiteral("P.676-%1 ").arg(number)));
    }
}

TEST_F(EditionChoice, ChoosingP676_13RecomputesAtOnceAndNamesItInTheTitle)
{
    start();
    // Drops the computation made on opening, so the count below covers the choice alone.
    modelCalls.clear();
    QMenu* menu = rightClick(form->Panel1, {4, 4});
    ASSERT_NE(menu, nullptr);
    choose(menu, 13);
    // Choosing an entry must also have closed the menu.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(form->CurrentEdition(), Edition::P676_13);
    EXPECT_EQ(form->GroupBox1->title(), QStringLiteral("Specific Attenuation (dB/km), P.676-13"));
    ASSERT_EQ(modelCalls.size(), 1u);
    EXPECT_EQ(modelCalls[0].edition, Edition::P676_13);
    EXPECT_EQ(modelCalls[0].f, 24.048);

    // The tests' own transcription with the P.676-13 tables gives water
    // 0.15753, oxygen 0.0070987, dry 0.0072841 and total 0.17191 dB/km at the
    // default atmosphere.
    const reference::Losses ref = reference::Compute(reference::TablesP676_13(), 24.048, 1013, 15, 7.5);
    // The tolerances are half a unit in the last digit quoted above, so these four lines tie the
    // reference to those figures. The window's text is then the same figures to three decimals:
    // 0.15753 shows as 0.158 and 0.17191 as 0.172. Oxygen and dry air read 0.007 in both editions,
    // so only the water and total lines tell them apart.
    EXPECT_NEAR(ref.Water, 0.15753, 0.5e-5);
    EXPECT_NEAR(ref.Oxygen, 0.0070987, 0.5e-7);
    EXPECT_NEAR(ref.Dry, 0.0072841, 0.5e-7);
    EXPECT_NEAR(ref.Total, 0.17191, 0.5e-5);
    EXPECT_EQ(results(),
        (std::vector<QString>{"Water Vapour Loss 0.158 dB/km", "Oxygen Attenuation 0.007 dB/km",
            "Dry air continuum Loss 0.007 dB/km", "Total Gas Loss 0.172 dB/km"}));
}

TEST_F(EditionChoice, RightClicksOnTheResultLinesOpenTheMenuToo)
{
    start();
    // The casts give the list a single element type, which the range-based for needs to deduce it.
    for (QWidget* where : {static_cast<QWidget*>(form->Water), static_cast<QWidget*>(form->Oxygen),
             static_cast<QWidget*>(form->Dry), static_cast<QWidget*>(form->Total),
             static_cast<QWidget*>(form->GroupBox1), static_cast<QWidget*>(form->Panel1)}) {
        SCOPED_TRACE(where->objectName().toStdString());
        EXPECT_NE(rightClick(where), nullptr);
        // Closed each time, so that a menu left from one target cannot pass for the menu of the
        // next.
        closeMenus();
    }
    // Outside the results, on an input's label, nothing opens.
    EXPECT_EQ(rightClick(form->Label1), nullptr);
}

TEST_F(EditionChoice, TheChoiceIsRememberedForTheNextRun)
{
    start();
    QMenu* menu = rightClick(form->GroupBox1, {8, 8});
    ASSERT_NE(menu, nullptr);
    choose(menu, 10);
    EXPECT_EQ(WindowSettings().value(QLatin1String(kEditionSettingKey)).toInt(), 10);

    // The next run: a new window, built and shown as the program does.
    Form1 = nullptr;
    form.reset();
    // Resets what a new process would start with. The settings are left alone, so they are the
    // only way the choice can reach the second window.
    InputsReady = false;
    modelCalls.clear();
    start();
    EXPECT_EQ(form->CurrentEdition(), Edition::P676_10);
    EXPECT_EQ(form->GroupBox1->title(), QStringLiteral("Specific Attenuation (dB/km), P.676-10"));
    ASSERT_EQ(modelCalls.size(), 1u);
    EXPECT_EQ(modelCalls[0].edition, Edition::P676_10);
}

TEST_F(EditionChoice, BackToP676_9RestoresTheDesignedTitleAndResults)
{
    start();
    choose(rightClick(form->GroupBox1, {8, 8}), 13);
    ASSERT_EQ(form->CurrentEdition(), Edition::P676_13);
    modelCalls.clear();
    QMenu* menu = rightClick(form->GroupBox1, {8, 8});
    ASSERT_NE(menu, nullptr);
    // The check mark has to follow the choice, not stay on the edition the window started with.
    EXPECT_TRUE(entryFor(menu, 13)->isChecked());
    choose(menu, 9);
    EXPECT_EQ(form->CurrentEdition(), Edition::P676_9);
    EXPECT_EQ(form->GroupBox1->title(), QStringLiteral("Specific Attenuation (dB/km)"));
    EXPECT_EQ(results(), kNinthDefaults);
    ASSERT_EQ(modelCalls.size(), 1u);
    // Going back must use the P.676-9 hook again, as at the start, and not the edition hook with
    // P676_9.
    EXPECT_EQ(modelCalls[0].edition, std::nullopt);
    EXPECT_EQ(LoadWindowEdition(), Edition::P676_9);
}

TEST_F(EditionChoice, ChoosingBeforeTheFirstShowComputesNothing)
{
    // The defaults are not loaded yet, so there is nothing to recompute.
    form = std::make_unique<TForm1>();
    Form1 = form.get();
    // Before the first show only the edition and the title change. The show below then computes
    // once, with the edition already chosen, and not first with P.676-9.
    form->SetEdition(Edition::P676_13);
    EXPECT_TRUE(modelCalls.empty());
    EXPECT_EQ(form->GroupBox1->title(), QStringLiteral("Specific Attenuation (dB/km), P.676-13"));
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    ASSERT_EQ(modelCalls.size(), 1u);
    EXPECT_EQ(modelCalls[0].edition, Edition::P676_13);
}

} // namespace
