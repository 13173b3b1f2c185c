/*
 * Checks the table reader on short texts held in memory: which cells come back, that numbers are
 * exact, and how each error is worded. Tables come from FromText, which names them t.csv, so that
 * name appears in the expected messages. Thrown turns an expected exception into its text, which
 * lets whole messages be compared.
 */
#include "tests/support/csvtable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

using qv::test::CsvTable;

CsvTable FromText(const std::string& text)
{
    std::istringstream in(text);
    return CsvTable::Parse(in, "t.csv");
}

// The message of what Call throws as E, or "" when it throws nothing.
template <class E, class F> std::string Thrown(F Call)
{
    // An exception of another type is not caught here and fails the test, so the type is checked
    // along with the text.
    try {
        Call();
    } catch (const E& e) {
        return e.what();
    }
    return {};
}

TEST(CsvTable, ReadsCellsByColumnName)
{
    // CR LF line ends, a byte-order mark, a blank line and an empty cell.
    const CsvTable t = FromText("\xEF\xBB\xBF"
                                "i,name,x\r\n1,P.835-6 MAGRA,0.1\r\n\r\n2,,-1.5e-3\r\n");
    ASSERT_EQ(t.Columns(), (std::vector<std::string>{"i", "name", "x"}));
    // Neither the header nor the blank line counts as a row.
    ASSERT_EQ(t.RowCount(), 2u);
    EXPECT_TRUE(t.HasColumn("x"));
    EXPECT_FALSE(t.HasColumn("y"));
    EXPECT_EQ(t.Text(0, "name"), "P.835-6 MAGRA");
    EXPECT_EQ(t.Number(0, "x"), 0.1);
    EXPECT_EQ(t.Number(1, "x"), -0.0015);
    EXPECT_EQ(t.Number(1, "i"), 2.0);
    EXPECT_TRUE(t.IsEmpty(1, "name"));
    EXPECT_FALSE(t.IsEmpty(0, "name"));
}

TEST(CsvTable, NumbersAreReadToTheNearestDouble)
{
    // 17 significant digits, as the validation files carry them, must come
    // back as the very double that was written.
    const CsvTable t = FromText("v\n0.47081173472870474\n1.0227045252271856e-09\n5e-05\n");
    // The comparison is exact on purpose; a tolerance would hide an error in the last bit.
    EXPECT_EQ(t.Number(0, "v"), 0.47081173472870474);
    EXPECT_EQ(t.Number(1, "v"), 1.0227045252271856e-09);
    EXPECT_EQ(t.Number(2, "v"), 5e-05);
}

TEST(CsvTable, FaultsNameTheFileTheLineAndTheColumn)
{
    const CsvTable t = FromText("a,b\n1,x\n\n2,\n3,4 \n");
    const struct {
        std::size_t Row;
        const char* Message;
    } cases[] = {
        {0, "t.csv, line 2, column b: \"x\" is not a number"},
        {1, "t.csv, line 4, column b: \"\" is not a number"},
        {2, "t.csv, line 5, column b: \"4 \" is not a number"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Thrown<std::runtime_error>([&] { t.Number(c.Row, "b"); }), c.Message);
    EXPECT_EQ(Thrown<std::out_of_range>([&] { t.Text(0, "c"); }), "t.csv: no column \"c\"");
    // Rows count from 0, so 3 is the first one past the end.
    EXPECT_EQ(Thrown<std::out_of_range>([&] { t.Text(3, "a"); }), "t.csv: no row 3 (it has 3)");

    EXPECT_EQ(Thrown<std::runtime_error>([] { FromText("a,b\n1,2\n1,2,3\n"); }),
        "t.csv, line 3: 3 fields where the header names 2");
    EXPECT_EQ(Thrown<std::runtime_error>([] { FromText(""); }), "t.csv: empty, no header");
    EXPECT_EQ(Thrown<std::runtime_error>([] { CsvTable::Read("/nonexistent/v.csv"); }),
        "/nonexistent/v.csv: cannot be opened");
}

} // namespace
