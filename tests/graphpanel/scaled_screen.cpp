// On a screen with two device pixels per pixel (QT_SCALE_FACTOR=2, set by
// this program's main before the application starts) the panel draws at device resolution by
// itself: a grab of it has one-device-pixel lines and text as finely drawn
// as a QLabel's beside it.

#include "controls/graphpanel/graphpanel.h"
#include "platform/fonts.h"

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
