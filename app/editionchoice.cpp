/*
 * Turns an edition into the title, menu entries and stored number by which the window shows and
 * remembers it. Saving writes the number to the user's settings, and loading reads it back under
 * the same key. The menu is built anew on each call from one table of editions; picking an entry
 * only runs the callback, so saving and recomputing are up to the caller.
 */
#include "app/editionchoice.h"

#include <QActionGroup>
#include <QMenu>
#include <QSettings>

namespace {

constexpr Edition kEditions[] = {Edition::P676_9, Edition::P676_10, Edition::P676_13};

// These numbers are what the settings hold, so a changed value would no longer match what earlier
// runs stored.
int EditionNumber(Edition Which)
{
    switch (Which) {
    case Edition::P676_9: return 9;
    case Edition::P676_10: return 10;
    case Edition::P676_13: return 13;
    }
    return 9;
}

// What each entry says: the edition, its date, and the editions whose
// tables it stands for.
QString MenuText(Edition Which)
{
    switch (Which) {
    case Edition::P676_9: return QStringLiteral("P.676-9 (02/2012)");
    case Edition::P676_10: return QStringLiteral("P.676-10 (09/2013): new oxygen lines");
    case Edition::P676_13:
        return QStringLiteral("P.676-13 (08/2022, also -11 and -12): new oxygen and water-vapour lines");
    }
    return {};
}

QSettings WindowSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvane"),
        QStringLiteral("quorvane"));
}

} // namespace

QString ResultsTitle(Edition Which)
{
    const QString designed = QStringLiteral("Specific Attenuation (dB/km)");
    if (Which == Edition::P676_9)
        return designed;
    return designed + QStringLiteral(", ") + QString::fromLatin1(EditionName(Which));
}

Edition LoadWindowEdition()
{
    bool isNumber = false;
    const int number = WindowSettings().value(QLatin1String(kEditionSettingKey)).toInt(&isNumber);
    // A missing key fails the conversion just as text like "abc" does; a number goes on to
    // EditionFromNumber, which may still reject it.
    if (!isNumber)
        return Edition::P676_9;
    return EditionFromNumber(number).value_or(Edition::P676_9);
}

void SaveWindowEdition(Edition Which)
{
    QSettings settings = WindowSettings();
    settings.setValue(QLatin1String(kEditionSettingKey), EditionNumber(Which));
}

QMenu* CreateEditionMenu(QWidget* Parent, Edition Current, std::function<void(Edition)> Choose)
{
    auto* menu = new QMenu(Parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSection(QStringLiteral("Line tables of ITU-R P.676"));
    auto* group = new QActionGroup(menu);
    group->setExclusive(true);
    for (Edition e : kEditions) {
        QAction* action = menu->addAction(MenuText(e));
        action->setCheckable(true);
        action->setChecked(e == Current);
        action->setData(EditionNumber(e));
        group->addAction(action);
        // The menu outlives this call, so the lambda keeps its own copy of Choose. Only triggered
        // is connected, which setChecked does not emit.
        QObject::connect(action, &QAction::triggered, menu, [Choose, e] { Choose(e); });
    }
    return menu;
}
