// The Qt Designer plugin as Designer and QUiLoader see it: loaded from its
// file, with no control library linked into this program.
#include <QBuffer>
#include <QCursor>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPluginLoader>
#include <QPointer>
#include <QUiLoader>
#include <QWidget>
#include <QXmlStreamReader>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>

// Readable failures: QString printed as text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

// Loading happens on the first call; later calls get the same root object back, which belongs to
// the plugin, so no caller deletes it. The result is null if the file does not load or if its root
// object does not implement the collection interface, and callers test for that before going on.
QDesignerCustomWidgetCollectionInterface* collection()
{
    // Static, so the calls from different tests share one loader and one loaded plugin.
    static QPluginLoader loader(QStringLiteral(QUORVANE_DESIGNER_PLUGIN_FILE));
    QObject* root = loader.instance();
    if (!root) {
        // ADD_FAILURE and not an ASSERT macro, because those return void and this function returns
        // a pointer. The loader's own error text is the best clue to a wrong path or an unresolved
        // library.
        ADD_FAILURE() << "plugin did not load: " << loader.errorString().toStdString();
        return nullptr;
    }
    return qobject_cast<QDesignerCustomWidgetCollectionInterface*>(root);
}

// Null stands both for a plugin that did not load and for a class it does not offer; in the first
// case collection() may already have recorded the failure. The object found is the plugin's, so
// tests use it without deleting it.
QDesignerCustomWidgetInterface* widgetNamed(const QString& className)
{
    auto* c = collection();
    if (!c)
        return nullptr;
    // The list is kept in a named local because begin() and end() must come from the same list;
    // two calls of customWidgets() would give iterators into two temporaries. What is returned is
    // the pointer stored in the list, so it outlives the list.
    const auto widgets = c->customWidgets();
    auto it = std::find_if(widgets.begin(), widgets.end(),
        [&](QDesignerCustomWidgetInterface* w) { return w->name() == className; });
    return it == widgets.end() ? nullptr : *it;
}

// What a form file's widget element carries, read back from the XML.
struct DomWidget {
    QString className;
    QString objectName;
    // -1 means that the geometry had no such element. Text that is no number reads as 0, so the
    // two cases differ in a failure message.
    int width = -1;
    int height = -1;
    QStringList properties;   // names, in order, geometry included
    QStringList stdsetZero;   // the ones written with stdset="0"
    QString integerEditValue; // text of IntegerEdit's <bool>, if any
};

// One pass over the XML, which remembers the property and the element opened last and files each
// piece of text under them. The error string is written only on failure, so the caller passes an
// empty one and tests it before using the fields, which may be half filled.
DomWidget parseDomXml(const QString& xml, QString* error)
{
    DomWidget w;
    QXmlStreamReader r(xml);
    // Neither name is cleared at an end tag: text counts as belonging to whatever was opened last.
    // That is enough for leaf elements such as width, height and bool.
    QString currentProperty;
    QString currentElement;
    int widgets = 0;
    // atEnd() also turns true after a parse error, so malformed XML ends the loop and is reported
    // below.
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            currentElement = r.name().toString();
            if (r.name() == u"widget") {
                ++widgets;
                w.className = r.attributes().value(QLatin1String("class")).toString();
                w.objectName = r.attributes().value(QLatin1String("name")).toString();
            } else if (r.name() == u"property") {
                currentProperty = r.attributes().value(QLatin1String("name")).toString();
                w.properties << currentProperty;
                // Without the attribute the value is empty and not "0", so a property written the
                // ordinary way, such as geometry, stays out of this list.
                if (r.attributes().value(QLatin1String("stdset")) == u"0")
                    w.stdsetZero << currentProperty;
            }
        } else if (r.isCharacters() && !r.isWhitespace()) {
            // The whitespace test above matters here. The line break after a width's end tag also
            // arrives as characters while currentElement is still "width"; without the test it
            // would convert to 0 and overwrite an 80 read just before.
            if (currentProperty == u"geometry" && currentElement == u"width")
                w.width = r.text().toInt();
            if (currentProperty == u"geometry" && currentElement == u"height")
                w.height = r.text().toInt();
            if (currentProperty == u"IntegerEdit" && currentElement == u"bool")
                w.integerEditValue = r.text().toString();
        }
    }
    // A parse error comes first, since the count means little in a broken document. With two
    // widget elements the text is "2 widget elements", and className and objectName are those of
    // the second.
    if (r.hasError())
        *error = r.errorString();
    else if (widgets != 1)
        *error = QStringLiteral("%1 widget elements").arg(widgets);
    return w;
}

