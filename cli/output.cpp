#include "cli/output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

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

namespace {

// The temporary files not yet in place, for a signal that ends the run
// before their Sink can remove them. Lock-free atomics: the handler may
// read them at any moment.
constexpr int kTemporarySlots = 8;
std::atomic<const char*> gTemporaries[kTemporarySlots];
static_assert(std::atomic<const char*>::is_always_lock_free);

void Register(const char* path)
{
    for (auto& slot : gTemporaries) {
        const char* empty = nullptr;
        if (slot.compare_exchange_strong(empty, path))
            return;
    }
}

void Unregister(const char* path)
{
    for (auto& slot : gTemporaries) {
        const char* expected = path;
        slot.compare_exchange_strong(expected, nullptr);
    }
}

extern "C" void RemoveTemporariesAndDie(int signal)
{
    for (auto& slot : gTemporaries)
        if (const char* path = slot.exchange(nullptr))
            ::unlink(path);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::optional<std::string> RealPath(const std::string& path)
{
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr)
        return std::nullopt;
    std::string r(real);
    std::free(real);
    return r;
}

// The file a name stands for: links followed, also one to a file that is not
// there yet; for a new file, its folder's real path and its own name.
std::string ResolvedPath(std::string path)
{
    for (int hops = 0; hops < 40; ++hops) {
        if (const std::optional<std::string> real = RealPath(path))
            return *real;
        struct stat link {};
        if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
            break;
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n <= 0)
            break;
        target.resize(static_cast<std::size_t>(n));
        path = target.front() == '/' ? target : FolderOf(path) + "/" + target;
    }
    const std::optional<std::string> folder = RealPath(FolderOf(path));
    if (!folder)
        return path; // opening it says why not
    return (*folder == "/" ? "" : *folder) + "/" + BaseOf(path);
}

} // namespace

std::unique_ptr<Sink> Sink::Open(const std::string& Path)
{
    if (Path.empty() || Path == "-")
        return std::make_unique<Sink>(STDOUT_FILENO, "standard output");
    const std::string target = ResolvedPath(Path);
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        // A device or a FIFO is not replaced: it is written as it is.
        const int fd = ::open(Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0)
            throw OutputError(CannotWriteMessage(Path, errno));
        auto sink = std::make_unique<Sink>(fd, Path);
        sink->FOwned = true;
        return sink;
    }
    // A file that could not be opened for writing is not replaced either.
    if (exists && ::access(target.c_str(), W_OK) != 0)
        throw OutputError(CannotWriteMessage(Path, errno));
    std::string temporary = FolderOf(target) + "/." + BaseOf(target) + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        throw OutputError(CannotWriteMessage(Path, errno));
    auto sink = std::make_unique<Sink>(fd, Path);
    sink->FOwned = true;
    sink->FTemporary = temporary;
    sink->FTarget = target;
    Register(sink->FTemporary.c_str());
    // The permissions the file has, or those a new file gets (mkostemp makes
    // it 0600).
    mode_t mode = existing.st_mode & 07777;
    if (!exists) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd, mode) != 0)
        throw OutputError(CannotWriteMessage(Path, errno));
    return sink;
}

Sink::~Sink()
{
    if (FOwned)
        ::close(FFd);
    if (!FTemporary.empty()) {
        ::unlink(FTemporary.c_str());
        Unregister(FTemporary.c_str());
    }
}

void RemoveTemporaryFilesOnSignals()
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction now {};
        if (::sigaction(signal, nullptr, &now) == 0 && now.sa_handler == SIG_IGN)
            continue; // left ignored, as the caller wants
        std::signal(signal, RemoveTemporariesAndDie);
    }
}

void Sink::Write(std::string_view Bytes)
{
    // Keeps the buffer within its 65536 reserved bytes. With 65000 held, 1000 more would make
    // 66000, so the 65000 are sent first and the 1000 buffered. A block of 65536 or more goes
    // straight out, after the flush so that the order holds.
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
    // The swap gave the reserved memory to pending, so it is reserved anew.
    FBuffer.reserve(kBufferSize);
    WriteAll(pending);
}

void Sink::Finish()
{
    Flush();
    if (FOwned) {
        // On disk before the rename: after a crash the name holds the old
        // file or the whole new one.
        if (!FTemporary.empty() && ::fsync(FFd) != 0)
            throw OutputError("writing " + FName + " failed: " + SystemMessage(errno));
        FOwned = false;
        if (::close(FFd) != 0)
            throw OutputError("writing " + FName + " failed: " + SystemMessage(errno));
    }
}

void Sink::Commit()
{
    if (FTemporary.empty())
        return;
    if (::rename(FTemporary.c_str(), FTarget.c_str()) != 0)
        throw OutputError("writing " + FName + " failed: " + SystemMessage(errno));
    Unregister(FTemporary.c_str());
    FTemporary.clear();
}

void Sink::Close()
{
    Finish();
    Commit();
}

namespace {

// What tells two names of one file apart from two files: the device and
// inode of a regular file, the resolved name of one not there yet, the
// descriptor of a standard stream that is no regular file. Devices and FIFOs
// have none (writing /dev/null twice is no loss).
struct FileIdentity {
    enum class Kind { None, Inode, NewPath, Stream } What = Kind::None;
    dev_t Device = 0;
    ino_t Inode = 0;
    std::string Path;
    int Fd = -1;

