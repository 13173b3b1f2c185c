// The estimator's window icon: every size of its drawing is carried by the
// program, and a name it does not carry gives no icon.
#include "platform/programicon.h"

#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

TEST(ProgramIcon, CarriesEverySizeOfTheDrawing)
{
    const QIcon icon = qv::programIcon(QStringLiteral("quorvane"));
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    for (int n : {16, 22, 24, 32, 48, 64, 128, 256})
        EXPECT_TRUE(sizes.contains(QSize(n, n))) << n << " x " << n;
}

TEST(ProgramIcon, ThePixmapsAreTheDrawingNotAnEmptyImage)
{
    const QIcon icon = qv::programIcon(QStringLiteral("quorvane"));
    const QImage image = icon.pixmap(QSize(48, 48)).toImage();
    ASSERT_EQ(image.size(), QSize(48, 48));
    // The rounded square is opaque in the middle and leaves the corners clear.
    EXPECT_EQ(qAlpha(image.pixel(24, 24)), 255);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
}

TEST(ProgramIcon, ANameTheProgramDoesNotCarryGivesANullIcon)
{
    EXPECT_TRUE(qv::programIcon(QStringLiteral("no-such-program")).isNull());
}

} // namespace
