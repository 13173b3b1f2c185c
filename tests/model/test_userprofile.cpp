#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>

#include "model/userprofile.h"

namespace {

UserProfile Read(const std::string& text)
{
    std::istringstream in(text);
    return ReadProfileCsv(in);
}

// The intervals are 2 km and 3 km wide, so a share computed with the wrong interval's width gives
// a wrong value.
const char* const kThreeRows = "h_km,P_hPa,T_K,rho_g_m3\n"
                               "0,1000,290,10\n"
                               "2,800,280,6\n"
                               "5,500,260,1\n";

TEST(UserProfile, InterpolatesTemperatureAndDensityLinearlyAndPressureInItsLogarithm)
{
    const UserProfile profile = Read(kThreeRows);
    EXPECT_EQ(profile.Bottom(), 0.0);
    EXPECT_EQ(profile.Top(), 5.0);
    struct Case {
        double Height, Temperature, Pressure, Density;
    };
    // At 4.4 km the share of the upper interval is (4.4 - 2) / 3 = 0.8, which gives 280 - 0.8 * 20
    // = 264 K and 6 - 0.8 * 5 = 2 g/m3. The pressure is written from the upper row, 500
    // (800/500)^0.2, which is the same number as 800 (5/8)^0.8.
    const Case cases[] = {
        {0.0, 290, 1000, 10},
        {1.0, 285, 894.427190999916, 8},                   // 1000 (800/1000)^(1/2)
        {2.0, 280, 800, 6},                                // on a row: the row itself
        {3.5, 270, 632.4555320336759, 3.5},                // 800 (500/800)^(1/2)
        {4.4, 264, 500 * std::pow(800.0 / 500.0, 0.2), 2}, // 0.8 of the way: 800 (5/8)^0.8
        {5.0, 260, 500, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Height << " km");
        const AtmosphereState s = profile.At(c.Height);
        EXPECT_NEAR(s.Temperature, c.Temperature, 1e-12);
        EXPECT_NEAR(s.Pressure, c.Pressure, 1e-11);
        EXPECT_NEAR(s.WaterVapourDensity, c.Density, 1e-12);
    }
    // One metre outside the rows is already refused: the profile is not extrapolated at either
    // end.
    EXPECT_THROW(profile.At(-0.001), std::out_of_range);
    EXPECT_THROW(profile.At(5.001), std::out_of_range);
}

TEST(UserProfile, ReadsHeaderlessRowsWithSpacesBlankLinesAndCrLf)
{
    // A line that holds just a carriage return counts as blank, and a leading plus sign, an
    // exponent and a bare ".5" are all read as numbers.
    const UserProfile profile = Read("\n 0 , 1013.25 , 288.15 , 7.5\r\n\r\n+1.5,8.5e2,2.8e2,.5\n");
    // Asserted, because the accesses by index below need both rows to exist.
    ASSERT_EQ(profile.Rows().size(), 2u);
    const ProfileRow& top = profile.Rows()[1];
    EXPECT_EQ(top.Height, 1.5);
    EXPECT_EQ(top.Pressure, 850);
    EXPECT_EQ(top.Temperature, 280);
    EXPECT_EQ(top.WaterVapourDensity, 0.5);
    EXPECT_EQ(profile.Rows()[0].Pressure, 1013.25);
}

struct BadCase {
    const char* Text;
    // The line in the text, counting the header and blank lines: the faulty row after a header and
    // two blank lines is 5, though it is the second row of data. 0 means that no single line is at
    // fault.
    std::size_t Row;
    // Just a part of the message, looked up with find.
    const char* Reason;
};

TEST(UserProfile, ABadProfileIsRejectedWithItsRowAndReason)
{
    // A trailing comma opens a fifth, empty field, hence "found 5". 1e999 lies beyond the double
    // range and is refused as not a number instead of being taken as infinity.
    const BadCase cases[] = {
        {"0,1000,290,10\n0,900,280,5\n", 2, "height 0 km is not above the previous row's 0 km"},
        {"0,1000,290,10\n1,900,280\n", 2, "expected 4 values"},
        {"0,1000,290,10,\n1,900,280,5\n", 1, "found 5"},
        {"0,1000,290,10\n1,abc,280,5\n", 2, "pressure 'abc' is not a number"},
        {"h,P,T,rho\n0,1000,290,10\n1,900,inf,5\n", 3, "temperature 'inf' is not a number"},
        {"h,P,T,rho\n\n0,1000,290,10\n\n1,1000,290\n", 5, "expected 4 values"},
        {"0,-5,290,10\n1,900,280,5\n", 1, "pressure -5 hPa is not above 0"},
        {"0,1000,0,10\n1,900,280,5\n", 1, "temperature 0 K is not above 0"},
        {"0,1000,290,-1\n1,900,280,5\n", 1, "water-vapour density -1 g/m3 is negative"},
        // e = 10 * 300 / 216.7 = 13.84 hPa, above the total pressure
        {"0,10,300,10\n1,9,280,0\n", 1,
            "water-vapour pressure 13.8440239963083 hPa is not below the pressure 10 hPa"},
        {"-1,1000,290,10\n1,900,280,5\n", 1, "height -1 km is outside 0 to 100 km"},
        {"0,1000,290,10\n100.5,900,280,5\n", 2, "height 100.5 km is outside 0 to 100 km"},
        {"0,1000,290,10\n", 0, "a profile needs at least two rows, found 1"},
        {"h,P,T,rho\n", 0, "a profile needs at least two rows, found 0"},
        {"0,1000,290,10\n1,nan,280,5\n", 2, "pressure 'nan' is not a number"},
        {"0,1000,290,10\n1,1e999,280,5\n", 2, "pressure '1e999' is not a number"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.Text);
        try {
            Read(c.Text);
            ADD_FAILURE() << "accepted";
        } catch (const ProfileError& e) {
            EXPECT_EQ(e.Row(), c.Row);
            EXPECT_NE(e.Reason().find(c.Reason), std::string::npos) << e.Reason();
            // The text of what() carries the "row N: " prefix when a row is at fault; for faults
            // of the whole profile this test checks the reason alone.
            if (c.Row != 0) {
                EXPECT_EQ(std::string(e.what()), "row " + std::to_string(c.Row) + ": " + e.Reason());
            }
        }
    }
}

// The first line is a row unless its fields are not all numbers: a first
// row behind a UTF-8 byte-order mark (octal 357 273 277), or one that cannot be used, is read or
// refused with its line, never skipped as if it were a header.
TEST(UserProfile, AFirstLineIsAHeaderOnlyWhenItsFieldsAreNotAllNumbers)
{
    struct ReadCase {
        const char* Text;
        double Bottom;
        std::size_t Rows;
    };
    // The bottom height and the row count together tell whether the first line was kept. Behind
    // the byte-order mark "0" is still a number, so the bottom is 0 with three rows; "0 km" is
    // not, so that line is dropped and the bottom is 1.
    const ReadCase reads[] = {
        {"\357\273\2770,1000,290,10\n2,800,280,6\n5,500,260,1\n", 0.0, 3},
        {"\357\273\277h,P,T,rho\n1,900,285,8\n2,800,280,6\n", 1.0, 2},
        {"0 km,1000 hPa,290 K,10\n1,900,285,8\n2,800,280,6\n", 1.0, 2},
        {"height,1000,290,10\n1,900,285,8\n2,800,280,6\n", 1.0, 2},
    };
    for (const ReadCase& c : reads) {
        SCOPED_TRACE(c.Text);
        const UserProfile p = Read(c.Text);
        EXPECT_EQ(p.Bottom(), c.Bottom);
        EXPECT_EQ(p.Rows().size(), c.Rows);
    }
    const char* const refused[] = {
        "nan,1000,290,10\n1,900,285,8\n2,800,280,6\n",
        "inf,1000,290,10\n1,900,285,8\n2,800,280,6\n",
        "1e999,1000,290,10\n1,900,285,8\n2,800,280,6\n",
        "\357\273\277nan,1000,290,10\n1,900,285,8\n",
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        try {
            Read(text);
            ADD_FAILURE() << "accepted";
        } catch (const ProfileError& e) {
            EXPECT_EQ(e.Row(), 1u);
            EXPECT_NE(e.Reason().find("height"), std::string::npos) << e.Reason();
        }
    }
}

// A profile exported by a spreadsheet: CR-only line ends (an old Mac
// export), quoted fields (RFC 4180), a header name with a comma and a line
// end inside its quotes.
TEST(UserProfile, ReadsQuotedFieldsAndEveryKindOfLineEnd)
{
    struct Case {
        const char* Text;
        std::size_t Rows;
        double SecondHeight;
    };
    const Case cases[] = {
        {"0,1000,290,10\r1,900,285,8\r2,800,280,6\r", 3, 1.0},
        {"h,P,T,rho\r0,1000,290,10\r\r1.5,900,285,8", 2, 1.5},
        {"\"h, km\",\"P\nhPa\",T,rho\n\"0\",\"1000\",290,10\n\"2\",800,\"280\",\"6\"\n", 2, 2.0},
        {"h,\"say \"\"P\"\"\",T,rho\r\n0,1000,290,10\r\n3,800,280,6\r\n", 2, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        const UserProfile p = Read(c.Text);
        ASSERT_EQ(p.Rows().size(), c.Rows);
        EXPECT_EQ(p.Rows()[1].Height, c.SecondHeight);
        EXPECT_EQ(p.Rows()[0].Pressure, 1000.0);
    }
}

// An endless source of one byte, as /dev/zero is of zeros.
class EndlessBuffer : public std::streambuf {
public:
    explicit EndlessBuffer(char c) : FBlock(1 << 16, c) { setg(FBlock.data(), FBlock.data(), FBlock.data()); }

protected:
    int_type underflow() override
    {
        setg(FBlock.data(), FBlock.data(), FBlock.data() + FBlock.size());
        return traits_type::to_int_type(FBlock[0]);
    }

private:
    std::string FBlock;
};

// What is no profile at all is refused at once with the reason, never read
// until memory runs out or silently taken whole into a header.
TEST(UserProfile, InputThatIsNoProfileIsRefusedWithItsLine)
{
    const BadCase cases[] = {
        {"0,1000,290,10\n1,\"900,280,5\n2,800,280,6\n", 2,
            "a quoted field opens on line 2 and is not closed"},
        {"\"h,P,T,rho\n0,1000,290,10\n1,900,280,5\n", 1, "a quoted field opens on line 1 and is not closed"},
        {"0,1000,290,10\n\"1\r\n\",\"900,280,5\n", 2, "a quoted field opens on line 3 and is not closed"},
        {"0,1000,290,10\n1,9\0330[2J,280,5\n", 2, "pressure '9\\x1B0[2J' is not a number"},
        {"0,1000,290,10\n1,\"9\n0\",280,5\n", 2, "pressure '9\\n0' is not a number"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.Text);
        try {
            Read(c.Text);
            ADD_FAILURE() << "accepted";
        } catch (const ProfileError& e) {
            EXPECT_EQ(e.Row(), c.Row);
            EXPECT_NE(e.Reason().find(c.Reason), std::string::npos) << e.Reason();
            EXPECT_EQ(std::string(e.what()).find_first_of("\n\r\033"), std::string::npos) << "one plain line";
        }
    }
    // A row without end (/dev/zero), and endless blank lines: bounded.
    const struct {
        char Byte;
        std::size_t Row;
        const char* Reason;
    } endless[]
        = {{'\0', 1, "a row longer than 65536 bytes"}, {'\n', 0, "the profile is larger than 64 MiB"}};
    for (const auto& c : endless) {
        SCOPED_TRACE(static_cast<int>(c.Byte));
        EndlessBuffer buffer(c.Byte);
        std::istream in(&buffer);
        try {
            ReadProfileCsv(in);
            ADD_FAILURE() << "accepted";
        } catch (const ProfileError& e) {
            EXPECT_EQ(e.Row(), c.Row);
            EXPECT_NE(e.Reason().find(c.Reason), std::string::npos) << e.Reason();
        }
    }
    // A huge bad field is named by its start and its length.
    try {
        Read("0,1000,290,10\n1," + std::string(5000, '9') + "x,280,5\n");
        ADD_FAILURE() << "accepted";
    } catch (const ProfileError& e) {
        EXPECT_NE(e.Reason().find("(5001 bytes) is not a number"), std::string::npos) << e.Reason();
        EXPECT_LT(e.Reason().size(), 120u);
    }
}

// A header some of whose fields are numbers may be a first row with a typo;
// it is read as a header, and the caller is told where.
TEST(UserProfile, AHeaderWithNumbersInItIsNoted)
{
    const struct {
        const char* Text;
        std::size_t Noted;
    } cases[] = {
        {"height,1000,290,10\n1,900,285,8\n2,800,280,6\n", 1},
        {"\n\n0,1000,29O,10\n1,900,285,8\n2,800,280,6\n", 3},
        {"h,P,T,rho\n1,900,285,8\n2,800,280,6\n", 0},
        {"1,900,285,8\n2,800,280,6\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        std::istringstream in(c.Text);
        ProfileReadNotes notes;
        const UserProfile p = ReadProfileCsv(in, &notes);
        EXPECT_EQ(notes.MixedHeaderLine, c.Noted);
        EXPECT_EQ(p.Rows().size(), 2u);
    }
}

// A number too small for a double underflows: 0 where 0 is allowed, said so
// where it is not; -0 is 0.
TEST(UserProfile, NumbersTooSmallForADoubleAreZeroWhereZeroIsAllowed)
{
    const UserProfile p = Read("1e-400,1000,290,-1e-400\n1,900,285,0.00000000000000000001e-390\n");
    const ProfileRow& low = p.Rows()[0];
    EXPECT_EQ(low.Height, 0.0);
    EXPECT_FALSE(std::signbit(low.Height));
    EXPECT_EQ(low.WaterVapourDensity, 0.0);
    EXPECT_FALSE(std::signbit(low.WaterVapourDensity));
    EXPECT_EQ(p.Rows()[1].WaterVapourDensity, 0.0);
    const UserProfile zero = Read("-0,1000,290,10\n1,900,285,8\n");
    EXPECT_FALSE(std::signbit(zero.Rows()[0].Height));

    const BadCase refused[] = {
        {"0,1e-400,290,10\n1,900,285,8\n", 1,
            "pressure '1e-400' is too small to represent (it underflows to 0)"},
        {"0,1000,290,10\n1,900,-1e-999,8\n", 2,
            "temperature '-1e-999' is too small to represent (it underflows to 0)"},
        // Too large is no number a profile can use.
        {"0,1000,290,10\n1,900,0.001e312,8\n", 2, "temperature '0.001e312' is not a number"},
    };
    for (const BadCase& c : refused) {
        SCOPED_TRACE(c.Text);
        try {
            Read(c.Text);
            ADD_FAILURE() << "accepted";
        } catch (const ProfileError& e) {
            EXPECT_EQ(e.Row(), c.Row);
            EXPECT_NE(e.Reason().find(c.Reason), std::string::npos) << e.Reason();
        }
    }
}

// Rows whose values lie many orders of magnitude apart: the atmosphere read
// between them stays between the rows, and the top row is read as it is.
TEST(UserProfile, ValuesBetweenFarApartRowsStayBetweenThem)
{
    struct Case {
        ProfileRow Low, High;
    };
    // In double arithmetic 6.7e51 + 1 * (5.7 - 6.7e51) is 0, not 5.7, so the top row would be lost
    // in a plain linear formula. In the pressure cases a ratio formed before taking the logarithm
    // would be 0 or infinite.
    const Case cases[] = {
        {{0, 1000, 6.7e51, 0}, {77, 22, 5.7, 0}},  // T from 6.7e51 K falls to 5.7 K
        {{0, 1e300, 290, 0}, {1, 1e-300, 280, 0}}, // the pressure ratio is beyond the double range
        {{0, 1e-300, 290, 0}, {1, 1e300, 280, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Low.Temperature);
        const UserProfile p({c.Low, c.High});
        const AtmosphereState top = p.At(c.High.Height);
        EXPECT_EQ(top.Temperature, c.High.Temperature);
        EXPECT_EQ(top.Pressure, c.High.Pressure);
        EXPECT_EQ(top.WaterVapourDensity, c.High.WaterVapourDensity);
        // The last share probes just below the top row, where rounding could most easily carry a
        // value past it.
        for (double share : {0.25, 0.5, 0.999999}) {
            const AtmosphereState s = p.At(c.Low.Height + share * (c.High.Height - c.Low.Height));
            EXPECT_GE(s.Temperature, std::min(c.Low.Temperature, c.High.Temperature));
            EXPECT_LE(s.Temperature, std::max(c.Low.Temperature, c.High.Temperature));
            EXPECT_GE(s.Pressure, std::min(c.Low.Pressure, c.High.Pressure));
            EXPECT_LE(s.Pressure, std::max(c.Low.Pressure, c.High.Pressure));
            EXPECT_GE(s.WaterVapourDensity, 0.0);
        }
    }
    // Half way between 1e300 hPa and 1e-300 hPa, in the logarithm: 1 hPa.
    const UserProfile p({{0, 1e300, 290, 0}, {1, 1e-300, 280, 0}});
    EXPECT_NEAR(p.At(0.5).Pressure, 1.0, 1e-9);
}

TEST(UserProfile, ATableBuiltInCodeIsCheckedRowByRow)
{
    EXPECT_NO_THROW(UserProfile({{0, 1000, 290, 10}, {1, 900, 280, 5}}));
    try {
        // The third row, at 0.5 km, lies below the second at 1 km. With no text behind the table,
        // the reported number is its position among the rows.
        UserProfile({{0, 1000, 290, 10}, {1, 900, 280, 5}, {0.5, 800, 270, 4}});
        ADD_FAILURE() << "accepted";
    } catch (const ProfileError& e) {
        EXPECT_EQ(e.Row(), 3u);
    }
}

} // namespace