TEST(DesignerPlugin, OffersExactlyTheTwoControls)
{
    auto* c = collection();
    ASSERT_NE(c, nullptr);
    QStringList names;
    for (auto* w : c->customWidgets())
        names << w->name();
    // Sorted so that the test does not depend on the order in which the plugin lists its controls;
    // the expected list has to be in sorted order too. Comparing whole lists also catches an extra
    // or a doubled control.
    names.sort();
    EXPECT_EQ(names, (QStringList{"GraphPanel", "TNumEdit"}));
}

// What is expected of one control. className serves as the key for widgetNamed(), as the expected
// meta-object name and as the suffix of the test's name.
struct Registration {
    const char* className;
    const char* includeFile;
    int width;
    int height;
};

// Found by argument-dependent lookup, so it has to be in the namespace of Registration. Without it
// a failure would print the struct as raw bytes.
void PrintTo(const Registration& r, std::ostream* os)
{
    *os << r.className;
}

class EachControl : public ::testing::TestWithParam<Registration> {};

TEST_P(EachControl, IsOnThePageCustomWithItsHeader)
{
    const auto& p = GetParam();
    auto* w = widgetNamed(QLatin1String(p.className));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->group(), QStringLiteral("Custom"));
    EXPECT_EQ(w->includeFile(), QLatin1String(p.includeFile));
    EXPECT_FALSE(w->isContainer());
    EXPECT_FALSE(w->isInitialized());
    // There is no form editor in this program, so initialize() has to work with a null one. The
    // flag is read before and after the call to show that the call is what changes it.
    w->initialize(nullptr);
    EXPECT_TRUE(w->isInitialized());
}

TEST_P(EachControl, CreatesItsOwnClassUnderTheParent)
{
    const auto& p = GetParam();
    auto* w = widgetNamed(QLatin1String(p.className));
    ASSERT_NE(w, nullptr);
    QWidget form;
    // The form owns the new widget and deletes it when it goes out of scope, so this pointer must
    // not own it as well. A QPointer also turns null if the widget is destroyed earlier.
    QPointer<QWidget> created = w->createWidget(&form);
    ASSERT_NE(created, nullptr);
    // The meta-object's name is that of the class itself, so a plain base-class widget would fail
    // here. It is compared as text because the control's type is not known to this program.
    EXPECT_STREQ(created->metaObject()->className(), p.className);
    EXPECT_EQ(created->parentWidget(), &form);
}

TEST_P(EachControl, DomXmlIsOneWidgetOfTheClassWithItsDefaultSize)
{
    const auto& p = GetParam();
    auto* w = widgetNamed(QLatin1String(p.className));
    ASSERT_NE(w, nullptr);
    QString error;
    const DomWidget dom = parseDomXml(w->domXml(), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(dom.className, QLatin1String(p.className));
    EXPECT_FALSE(dom.objectName.isEmpty());
    // A placement without a size fails here with -1.
    EXPECT_EQ(dom.width, p.width);
    EXPECT_EQ(dom.height, p.height);
}

// The last argument turns the class name into the end of the test name, for example
// DesignerPlugin/EachControl.CreatesItsOwnClassUnderTheParent/TNumEdit. Such names must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(DesignerPlugin, EachControl,
    ::testing::Values(Registration{"TNumEdit", "controls/numedit/numedit.h", 80, 21},
        Registration{"GraphPanel", "controls/graphpanel/graphpanel.h", 200, 200}),
    [](const auto& info) { return std::string(info.param.className); });

