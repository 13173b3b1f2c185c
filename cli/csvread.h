#pragma once
// Reading CSV as spreadsheets export it: RFC 4180 quoting (commas, quotes
// and line ends inside quoted fields), LF, CRLF and CR-only line ends, a
// UTF-8 byte-order mark, blank lines and '#' comment lines.

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace qvcli {

// Input that cannot be read (a directory, an I/O error): exit status 2.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Fills up to Size bytes at Data and returns how many; 0 at the end of the
// input. Throws InputError when reading fails.
using ByteSource = std::function<std::size_t(char* Data, std::size_t Size)>;

// The bytes of a file descriptor (not owned); Name is for messages.
ByteSource DescriptorSource(int Fd, std::string Name);
// The bytes of a text held in memory.
ByteSource TextSource(std::string Text);

struct CsvRecord {
    std::vector<std::string> Fields; // unquoted, spaces kept
    long long Line = 0;              // the input line where the record starts
    std::string Problem;             // empty, or why the record is not well formed
    long long QuoteLine = 0;         // where a quoted field left open at the end of the input opens
};

// A record longer than this is no CSV anyone meant (grid /dev/zero): the
// reader stops there instead of reading until memory runs out.
inline constexpr std::size_t kMaxCsvRecordBytes = std::size_t{64} << 20;

class CsvReader {
public:
    // Delimiter: what separates fields (',' by default; ';' or a tab as
    // some spreadsheets export). Throws InputError, naming the line, for a
    // record longer than MaxRecordBytes.
    explicit CsvReader(
        ByteSource Source, char Delimiter = ',', std::size_t MaxRecordBytes = kMaxCsvRecordBytes);
    // The next record, blank lines and comment lines skipped; false at the end.
    bool Next(CsvRecord& Record);

private:
    int Peek();
    int Get();
    void EndLine(int c); // after a CR or LF has been taken: a CRLF pair is one line end
    ByteSource FSource;
    char FDelimiter;
    std::vector<char> FBuffer;
    std::size_t FPos = 0;
    std::size_t FEnd = 0;
    bool FEof = false;
    bool FStart = true;
    long long FLine = 1;
    std::size_t FMaxRecordBytes;
    std::size_t FRecordBytes = 0;
    long long FRecordLine = 1;
};

} // namespace qvcli
