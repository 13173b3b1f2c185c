#include "cli/output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/cli_core.h"
#include "cli/messages.h"

namespace qvcli {
namespace {

constexpr std::size_t kBufferSize = 1 << 16;

std::string SystemMessage(int error)
{
    return std::strerror(error);
}

} // namespace

Sink::Sink(int Fd, std::string Name) : FFd(Fd), FName(std::move(Name))
{
    FBuffer.reserve(kBufferSize);
}

std::unique_ptr<Sink> Sink::Open(const std::string& Path)
{
    if (Path.empty() || Path == "-")
        return std::make_unique<Sink>(STDOUT_FILENO, "standard output");
    const int fd = ::open(Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        throw OutputError(CannotWriteMessage(Path, errno));
    auto sink = std::make_unique<Sink>(fd, Path);
    sink->FOwned = true;
    return sink;
}

Sink::~Sink()
{
    if (FOwned)
        ::close(FFd);
}

void Sink::Write(std::string_view Bytes)
{
    if (FBuffer.size() + Bytes.size() > kBufferSize) {
        Flush();
        if (Bytes.size() >= kBufferSize) {
            WriteAll(Bytes);
            return;
        }
    }
    FBuffer.append(Bytes);
}

void Sink::Flush()
{
    if (FBuffer.empty())
        return;
    // Cleared first: a failed write throws, and nothing is sent twice.
    std::string pending;
    pending.swap(FBuffer);
    FBuffer.reserve(kBufferSize);
    WriteAll(pending);
}

void Sink::Close()
{
    Flush();
    if (FOwned) {
        FOwned = false;
        if (::close(FFd) != 0)
            throw OutputError("writing " + FName + " failed: " + SystemMessage(errno));
    }
}

void Sink::WriteAll(std::string_view Bytes)
{
    while (!Bytes.empty()) {
        const ssize_t n = ::write(FFd, Bytes.data(), Bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EPIPE)
                throw OutputClosed();
            throw OutputError("writing " + FName + " failed: " + SystemMessage(errno));
        }
        Bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

Format ParseFormat(std::string_view Name, bool TextAllowed)
{
    if (Name == "csv")
        return Format::Csv;
    if (Name == "json")
        return Format::Json;
    if (Name == "ndjson")
        return Format::Ndjson;
    if (TextAllowed && Name == "text")
        return Format::Text;
    throw UsageError(ValueMessage("--format", Echo(Name),
        std::string("not a format (allowed: ")
            + (TextAllowed ? ChoiceList({"text", "csv", "json", "ndjson"})
                           : ChoiceList({"csv", "json", "ndjson"}))
            + ")"));
}

void AppendCsvField(std::string& Out, std::string_view Text)
{
    if (Text.find_first_of(",\"\r\n") == std::string_view::npos) {
        Out.append(Text);
        return;
    }
    Out += '"';
    for (char c : Text) {
        if (c == '"')
            Out += '"';
        Out += c;
    }
    Out += '"';
}

namespace {

// The length of the well-formed UTF-8 sequence at the start of s (overlong
// forms, surrogates and values beyond U+10FFFF are not), or 0.
std::size_t Utf8Length(std::string_view s)
{
    const auto byte = [&s](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(0);
    std::size_t n;
    unsigned char low = 0x80, high = 0xBF; // the allowed range of the second byte
    if (b >= 0xC2 && b <= 0xDF)
        n = 2;
    else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        low = b == 0xE0 ? 0xA0 : 0x80;
        high = b == 0xED ? 0x9F : 0xBF;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        low = b == 0xF0 ? 0x90 : 0x80;
        high = b == 0xF4 ? 0x8F : 0xBF;
    } else
        return 0;
    if (s.size() < n || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t k = 2; k < n; ++k)
        if ((byte(k) & 0xC0) != 0x80)
            return 0;
    return n;
}

} // namespace

void AppendJsonString(std::string& Out, std::string_view Text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    Out += '"';
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const char c = Text[i];
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80) {
            // JSON is UTF-8: a byte of another encoding (a Latin-1 export)
            // becomes the replacement character, never an invalid document.
            const std::size_t n = Utf8Length(Text.substr(i));
            if (n == 0) {
                Out += "\\ufffd";
            } else {
                Out.append(Text.substr(i, n));
                i += n - 1;
            }
            continue;
        }
        switch (c) {
        case '"': Out += "\\\""; break;
        case '\\': Out += "\\\\"; break;
        case '\n': Out += "\\n"; break;
        case '\r': Out += "\\r"; break;
        case '\t': Out += "\\t"; break;
        default:
            if (u < 0x20) {
                Out += "\\u00";
                Out += kHex[u >> 4];
                Out += kHex[u & 15];
            } else {
                Out += c;
            }
        }
    }
    Out += '"';
}

void AppendJsonValue(std::string& Out, const Cell& Value)
{
    if (Value.Type == Cell::Kind::Number)
        AppendNumber(Out, Value.Number);
    else if (Value.Type == Cell::Kind::Text)
        AppendJsonString(Out, Value.Text);
    else
        Out += "null";
}

Column Named(std::string Name, bool Computed)
{
    Column c{Name, std::move(Name)};
    c.Computed = Computed;
    return c;
}

Column FixedColumn(std::string Name, Cell Value)
{
    Column c{Name, std::move(Name)};
    c.Fixed = true;
    c.Value = Value;
    return c;
}

TableWriter::TableWriter(
    Format Form, std::vector<Column> Columns, std::span<const std::pair<std::string, Cell>> Constants)
    : FForm(Form == Format::Text ? Format::Csv : Form), FColumns(std::move(Columns))
{
    for (const auto& [key, value] : Constants) {
        FConstants += ", ";
        AppendJsonString(FConstants, key);
        FConstants += ": ";
        AppendJsonValue(FConstants, value);
    }
    RenderFixed();
}

void TableWriter::RenderFixed()
{
    // A fixed value is the same in every row: written once, not per row.
    FFixedText.assign(FColumns.size(), {});
    for (std::size_t k = 0; k < FColumns.size(); ++k)
        if (FColumns[k].Fixed)
            AppendCell(FFixedText[k], FColumns[k], FColumns[k].Value);
}

void TableWriter::AppendCell(std::string& Out, const Column& Where, const Cell& Value) const
{
    const bool csv = FForm == Format::Csv || FForm == Format::Text;
    if (Value.Type == Cell::Kind::Number) {
        if (Where.Computed && FDigits > 0)
            AppendNumber(Out, Value.Number, FDigits);
        else
            AppendNumber(Out, Value.Number);
    } else if (Value.Type == Cell::Kind::Text) {
        if (csv)
            AppendCsvField(Out, Value.Text);
        else
            AppendJsonString(Out, Value.Text);
    } else if (!csv) {
        Out += "null";
    }
}

void TableWriter::Begin(std::string& Out) const
{
    switch (FForm) {
    case Format::Text:
    case Format::Csv:
        for (std::size_t k = 0; k < FColumns.size(); ++k) {
            if (k > 0)
                Out += ',';
            AppendCsvField(Out, FColumns[k].Csv);
        }
        Out += '\n';
        break;
    case Format::Json: Out += "[\n"; break;
    case Format::Ndjson: break;
    }
}

void TableWriter::Row(std::string& Out, std::size_t Index, std::span<const Cell> Cells) const
{
    const std::size_t n = FColumns.size();
    const bool csv = FForm == Format::Csv || FForm == Format::Text;
    if (!csv) {
        if (FForm == Format::Json && Index > 0)
            Out += ",\n";
        Out += '{';
    }
    std::size_t next = 0; // the next cell of the row
    for (std::size_t k = 0; k < n; ++k) {
        const Column& column = FColumns[k];
        if (k > 0)
            Out += csv ? "," : ", ";
        if (!csv) {
            AppendJsonString(Out, column.Json);
            Out += ": ";
        }
        if (column.Fixed)
            Out += FFixedText[k];
        else
            AppendCell(Out, column, next < Cells.size() ? Cells[next] : Cell::None());
        if (!column.Fixed)
            ++next;
    }
    if (csv) {
        Out += '\n';
        return;
    }
    Out += FConstants;
    Out += '}';
    if (FForm == Format::Ndjson)
        Out += '\n';
}

void TableWriter::End(std::string& Out, std::size_t Rows) const
{
    if (FForm == Format::Json)
        Out += Rows > 0 ? "\n]\n" : "]\n";
}

} // namespace qvcli