    bool operator==(const FileIdentity& o) const
    {
        if (What != o.What || What == Kind::None)
            return false;
        switch (What) {
        case Kind::Inode: return Device == o.Device && Inode == o.Inode;
        case Kind::NewPath: return Path == o.Path;
        case Kind::Stream: return Fd == o.Fd;
        case Kind::None: break;
        }
        return false;
    }
};

FileIdentity IdentityOf(const RunFile& f)
{
    FileIdentity id;
    struct stat st {};
    if (f.Path.empty() || f.Path == "-") {
        if (::fstat(f.StandardFd, &st) == 0 && S_ISREG(st.st_mode)) {
            id.What = FileIdentity::Kind::Inode;
            id.Device = st.st_dev;
            id.Inode = st.st_ino;
        } else {
            id.What = FileIdentity::Kind::Stream;
            id.Fd = f.StandardFd;
        }
        return id;
    }
    if (::stat(f.Path.c_str(), &st) == 0) {
        if (S_ISREG(st.st_mode)) {
            id.What = FileIdentity::Kind::Inode;
            id.Device = st.st_dev;
            id.Inode = st.st_ino;
        }
        return id;
    }
    id.What = FileIdentity::Kind::NewPath;
    id.Path = ResolvedPath(f.Path);
    return id;
}

// "-o 'out.csv'", "--layers - (standard output)", "standard output".
std::string Label(const RunFile& f)
{
    const char* stream = f.StandardFd == STDIN_FILENO ? "standard input" : "standard output";
    if (f.Path.empty())
        return f.Option.empty() ? stream : f.Option + " (" + stream + ")";
    if (f.Path == "-")
        return (f.Option.empty() ? "" : f.Option + " ") + "- (" + stream + ")";
    // The whole name, as the user gave it (a long one is cut with the whole
    // message), its control characters escaped.
    return (f.Option.empty() ? "" : f.Option + " ") + "'" + EscapeControls(f.Path) + "'";
}

} // namespace

void CheckDistinctFiles(std::span<const RunFile> Inputs, std::span<const RunFile> Outputs)
{
    std::vector<FileIdentity> outputs;
    for (const RunFile& out : Outputs) {
        const FileIdentity id = IdentityOf(out);
        for (const RunFile& in : Inputs)
            if (id == IdentityOf(in))
                throw UsageError(Label(out) + " is the input file"
                    + (in.Option.empty() ? (in.Path.empty() || in.Path == "-" ? " (standard input)" : "")
                                         : " of " + in.Option)
                    + ": write the results to another file");
        for (std::size_t k = 0; k < outputs.size(); ++k)
            if (id == outputs[k])
                throw UsageError(Label(out) + " is the same file as " + Label(Outputs[k])
                    + ": write each to a file of its own");
        outputs.push_back(id);
    }
}

void Sink::WriteAll(std::string_view Bytes)
{
    // write() may take fewer bytes than offered; the loop goes on with the rest.
    while (!Bytes.empty()) {
        const ssize_t n = ::write(FFd, Bytes.data(), Bytes.size());
        if (n < 0) {
            // A signal interrupted the call before anything was written, so the same bytes are
            // offered again.
            if (errno == EINTR)
                continue;
            // Seen as an error because main ignores SIGPIPE; it has its own exception type, so a
            // reader that has left can be told from a real failure.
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
    // Quotes are added just where the text needs them, and inner quotes are doubled: 5" pipe
    // becomes "5"" pipe". Spaces alone do not cause quoting.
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
    // Reads the first byte unchecked, so s must not be empty.
    const unsigned char b = byte(0);
    std::size_t n;
    unsigned char low = 0x80, high = 0xBF; // the allowed range of the second byte
    // Starts at 0xC2 because 0xC0 and 0xC1 could only begin overlong forms.
    if (b >= 0xC2 && b <= 0xDF)
        n = 2;
    else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        // After 0xE0 a second byte below 0xA0 would be overlong; after 0xED one above 0x9F would
        // be a surrogate.
        low = b == 0xE0 ? 0xA0 : 0x80;
        high = b == 0xED ? 0x9F : 0xBF;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        // After 0xF0 a second byte below 0x90 would be overlong; after 0xF4 one above 0x8F would
        // pass U+10FFFF.
        low = b == 0xF0 ? 0x90 : 0x80;
        high = b == 0xF4 ? 0x8F : 0xBF;
    } else
        return 0;
    // The size is tested first, so a sequence cut off at the end of the text is refused without
    // reading past it.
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
            // One byte is replaced and the scan resumes at the next, so a Latin-1 degree sign
            // before "C" loses the sign but keeps the "C".
            if (n == 0) {
                Out += "\\ufffd";
            } else {
                Out.append(Text.substr(i, n));
                // The loop's own increment steps over the last byte of the sequence.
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
    // The last object has no line end yet, so End adds one before the bracket; with no rows,
    // Begin's "[" line is already complete.
    if (FForm == Format::Json)
        Out += Rows > 0 ? "\n]\n" : "]\n";
}

} // namespace qvcli