TEST(DesignerPlugin, NewNumEditHasItsConstructionValues)
{
    auto* w = widgetNamed(QStringLiteral("TNumEdit"));
    ASSERT_NE(w, nullptr);
    // Created without a parent, so nothing else deletes it and the unique_ptr has to.
    std::unique_ptr<QWidget> edit(w->createWidget(nullptr));
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->inherits("QLineEdit"));
    EXPECT_EQ(qobject_cast<QLineEdit*>(edit.get())->text(), QStringLiteral("0"));
    EXPECT_EQ(edit->width(), 80);
    // Properties are read by name through the meta-object. An unknown name gives an invalid
    // QVariant that converts to 0 or false, so that the five settings exist, and with which types,
    // is settled in NumEditShowsItsSettingsAndNotItsText.
    EXPECT_EQ(edit->property("Decimals").toInt(), 0);
    EXPECT_EQ(edit->property("Max").toDouble(), 10.0);
    EXPECT_EQ(edit->property("Min").toDouble(), 0.0);
    EXPECT_EQ(edit->property("Value").toDouble(), 0.0);
    EXPECT_EQ(edit->property("IntegerEdit").toBool(), false);
}

TEST(DesignerPlugin, NewGraphPanelHasItsConstructionValues)
{
    auto* w = widgetNamed(QStringLiteral("GraphPanel"));
    ASSERT_NE(w, nullptr);
    std::unique_ptr<QWidget> panel(w->createWidget(nullptr));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->size(), QSize(200, 200));
    EXPECT_EQ(panel->cursor().shape(), Qt::CrossCursor);
    // The top byte is 0, unlike in a QRgb, where opaque white is 0xFFFFFFFF. The number is
    // therefore compared as it stands and not by way of QColor.
    EXPECT_EQ(panel->property("Color").toUInt(), 0x00FFFFFFu); // white
    EXPECT_EQ(panel->property("Caption").toString(), QString());
    for (const char* flag : {"Grid", "Xauto_tick", "Xauto_scale", "Yauto_tick", "Yauto_scale"})
        EXPECT_EQ(panel->property(flag).toBool(), false) << flag;
    EXPECT_EQ(panel->property("XMin").toDouble(), 0.0);
    EXPECT_EQ(panel->property("XMax").toDouble(), 1.0);
    EXPECT_EQ(panel->property("XTick").toDouble(), 0.1);
    EXPECT_EQ(panel->property("YMin").toDouble(), 0.0);
    EXPECT_EQ(panel->property("YMax").toDouble(), 1.0);
    EXPECT_EQ(panel->property("YTick").toDouble(), 0.1);
    EXPECT_EQ(panel->property("XLabel").toString(), QString());
    EXPECT_EQ(panel->property("YLabel").toString(), QString());
}

TEST(DesignerPlugin, NumEditShowsItsSettingsAndNotItsText)
{
    // What Designer's property editor offers and writes: the five settings
    // in types it can edit (it skips a signed-char property altogether), and
    // not the text, which a form never stores.
    auto* w = widgetNamed(QStringLiteral("TNumEdit"));
    ASSERT_NE(w, nullptr);
    std::unique_ptr<QWidget> edit(w->createWidget(nullptr));
    ASSERT_NE(edit, nullptr);
    const QMetaObject* mo = edit->metaObject();
    // One flag stands for two attributes: a setting is both designable and stored, and the text is
    // neither.
    struct Published {
        const char* name;
        int type;
        bool shown;
    };
    for (const auto& p :
        {Published{"Decimals", QMetaType::Int, true}, Published{"Max", QMetaType::Double, true},
            Published{"Min", QMetaType::Double, true}, Published{"Value", QMetaType::Double, true},
            Published{"IntegerEdit", QMetaType::Bool, true}, Published{"text", QMetaType::QString, false}}) {
        // The search includes inherited properties and gives -1 for an unknown name. The check has
        // to stop the test, since the index is used on the next line.
        const int index = mo->indexOfProperty(p.name);
        ASSERT_GE(index, 0) << p.name;
        const QMetaProperty prop = mo->property(index);
        EXPECT_EQ(prop.metaType().id(), p.type) << p.name;
        EXPECT_EQ(prop.isDesignable(), p.shown) << p.name;
        EXPECT_EQ(prop.isStored(), p.shown) << p.name;
        // This holds for the text as well: hidden from the editor and from the form, it can still
        // be set by code.
        EXPECT_TRUE(prop.isWritable()) << p.name;
    }
    // The settings come in the order a form lists and applies them.
    QStringList own;
    // propertyOffset() is the index of the first property the class declares itself, so those
    // declared by QLineEdit and QWidget are left out; the designable test drops the hidden ones
    // among its own. Indices follow the order of declaration, so moving a property in the class
    // changes this list.
    for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i)
        if (mo->property(i).isDesignable())
            own << QLatin1String(mo->property(i).name());
    EXPECT_EQ(own, (QStringList{"Decimals", "Max", "Min", "Value", "IntegerEdit"}));
}

