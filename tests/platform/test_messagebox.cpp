// The real box behind showMessageBox, built as it would be shown.
#include "platform/messagebox.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(MessageBox, HoldsTheRecordWithOneOkButton)
{
    const struct {
        qv::MessageIcon Icon;
        QMessageBox::Icon Shown;
    } cases[]
        = {{qv::MessageIcon::Error, QMessageBox::Critical}, {qv::MessageIcon::Warning, QMessageBox::Warning},
            {qv::MessageIcon::Information, QMessageBox::Information}};
    for (const auto& c : cases) {
        const auto box
            = qv::createMessageBox(nullptr, {QStringLiteral("Error"), QStringLiteral("Text."), c.Icon});
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Error"));
        EXPECT_EQ(box->text(), QStringLiteral("Text."));
        EXPECT_EQ(box->icon(), c.Shown);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Ok));
        EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(box->parentWidget(), nullptr);
    }
}

// A widget whose own style sheet colours its text (as the estimator's fields
// do) raises a box: the box is modal to the widget's window and writes its
// text in the application's colour, not the widget's.
TEST(MessageBox, OfAStyledWidgetKeepsTheApplicationsTextColour)
{
    QWidget window;
    auto* field = new QLineEdit(&window);
    field->setStyleSheet(QStringLiteral("color: #0000ff;"));
    field->ensurePolished();
    ASSERT_EQ(field->palette().color(QPalette::Text), QColor(0, 0, 255));

    const auto box = qv::createMessageBox(
        field, {QStringLiteral("Error"), QStringLiteral("Value must be between 0 and 10")});
    EXPECT_EQ(box->parentWidget(), &window);
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    box->ensurePolished();
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    label->ensurePolished();
    EXPECT_EQ(label->palette().color(QPalette::WindowText),
        QApplication::palette(label).color(QPalette::WindowText));
    auto* ok = box->button(QMessageBox::Ok);
    ASSERT_NE(ok, nullptr);
    ok->ensurePolished();
    EXPECT_EQ(
        ok->palette().color(QPalette::ButtonText), QApplication::palette(ok).color(QPalette::ButtonText));
}

} // namespace
