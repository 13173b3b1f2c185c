// The standard error display and the start-up guard, on the shared test
// application (its name is "Quorvane", as the program's title).
#include "platform/application.h"
#include "platform/messagebox.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

namespace {

// Checks the full-stop rule for messages, the error box that shows them, and the guard that turns
// an escaping exception into such a box. The rule is tested as a table of pairs, message and
// expected text, run through one parameterised test. The box tests create a MessageBoxRecorder
// before the call under test and afterwards read title, text and icon from its records, so the
// recorder must already exist when an error is reported.
struct FullStopCase {
    const char* message;
    const char* shown;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FullStopCase; without it a failing case is printed as raw bytes.
void PrintTo(const FullStopCase& c, std::ostream* os)
{
    *os << '"' << c.message << '"';
}

class FullStopRule : public ::testing::TestWithParam<FullStopCase> {};

TEST_P(FullStopRule, AppendsOnlyAfterACharacterThatSortsAfterTheFullStop)
{
    EXPECT_EQ(qv::withFullStop(QString::fromUtf8(GetParam().message)), QString::fromUtf8(GetParam().shown));
}

// The comparison is by character code: '-' is 0x2D, just below '.' at 0x2E, and '/' is 0x2F, just
// above it.
INSTANTIATE_TEST_SUITE_P(Messages, FullStopRule,
    ::testing::Values(FullStopCase{"Floating point division by zero", "Floating point division by zero."},
        FullStopCase{"Invalid floating point operation", "Invalid floating point operation."},
        FullStopCase{"Floating point overflow", "Floating point overflow."},
        FullStopCase{"Already a sentence.", "Already a sentence."},
        // '-', ',', ')', '\'', '!' and the blank all sort before '.'.
        FullStopCase{"Ends in a dash -", "Ends in a dash -"}, FullStopCase{"a, b,", "a, b,"},
        FullStopCase{"(bracketed)", "(bracketed)"}, FullStopCase{"'quoted'", "'quoted'"},
        FullStopCase{"Stop!", "Stop!"}, FullStopCase{"trailing blank ", "trailing blank "},
        // '/' and digits sort after '.'.
        FullStopCase{"g/m3", "g/m3."}, FullStopCase{"a/", "a/."}, FullStopCase{"Error 7", "Error 7."},
        FullStopCase{"x", "x."},
        // Non-ASCII letters sort after '.'.
        FullStopCase{"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9."},
        // Nothing to end: the message stays empty.
        FullStopCase{"", ""}));

TEST(StandardErrorDisplay, ShowsOneErrorBoxTitledWithTheApplicationTitle)
{
    ASSERT_EQ(qv::applicationTitle(), QStringLiteral("Quorvane"));
    qv::MessageBoxRecorder boxes;
    qv::showStandardError(QStringLiteral("Floating point division by zero"));
    // ASSERT leaves the test here when no box was recorded, so records()[0] is not read from an
    // empty list.
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.records()[0].title, QStringLiteral("Quorvane"));
    EXPECT_EQ(boxes.records()[0].text, QStringLiteral("Floating point division by zero."));
    EXPECT_EQ(boxes.records()[0].icon, qv::MessageIcon::Error);
}

TEST(StandardErrorDisplay, FollowsTheTitleOfTheApplication)
{
    const QString previous = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("Other"));
    qv::MessageBoxRecorder boxes;
    qv::showStandardError(QStringLiteral("Disk full"));
    // The name is process-wide and a failing ASSERT returns at once, so it is restored before the
    // checks; otherwise later tests would see "Other" as the title.
    QCoreApplication::setApplicationName(previous);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.records()[0].title, QStringLiteral("Other"));
    EXPECT_EQ(boxes.records()[0].text, QStringLiteral("Disk full."));
}

TEST(StartUpGuard, AnErrorThatEscapesIsShownOnceAndGoesNoFurther)
{
    qv::MessageBoxRecorder boxes;
    bool afterThrow = false;
    EXPECT_NO_THROW(qv::runReportingErrors([&] {
        throw std::runtime_error("Out of memory");
        afterThrow = true;
    }));
    EXPECT_FALSE(afterThrow);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.records()[0].title, QStringLiteral("Quorvane"));
    EXPECT_EQ(boxes.records()[0].text, QStringLiteral("Out of memory."));
    EXPECT_EQ(boxes.records()[0].icon, qv::MessageIcon::Error);
}

TEST(StartUpGuard, RunsEveryStepWhenNothingFails)
{
    qv::MessageBoxRecorder boxes;
    int steps = 0;
    qv::runReportingErrors([&] {
        ++steps;
        ++steps;
    });
    // Exactly 2 means one complete run: stopping midway would give 1, running twice 4.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(boxes.count(), 0u);
}

} // namespace