TEST(DesignerPlugin, NumEditIsPlacedWithIntegerEditStored)
{
    // A new field's form entry says in which mode it edits, even when false.
    auto* w = widgetNamed(QStringLiteral("TNumEdit"));
    ASSERT_NE(w, nullptr);
    QString error;
    const DomWidget dom = parseDomXml(w->domXml(), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(dom.properties, (QStringList{"geometry", "IntegerEdit"}));
    // With stdset="0" generated code sets the property by name through setProperty() and does not
    // call a setter directly. Geometry is written without it and so is missing here.
    EXPECT_EQ(dom.stdsetZero, (QStringList{"IntegerEdit"}));
    // Compared as text, since a missing value would also convert to false.
    EXPECT_EQ(dom.integerEditValue, QStringLiteral("false"));
}

TEST(DesignerPlugin, GraphPanelIsPlacedWithNoPropertyButItsSize)
{
    // The five flags of a new panel are false and therefore not stored.
    auto* w = widgetNamed(QStringLiteral("GraphPanel"));
    ASSERT_NE(w, nullptr);
    QString error;
    const DomWidget dom = parseDomXml(w->domXml(), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // A flag written out, even as false, would make this list longer and fail the test.
    EXPECT_EQ(dom.properties, (QStringList{"geometry"}));
}

// ---- forms read by QUiLoader through the plugin ---------------------------

class FormLoading : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The default paths go first, so that a copy of the plugin installed elsewhere cannot be
        // picked up in place of the one under test.
        loader.clearPluginPaths();
        loader.addPluginPath(QStringLiteral(QUORVANE_DESIGNER_PLUGIN_DIR));
    }

    // A form whose one child is the given widget element.
    std::unique_ptr<QWidget> load(const QString& widgetElement)
    {
        // The element goes in as raw XML, so it must be well formed. The root is a plain QWidget,
        // which leaves the control as its direct child.
        QByteArray ui = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                       "<ui version=\"4.0\">\n"
                                       " <class>Form</class>\n"
                                       " <widget class=\"QWidget\" name=\"Form\">\n"
                                       "%1"
                                       " </widget>\n"
                                       "</ui>\n")
                            .arg(widgetElement)
                            .toUtf8();
        // The buffer refers to the byte array and does not copy it, so the array has to stay alive
        // and unchanged while the loader reads.
        QBuffer buffer(&ui);
        buffer.open(QIODevice::ReadOnly);
        // Loaded without a parent, so the caller owns the form and, through it, the control
        // inside. On failure the pointer is null; the EXPECT records the loader's message, and
        // each test still has to assert on the form before using it.
        std::unique_ptr<QWidget> form(loader.load(&buffer));
        EXPECT_NE(form, nullptr) << loader.errorString().toStdString();
        return form;
    }

    QUiLoader loader;
};

// One property element, with the type used for both the opening and the closing tag. The three
// texts are put in by a single arg() call, so a percent sign in one is not taken for a
// placeholder. They are not escaped, so they must not contain characters special to XML.
QString property(const char* name, const char* type, const char* value)
{
    return QStringLiteral("   <property name=\"%1\" stdset=\"0\"><%2>%3</%2></property>\n")
        .arg(QLatin1String(name), QLatin1String(type), QLatin1String(value));
}

QString numEditElement(const QString& properties)
{
    return QStringLiteral("  <widget class=\"TNumEdit\" name=\"Field\">\n%1  </widget>\n").arg(properties);
}

TEST_F(FormLoading, LoaderKnowsBothControls)
{
    // The list also holds the loader's built-in widgets, so the test asks for the two names and
    // does not compare the whole list.
    const QStringList available = loader.availableWidgets();
    EXPECT_TRUE(available.contains(QStringLiteral("TNumEdit")));
    EXPECT_TRUE(available.contains(QStringLiteral("GraphPanel")));
}

