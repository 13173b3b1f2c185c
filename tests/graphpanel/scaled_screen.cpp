// On a screen with two device pixels per pixel (QT_SCALE_FACTOR=2, set by
// this program's main before the application starts) the panel draws at device resolution by
// itself: a grab of it has one-device-pixel lines and text as finely drawn
// as a QLabel's beside it.

#include "controls/graphpanel/graphpanel.h"
#include "platform/fonts.h"
#include "text_ink.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

namespace {

// Whether some 2 x 2 block of device pixels is not one colour: a picture
// drawn at ratio 1 and doubled has none.
bool HasDevicePixelDetail(const QImage& img)
{
    for (int y = 0; y + 1 < img.height(); y += 2)
        for (int x = 0; x + 1 < img.width(); x += 2) {
            const QRgb a = img.pixel(x, y);
            if (img.pixel(x + 1, y) != a || img.pixel(x, y + 1) != a || img.pixel(x + 1, y + 1) != a)
                return true;
        }
    return false;
}

TEST(ScaledScreenTest, AGrabOfThePanelHasDevicePixelDetailLikeALabel)
{
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* panel = new GraphPanel(&window);
    auto* label = new QLabel(QStringLiteral("Specific attenuation"), &window);
    layout->addWidget(panel);
    layout->addWidget(label);
    panel->setFixedSize(240, 160);
    panel->FCaption = QStringLiteral("Specific attenuation");
    panel->FXMax = 10;
    panel->FYMax = 10;
    panel->FXTick = 2;
    panel->FYTick = 5;
    window.show();
    ASSERT_EQ(panel->devicePixelRatioF(), 2.0) << "the screen is scaled";
    panel->Paint();

    const QImage shot = panel->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), QSize(480, 320));
    const QImage words = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_TRUE(HasDevicePixelDetail(words)) << "the label's text is drawn at device size";

    // The caption, above the plot area, as finely as the label's text.
    EXPECT_TRUE(HasDevicePixelDetail(shot.copy(0, 0, 480, 2 * panel->FTopMargin - 4)));
    // The left frame line is one device pixel wide.
    const int x = panel->ToGraphX(0), y = 2 * panel->ToGraphY(2.5); // between ticks
    EXPECT_EQ(shot.pixel(2 * x, y), 0xFF000000u);
    EXPECT_EQ(shot.pixel(2 * x + 1, y), 0xFFFFFFFFu);
    EXPECT_EQ(shot.pixel(2 * x - 1, y), 0xFFFFFFFFu);
}

// Every text of a grab on the scaled screen is twice the size it has, and
// at twice the place, on a panel drawn at ratio 1 (the caption was four
// times its width once, the picture's resolution counted twice).
TEST(ScaledScreenTest, EveryTextInAGrabIsTwiceItsSizeAtRatioOne)
{
    auto setUp = [](GraphPanel& p) {
        p.setFixedSize(360, 240);
        p.FCaption = QStringLiteral("Specific attenuation");
        p.FXLabel = QStringLiteral("Frequency (GHz)");
        p.FYLabel = QStringLiteral("dB/km");
        p.FXMax = 10;
        p.FYMax = 10;
        p.FXTick = 2;
        p.FYTick = 5;
        p.FShowLegend = true;
        double x[] = {0, 10};
        double y[] = {0, 10};
        p.AddGraph(x, y, 0, 1, qv::psSolid, 1, qv::clRed);
        p.FGraphName[0] = QStringLiteral("Marker");
    };
    GraphPanel one;
    one.FDeviceRatio = 1.0;
    setUp(one);
    qvtest::TextInkCanvas* oneInk = qvtest::InkCanvasOn(one);
    one.Paint();

    GraphPanel shown;
    setUp(shown);
    shown.show();
    ASSERT_EQ(shown.devicePixelRatioF(), 2.0);
    qvtest::TextInkCanvas* ink = qvtest::InkCanvasOn(shown);
    shown.Paint();
    const QImage shot = shown.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), QSize(720, 480));
    QImage picture = shown.Picture().convertToFormat(QImage::Format_RGB32);
    picture.setDevicePixelRatio(shot.devicePixelRatio());
    EXPECT_EQ(shot, picture) << "the grab shows the picture's device pixels";

    ASSERT_EQ(ink->Texts.size(), oneInk->Texts.size());
    ASSERT_GE(ink->Texts.size(), 8u);
    for (std::size_t i = 0; i < ink->Texts.size(); ++i) {
        const QRect a = oneInk->Texts[i].Ink, b = ink->Texts[i].Ink;
        SCOPED_TRACE(ink->Texts[i].Text.toStdString());
        ASSERT_EQ(ink->Texts[i].Text, oneInk->Texts[i].Text);
        EXPECT_NEAR(b.width(), 2 * a.width(), 3);
        EXPECT_NEAR(b.height(), 2 * a.height(), 3);
        EXPECT_NEAR(b.left(), 2 * a.left(), 3);
        EXPECT_NEAR(b.top(), 2 * a.top(), 3);
        // Whole: as wide and high as on an open page.
        EXPECT_NEAR(b.width(), ink->Texts[i].OpenInk.width(), 1);
        EXPECT_NEAR(b.height(), ink->Texts[i].OpenInk.height(), 1);
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_SCALE_FACTOR", "2");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qv::installFontSubstitutions();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
