/*
 * Bridges the control registry to Qt Designer. Building the collection calls the two Register
 * functions and then wraps each registry entry in a ComponentWidget, which answers Designer's
 * questions from its own copy of the entry. Designer gets bare pointers from customWidgets, while
 * the collection keeps ownership. The XML for a newly placed control is built from a small table,
 * keyed by class name, of default sizes and always-stored properties.
 */
#include "controlcollection.h"

#include "controls/graphpanel/graphpanel.h"
#include "controls/numedit/numedit.h"

#include <QIcon>
#include <QWidget>

#include <array>

namespace {

struct PlacementDefaults {
    const char* className;
    int width;
    int height;
    // Property elements that a form stores even while they hold the value of
    // a new control. TNumEdit's IntegerEdit is always written, so that a form
    // says in which mode each field edits.
    const char* alwaysStored;
};

constexpr std::array<PlacementDefaults, 2> kPlacement{{
    {"TNumEdit", 80, 21,
        "  <property name=\"IntegerEdit\" stdset=\"0\">\n"
        "   <bool>false</bool>\n"
        "  </property>\n"},
    {"GraphPanel", 200, 200, ""},
}};

// "TNumEdit" -> "numEdit", "GraphPanel" -> "graphPanel": the name Designer
// gives the first control of a kind (it numbers the ones after it).
QString objectNameFor(const QString& className)
{
    QString name = className;
    // The T goes only when a capital follows it: "Table" keeps its T and becomes "table". The size
    // test keeps name[1] inside the string.
    if (name.size() > 1 && name[0] == u'T' && name[1].isUpper())
        name.remove(0, 1);
    if (!name.isEmpty())
        name[0] = name[0].toLower();
    return name;
}

} // namespace

QString defaultDomXml(const QString& className)
{
    // Stays empty for a class without a row in kPlacement, so its element carries only the class
    // and object name.
    QString body;
    for (const auto& p : kPlacement) {
        if (className == QLatin1String(p.className)) {
            body = QStringLiteral("  <property name=\"geometry\">\n"
                                  "   <rect>\n"
                                  "    <x>0</x>\n"
                                  "    <y>0</y>\n"
                                  "    <width>%1</width>\n"
                                  "    <height>%2</height>\n"
                                  "   </rect>\n"
                                  "  </property>\n")
                       .arg(p.width)
                       .arg(p.height)
                + QLatin1String(p.alwaysStored);
            break;
        }
    }
    // The three-argument arg() substitutes in one pass, so a percent sign inside an inserted text
    // is not taken for a placeholder.
    return QStringLiteral("<ui language=\"c++\">\n"
                          " <widget class=\"%1\" name=\"%2\">\n"
                          "%3"
                          " </widget>\n"
                          "</ui>\n")
        .arg(className, objectNameFor(className), body);
}

ComponentWidget::ComponentWidget(const qv::ComponentInfo& info, QObject* parent)
    : QObject(parent), FInfo(info)
{}

QString ComponentWidget::name() const
{
    return FInfo.className;
}
QString ComponentWidget::group() const
{
    return FInfo.page;
}
QString ComponentWidget::toolTip() const
{
    return FInfo.className;
}
QString ComponentWidget::whatsThis() const
{
    return FInfo.className;
}
QString ComponentWidget::includeFile() const
{
    return FInfo.includeFile;
}
QIcon ComponentWidget::icon() const
{
    return QIcon();
}
bool ComponentWidget::isContainer() const
{
    return false;
}

QWidget* ComponentWidget::createWidget(QWidget* parent)
{
    return FInfo.create ? FInfo.create(parent) : nullptr;
}

bool ComponentWidget::isInitialized() const
{
    return FInitialized;
}

void ComponentWidget::initialize(QDesignerFormEditorInterface*)
{
    FInitialized = true;
}

QString ComponentWidget::domXml() const
{
    return defaultDomXml(FInfo.className);
}

ControlCollection::ControlCollection(QObject* parent) : QObject(parent)
{
    // Both calls must come before the loop, which sees only what is registered by then.
    Numedit::Register();
    Graphpanel::Register();
    // The widgets get no QObject parent, so FWidgets is their sole owner and nothing deletes them
    // twice.
    for (const auto& info : qv::registeredComponents())
        FWidgets.push_back(std::make_unique<ComponentWidget>(info));
}

ControlCollection::~ControlCollection() = default;

QList<QDesignerCustomWidgetInterface*> ControlCollection::customWidgets() const
{
    // The pointers in the list stay valid only as long as this collection lives.
    QList<QDesignerCustomWidgetInterface*> list;
    list.reserve(static_cast<qsizetype>(FWidgets.size()));
    for (const auto& w : FWidgets)
        list.append(w.get());
    return list;
}