TEST_F(FormLoading, NumEditTakesItsStoredSettings)
{
    auto form = load(numEditElement(property("Decimals", "number", "3") + property("Max", "double", "350")
        + property("Min", "double", "0.1") + property("Value", "double", "24.048")
        + property("IntegerEdit", "bool", "false")));
    ASSERT_NE(form, nullptr);
    // Searched as a QLineEdit, the nearest base class known here; the class name is then checked
    // separately.
    auto* field = form->findChild<QLineEdit*>(QStringLiteral("Field"));
    ASSERT_NE(field, nullptr);
    EXPECT_STREQ(field->metaObject()->className(), "TNumEdit");
    EXPECT_EQ(field->property("Decimals").toInt(), 3);
    EXPECT_EQ(field->property("Max").toDouble(), 350.0);
    EXPECT_EQ(field->property("Min").toDouble(), 0.1);
    EXPECT_EQ(field->property("IntegerEdit").toBool(), false);
    EXPECT_EQ(field->text(), QStringLiteral("24.048"));
    EXPECT_EQ(field->property("Value").toDouble(), 24.048);
}

// The settings are applied in the order the form lists them, each through
// its setter: Value is formatted with the Decimals and integer mode already
// set, and setting those later does not reformat the text.
struct OrderCase {
    const char* name;
    // Three rows of property name, XML type and value, in the order they are written to the form.
    // A case needs all three rows, because a missing one would leave null pointers.
    const char* properties[3][3];
    const char* text;
    // The number after clamping, which may differ from the one in the form: 259 is expected back
    // as 15.
    int decimals;
    bool integerMode;
    // With two decimals 24.048 becomes the text "24.05", so 24.05 is expected here: the digits
    // dropped by formatting are lost.
    double value; // read back from the text
};

void PrintTo(const OrderCase& c, std::ostream* os)
{
    *os << c.name;
}

