#pragma once
// Where quorvane-cli's results go and in which form: a checked byte sink
// on a file descriptor, and the table writers that every command shares
// (CSV, a JSON array, newline-delimited JSON).

#include <cstddef>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qvcli {

// A write that failed (disk full, closed descriptor, I/O error): main
// reports it and exits with 1. The message names the destination.
class OutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The reader of a pipe went away (EPIPE): the run ends at once and quietly.
class OutputClosed : public std::exception {
public:
    const char* what() const noexcept override { return "output closed by its reader"; }
};

// Buffered, checked writes to a file descriptor. Every failure throws, so
// that no run can end as a success with its output lost.
//
// A regular file is written as a temporary file beside it and renamed over
// it only by Commit: a run that fails part-way (a full disk, a fault, an
// interrupted write) leaves the file as it was, or no file, never a part.
// Devices and FIFOs (/dev/null, a named pipe) are written in place.
class Sink {
public:
    // Writes to Fd without owning it; Name is for messages ("standard output").
    Sink(int Fd, std::string Name);
    // Standard output for an empty name or "-", else the file (through its
    // temporary file). A link is followed: its target is the file replaced.
    // Throws OutputError when the file cannot be written.
    static std::unique_ptr<Sink> Open(const std::string& Path);
    // Removes a temporary file that was not committed.
    ~Sink();
    Sink(const Sink&) = delete;
    Sink& operator=(const Sink&) = delete;

    void Write(std::string_view Bytes);
    // Hands everything buffered to the system.
    void Flush();
    // Flush, and close a file that Open opened, on disk in full (a failed
    // close is a failed write). Throws OutputError.
    void Finish();
    // Puts a finished file in its place (the rename); nothing for a stream.
    void Commit();
    // Finish and Commit.
    void Close();
    const std::string& Name() const { return FName; }
    int Fd() const { return FFd; }

private:
    void WriteAll(std::string_view Bytes);
    int FFd;
    bool FOwned = false;
    std::string FName;
    std::string FBuffer;
    std::string FTemporary; // while it is not in place
    std::string FTarget;
};

// Lets an interrupt, a termination or a hang-up remove the temporary files
// of the sinks still open before the process ends by it (a signal the
// process ignores stays ignored). The program calls it once at start.
void RemoveTemporaryFilesOnSignals();

// A file that a run reads or writes, as the user named it: Option names it
// in messages ("-o", "--profile"), Path is the name given ("" or "-": the
// standard stream StandardFd).
struct RunFile {
    std::string Option;
    std::string Path;
    int StandardFd = -1;
};

// Throws UsageError when an output is one of the inputs, or the same as
// another output: by name, through a link, or the same file under two names.
// Called before anything is opened for writing.
void CheckDistinctFiles(std::span<const RunFile> Inputs, std::span<const RunFile> Outputs);

// The output forms. Text is the human-readable form of point; the others
// are tables that every command writes the same way.
enum class Format { Text, Csv, Json, Ndjson };

// "csv", "json", "ndjson" and, where Text is allowed, "text"; throws
// UsageError naming --format and the allowed names.
Format ParseFormat(std::string_view Name, bool TextAllowed);

// One value of a row. Number is written in the shortest round-trip form
// (or with the writer's digits, in a column of results); Text is quoted as
// CSV or JSON needs; Empty is an empty CSV field and a JSON null.
struct Cell {
    enum class Kind : unsigned char { Empty, Number, Text };
    Kind Type = Kind::Empty;
    double Number = 0;
    std::string_view Text;

    static Cell Of(double v) { return {Kind::Number, v, {}}; }
    static Cell Of(std::string_view s) { return {Kind::Text, 0, s}; }
    static Cell None() { return {}; }
};

// One column of a table: its CSV header name and its JSON key, both with the
// unit ("total_dB_km"). Computed marks a result (a loss, the bending), which
// --digits rounds; inputs are always written as computed with. A column with
// a Fixed value has it in every row (the edition, a sweep's atmosphere) and
// takes no cell of the row.
struct Column {
    Column() = default;
    Column(std::string CsvName, std::string JsonKey) : Csv(std::move(CsvName)), Json(std::move(JsonKey)) {}
    std::string Csv;
    std::string Json;
    bool Computed = false;
    bool Fixed = false;
    Cell Value;
};

// A column named Name in CSV and JSON alike; a result where Computed.
Column Named(std::string Name, bool Computed = false);
// A column with the same value in every row. A text value must outlive the
// writer.
Column FixedColumn(std::string Name, Cell Value);

// Writes a table in one of the forms (Text is taken as CSV). Every CSV row has exactly as many
// fields as the header, every JSON object the same keys. Constants are
// extra fields of every JSON object only, left out of CSV (a column with
// a Fixed value is in both). The writer holds no state between rows, so
// blocks of rows can be formatted on several threads at once.
class TableWriter {
public:
    TableWriter(Format Form, std::vector<Column> Columns,
        std::span<const std::pair<std::string, Cell>> Constants = {});

    // Appends what comes before the first row (CSV header, JSON "[").
    void Begin(std::string& Out) const;
    // Appends row number Index (0 first): its cells, one per column that is
    // not Fixed, in order.
    void Row(std::string& Out, std::size_t Index, std::span<const Cell> Cells) const;
    // Appends what follows the last row; Rows is how many were written.
    void End(std::string& Out, std::size_t Rows) const;
    std::size_t Width() const { return FColumns.size(); }
    Format Form() const { return FForm; }
    // Significant digits of the results (Computed columns); 0, the
    // default, is the shortest text that reads back as the same double.
    void SetDigits(int Digits)
    {
        FDigits = Digits;
        RenderFixed();
    }

private:
    void AppendCell(std::string& Out, const Column& Where, const Cell& Value) const;
    Format FForm;
    std::vector<Column> FColumns;
    std::string FConstants; // the JSON text of the constant fields, ", " first
    int FDigits = 0;
    std::vector<std::string> FFixedText; // per column: a Fixed value as written, once
    void RenderFixed();
};

// Appends Text as one CSV field, quoted (RFC 4180) where it holds a comma,
// a quote or a line end.
void AppendCsvField(std::string& Out, std::string_view Text);
// Appends Text as a JSON string with its quotes.
void AppendJsonString(std::string& Out, std::string_view Text);
// Appends a cell as a JSON number, string or null.
void AppendJsonValue(std::string& Out, const Cell& Value);

} // namespace qvcli
