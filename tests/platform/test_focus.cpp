// Moving the focus among the tab stops of a form, directly and posted.
#include "platform/focus.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using qv::FocusDirection;

// Checks moving the keyboard focus among a form's tab stops, both at once and through a posted
// request. The fixture mixes three line edits that take part, a, b and c, with widgets a move must
// skip, so the expected ring is a, b, c and back to a. It starts each test with the window active
// and the focus on a. Posted moves take effect only when the test runs the event loop with
// processEvents.
class FocusForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<QWidget>();
        a = new QLineEdit(form.get());
        label = new QLabel("label", form.get()); // never takes the focus
        b = new QLineEdit(form.get());
        hidden = new QLineEdit(form.get());
        hidden->hide();
        disabled = new QLineEdit(form.get());
        disabled->setEnabled(false);
        clickOnly = new QPushButton("click", form.get());
        // ClickFocus lacks the tab bit, so this button can hold the focus yet is no tab stop.
        clickOnly->setFocusPolicy(Qt::ClickFocus);
        c = new QLineEdit(form.get());
        form->show();
        QApplication::setActiveWindow(form.get());
        // hasFocus is true only in the active window, so without this wait the focus checks would
        // fail whatever the move did.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        a->setFocus();
        ASSERT_TRUE(a->hasFocus());
    }

    // Owns the widgets below as their Qt parent; the raw pointers dangle once it is reset.
    std::unique_ptr<QWidget> form;
    QLineEdit* a = nullptr;
    QLabel* label = nullptr;
    QLineEdit* b = nullptr;
    QLineEdit* hidden = nullptr;
    QLineEdit* disabled = nullptr;
    QPushButton* clickOnly = nullptr;
    QLineEdit* c = nullptr;
};

TEST_F(FocusForm, MovesAlongTheTabStopsAndWraps)
{
    struct {
        QWidget* from;
        FocusDirection dir;
        QWidget* to;
    } cases[] = {{a, FocusDirection::Next, b}, {b, FocusDirection::Next, c}, {c, FocusDirection::Next, a},
        {a, FocusDirection::Previous, c}, {c, FocusDirection::Previous, b}, {b, FocusDirection::Previous, a}};
    for (const auto& t : cases) {
        // Each case sets its own start, so one wrong move does not spoil the next.
        t.from->setFocus();
        ASSERT_TRUE(t.from->hasFocus());
        qv::moveFocusInTabOrder(form.get(), t.dir);
        EXPECT_TRUE(t.to->hasFocus()) << "from " << t.from->metaObject()->className();
    }
}

TEST_F(FocusForm, FollowsTheTabOrderNotTheCreationOrder)
{
    // The two calls chain to a, c, b, so the first move must reach c where creation order would
    // give b.
    QWidget::setTabOrder(a, c);
    QWidget::setTabOrder(c, b);
    qv::moveFocusInTabOrder(form.get(), FocusDirection::Next);
    EXPECT_TRUE(c->hasFocus());
    qv::moveFocusInTabOrder(form.get(), FocusDirection::Next);
    EXPECT_TRUE(b->hasFocus());
}

TEST_F(FocusForm, APostedMoveRunsAfterTheCurrentEvent)
{
    qv::postFocusMove(a, FocusDirection::Previous);
    EXPECT_TRUE(a->hasFocus());
    QCoreApplication::processEvents();
    EXPECT_TRUE(c->hasFocus());
}

TEST_F(FocusForm, APostedMoveStartsFromTheFocusAtThatTime)
{
    qv::postFocusMove(a, FocusDirection::Next);
    // Next from b gives c; a move counted from a, the control it was posted for, would end on b.
    b->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(c->hasFocus());
}

TEST_F(FocusForm, APostedMoveForAFormThatIsGoneDoesNothing)
{
    qv::postFocusMove(a, FocusDirection::Next);
    // Deletes a with the form while the move is still pending, so only the application's focus
    // widget can be checked afterwards.
    form.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
}

TEST(FocusAlone, AFormWithOneTabStopKeepsIt)
{
    QWidget form;
    auto* only = new QLineEdit(&form);
    new QLabel("x", &form);
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    only->setFocus();
    qv::moveFocusInTabOrder(&form, FocusDirection::Next);
    EXPECT_TRUE(only->hasFocus());
    qv::moveFocusInTabOrder(&form, FocusDirection::Previous);
    EXPECT_TRUE(only->hasFocus());
}

TEST(FocusAlone, AControlWithoutAFormGoesNowhere)
{
    // Without a parent the line edit is its own window.
    QLineEdit alone;
    alone.show();
    QApplication::setActiveWindow(&alone);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&alone));
    alone.setFocus();
    qv::postFocusMove(&alone, FocusDirection::Next);
    QCoreApplication::processEvents();
    EXPECT_TRUE(alone.hasFocus());
}

} // namespace
