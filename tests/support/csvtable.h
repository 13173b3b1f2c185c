#pragma once
// A CSV table for tests that compare with published tables of values: a
// header line naming the columns, then one row per line, fields separated by
// commas, no quoting. Cells are read by column name, so a test says which
// published column it checks and a reordered file still reads right.

#include <cstddef>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace qv::test {

class CsvTable {
public:
    // Reads the file at Path; throws std::runtime_error naming the file (and
    // the line) when it cannot be opened or a line does not fit the header.
    static CsvTable Read(const std::string& Path);
    // The same from a stream; Name stands for the file in the messages.
    static CsvTable Parse(std::istream& In, const std::string& Name);

    const std::vector<std::string>& Columns() const { return FColumns; }
    std::size_t RowCount() const { return FRows.size(); }
    bool HasColumn(const std::string& Column) const;

    // The cell as written. Throws std::out_of_range for a row past the end or
    // a column the header does not name.
    const std::string& Text(std::size_t Row, const std::string& Column) const;
    bool IsEmpty(std::size_t Row, const std::string& Column) const { return Text(Row, Column).empty(); }
    // The cell as a double, read in C syntax and rounded to nearest, the whole
    // cell consumed; throws std::runtime_error (file, line, column) for an
    // empty cell or one that is not a number.
    double Number(std::size_t Row, const std::string& Column) const;

private:
    std::size_t Index(const std::string& Column) const;

    std::string FName;
    std::vector<std::string> FColumns;
    std::vector<std::vector<std::string>> FRows;
    std::vector<std::size_t> FLines; // of each row in the file, from 1
};

} // namespace qv::test
