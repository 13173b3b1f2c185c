/*
 * Turns comma-separated text into rows of strings that all have as many fields as the header, and
 * converts a cell to a number only when it is asked for. Read opens the file and leaves the rest
 * to Parse; the lookups then find their column by name on each call. Rows and their line numbers
 * are stored in step, so an error can name the line in the file even after blank lines were
 * skipped.
 */
#include "tests/support/csvtable.h"

#include <charconv>
#include <fstream>
#include <system_error>

namespace qv::test {
namespace {

// Empty fields are kept: "2," gives "2" and "", and an empty line gives one empty field.
std::vector<std::string> SplitFields(const std::string& Line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = Line.find(',', start);
        // Without a further comma the length is far too large, and substr cuts it to the end of
        // the line.
        fields.push_back(Line.substr(start, comma - start));
        if (comma == std::string::npos)
            return fields;
        start = comma + 1;
    }
}

} // namespace

CsvTable CsvTable::Read(const std::string& Path)
{
    std::ifstream in(Path, std::ios::binary);
    if (!in)
        throw std::runtime_error(Path + ": cannot be opened");
    return Parse(in, Path);
}

CsvTable CsvTable::Parse(std::istream& In, const std::string& Name)
{
    CsvTable table;
    table.FName = Name;
    std::string line;
    std::size_t lineNumber = 0;
    while (std::getline(In, line)) {
        ++lineNumber;
        // A file written on Windows ends its lines in CR LF.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (lineNumber == 1) {
            // Left in place, the byte-order mark would become part of the first column's name and
            // no lookup would find it.
            if (line.rfind("\xEF\xBB\xBF", 0) == 0)
                line.erase(0, 3);
            table.FColumns = SplitFields(line);
            continue;
        }
        // Blank lines are counted but not stored, so a table with one column cannot hold an empty
        // cell.
        if (line.empty())
            continue;
        std::vector<std::string> fields = SplitFields(line);
        if (fields.size() != table.FColumns.size())
            throw std::runtime_error(Name + ", line " + std::to_string(lineNumber) + ": "
                + std::to_string(fields.size()) + " fields where the header names "
                + std::to_string(table.FColumns.size()));
        table.FRows.push_back(std::move(fields));
        table.FLines.push_back(lineNumber);
    }
    if (lineNumber == 0)
        throw std::runtime_error(Name + ": empty, no header");
    return table;
}

bool CsvTable::HasColumn(const std::string& Column) const
{
    for (const std::string& c : FColumns)
        if (c == Column)
            return true;
    return false;
}

// If the header repeats a name, the first such column is used.
std::size_t CsvTable::Index(const std::string& Column) const
{
    for (std::size_t i = 0; i < FColumns.size(); ++i)
        if (FColumns[i] == Column)
            return i;
    throw std::out_of_range(FName + ": no column \"" + Column + "\"");
}

const std::string& CsvTable::Text(std::size_t Row, const std::string& Column) const
{
    const std::size_t column = Index(Column);
    if (Row >= FRows.size())
        throw std::out_of_range(
            FName + ": no row " + std::to_string(Row) + " (it has " + std::to_string(FRows.size()) + ")");
    return FRows[Row][column];
}

double CsvTable::Number(std::size_t Row, const std::string& Column) const
{
    const std::string& text = Text(Row, Column);
    double value = 0;
    const char* end = text.data() + text.size();
    // from_chars ignores the locale and skips no spaces; in "4 " it stops before the space, so
    // stop differs from end and the cell is refused.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end)
        throw std::runtime_error(FName + ", line " + std::to_string(FLines[Row]) + ", column " + Column
            + ": \"" + text + "\" is not a number");
    return value;
}

} // namespace qv::test