// FormLoading already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class FormOrder : public FormLoading, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(FormOrder, ValueIsFormattedWithWhatCameBeforeIt)
{
    QString properties;
    for (const auto& p : GetParam().properties)
        properties += property(p[0], p[1], p[2]);
    auto form = load(numEditElement(properties));
    ASSERT_NE(form, nullptr);
    auto* field = form->findChild<QLineEdit*>(QStringLiteral("Field"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QLatin1String(GetParam().text));
    // Whatever the order, each setting ends up stored.
    EXPECT_EQ(field->property("Decimals").toInt(), GetParam().decimals);
    EXPECT_EQ(field->property("IntegerEdit").toBool(), GetParam().integerMode);
    EXPECT_EQ(field->property("Value").toDouble(), GetParam().value);
}

// No case sets Max, although 24.048 is above a new control's 10: setting Value from a form does
// not hold it to the limits. A new control has 0 decimals, so Value set first gives "24", and the
// 3 that follows is stored without bringing ".048" back. Fifteen decimals show the binary double
// nearest to 24.048; those 17 significant digits read back as exactly the same double.
INSTANTIATE_TEST_SUITE_P(DesignerPlugin, FormOrder,
    ::testing::Values(
        OrderCase{"DecimalsThenValue",
            {{"Decimals", "number", "2"}, {"Value", "double", "24.048"}, {"IntegerEdit", "bool", "false"}},
            "24.05", 2, false, 24.05},
        OrderCase{"ValueThenDecimals",
            {{"Value", "double", "24.048"}, {"Decimals", "number", "3"}, {"IntegerEdit", "bool", "false"}},
            "24", 3, false, 24},
        OrderCase{"OneDecimalThenValue",
            {{"Decimals", "number", "1"}, {"Value", "double", "24.048"}, {"IntegerEdit", "bool", "false"}},
            "24.0", 1, false, 24},
        OrderCase{"IntegerModeBeforeValue",
            {{"Decimals", "number", "3"}, {"IntegerEdit", "bool", "true"}, {"Value", "double", "24.048"}},
            "24", 3, true, 24},
        OrderCase{"IntegerModeAfterValue",
            {{"Decimals", "number", "3"}, {"Value", "double", "24.048"}, {"IntegerEdit", "bool", "true"}},
            "24.048", 3, true, 24.048},
        OrderCase{"DecimalsClampedBeforeValue",
            {{"Decimals", "number", "-3"}, {"Value", "double", "24.048"}, {"IntegerEdit", "bool", "false"}},
            "24", 0, false, 24},
        // A form holds an int: clamped as it stands, not first cut to 8 bits
        // (259 would otherwise read as 3, -253 as 3).
        OrderCase{"LargeDecimalsClampTo15",
            {{"Decimals", "number", "259"}, {"Value", "double", "24.048"}, {"IntegerEdit", "bool", "false"}},
            "24.047999999999998", 15, false, 24.048},
        OrderCase{"LargeNegativeDecimalsClampTo0",
            {{"Decimals", "number", "-253"}, {"Value", "double", "24.048"}, {"IntegerEdit", "bool", "false"}},
            "24", 0, false, 24}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormLoading, OmittedNumEditSettingsKeepTheNewControlsValues)
{
    // IntegerEdit alone is given, with the value it already has, so the rest must come from
    // construction.
    auto form = load(numEditElement(property("IntegerEdit", "bool", "false")));
    ASSERT_NE(form, nullptr);
    auto* field = form->findChild<QLineEdit*>(QStringLiteral("Field"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->property("Decimals").toInt(), 0);
    EXPECT_EQ(field->property("Max").toDouble(), 10.0);
    EXPECT_EQ(field->property("Min").toDouble(), 0.0);
    EXPECT_EQ(field->text(), QStringLiteral("0"));
}

TEST_F(FormLoading, ControlsPlacedFromTheirDomXmlGetTheirDefaultSize)
{
    // std::pair deduces const char* for both names, so the two entries have one type although the
    // literals differ in length.
    for (const auto& [className, size] :
        {std::pair{"TNumEdit", QSize(80, 21)}, std::pair{"GraphPanel", QSize(200, 200)}}) {
        auto* w = widgetNamed(QLatin1String(className));
        ASSERT_NE(w, nullptr);
        // The <widget> element of the placement, inside a form.
        QString xml = w->domXml();
        const auto begin = xml.indexOf(QStringLiteral("<widget"));
        // 9 is the length of the closing tag. The last one is searched for, so that the cut takes
        // in the whole element, and what surrounds it is dropped because load() supplies its own
        // frame.
        const auto end = xml.lastIndexOf(QStringLiteral("</widget>")) + 9;
        auto form = load(xml.mid(begin, end - begin) + u'\n');
        ASSERT_NE(form, nullptr);
        // Direct children only: a control may have child widgets of its own, which would upset the
        // count.
        auto children = form->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_EQ(children.size(), 1) << className;
        EXPECT_STREQ(children[0]->metaObject()->className(), className);
        EXPECT_EQ(children[0]->size(), size) << className;
    }
}

TEST_F(FormLoading, GraphPanelTakesItsStoredSettings)
{
    auto form = load(
        QStringLiteral("  <widget class=\"GraphPanel\" name=\"Plot\">\n"
                       "   <property name=\"Caption\" stdset=\"0\"><string>Loss</string></property>\n")
        + property("Grid", "bool", "true") + property("Yauto_scale", "bool", "true")
        + property("XMax", "double", "100") + property("XTick", "double", "20")
        + QStringLiteral("   <property name=\"XLabel\" stdset=\"0\"><string>Range (km)</string></property>\n"
                         "  </widget>\n"));
    ASSERT_NE(form, nullptr);
    auto* plot = form->findChild<QWidget*>(QStringLiteral("Plot"));
    ASSERT_NE(plot, nullptr);
    EXPECT_STREQ(plot->metaObject()->className(), "GraphPanel");
    EXPECT_EQ(plot->property("Caption").toString(), QStringLiteral("Loss"));
    EXPECT_EQ(plot->property("Grid").toBool(), true);
    EXPECT_EQ(plot->property("Yauto_scale").toBool(), true);
    // Not in the form, so it keeps its initial false; turning on Yauto_scale must not affect the
    // other axis.
    EXPECT_EQ(plot->property("Xauto_scale").toBool(), false);
    EXPECT_EQ(plot->property("XMax").toDouble(), 100.0);
    EXPECT_EQ(plot->property("XTick").toDouble(), 20.0);
    // Also left out of the form: setting XMax and XTick must leave the start of the range at 0.
    EXPECT_EQ(plot->property("XMin").toDouble(), 0.0);
    EXPECT_EQ(plot->property("XLabel").toString(), QStringLiteral("Range (km)"));
}

} // namespace
