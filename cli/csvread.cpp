/*
 * Reads CSV as a stream: a ByteSource fills a fixed buffer, and Next assembles one record at a
 * time from it, so the input need not fit in memory. Peek refills the buffer once it is used up,
 * and Get takes a byte through Peek and counts it against the record limit. Next skips comments
 * and blank lines, and reports an unclosed quote in the record itself, while read failures and
 * overlong records leave as InputError. A source returns 0 for the end of input.
 */
#include "cli/csvread.h"
#include "cli/messages.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace qvcli {

ByteSource DescriptorSource(int Fd, std::string Name)
{
    return [Fd, Name = std::move(Name)](char* Data, std::size_t Size) -> std::size_t {
        while (true) {
            const ssize_t n = ::read(Fd, Data, Size);
            if (n >= 0)
                return static_cast<std::size_t>(n);
            // A signal can interrupt read before any byte arrives; that is no failure, so the read
            // is tried again.
            if (errno != EINTR)
                throw InputError(CannotReadMessage(Name, errno));
        }
    };
}

ByteSource TextSource(std::string Text)
{
    // Text and position are held by shared pointers so that copies of the returned function go on
    // from one common position.
    auto text = std::make_shared<std::string>(std::move(Text));
    auto pos = std::make_shared<std::size_t>(0);
    return [text, pos](char* Data, std::size_t Size) -> std::size_t {
        const std::size_t n = std::min(Size, text->size() - *pos);
        std::memcpy(Data, text->data() + *pos, n);
        *pos += n;
        return n;
    };
}

CsvReader::CsvReader(ByteSource Source, char Delimiter, std::size_t MaxRecordBytes)
    : FSource(std::move(Source)), FDelimiter(Delimiter), FBuffer(1 << 16), FMaxRecordBytes(MaxRecordBytes)
{}

int CsvReader::Peek()
{
    if (FPos == FEnd) {
        if (FEof)
            return -1;
        FPos = 0;
        FEnd = FSource(FBuffer.data(), FBuffer.size());
        if (FEnd == 0) {
            FEof = true;
            return -1;
        }
    }
    // Through unsigned char, byte 0xFF comes back as 255 and not as -1, which means the end of
    // input.
    return static_cast<unsigned char>(FBuffer[FPos]);
}

int CsvReader::Get()
{
    const int c = Peek();
    if (c >= 0) {
        ++FPos;
        if (++FRecordBytes > FMaxRecordBytes)
            throw InputError("line " + std::to_string(FRecordLine) + ": a record longer than "
                + std::to_string(FMaxRecordBytes) + " bytes: is this CSV?");
    }
    return c;
}

// Takes the line-end byte already consumed and swallows the "\n" of a "\r\n", so that the pair
// counts as one line; a lone "\r" counts as one too.
void CsvReader::EndLine(int c)
{
    if (c == '\r' && Peek() == '\n')
        Get();
    ++FLine;
}

bool CsvReader::Next(CsvRecord& Record)
{
    if (FStart) {
        FStart = false;
        // A byte-order mark is not part of the first field. Its three bytes
        // are gathered first, however the source hands them over.
        while (FEnd < 3 && !FEof) {
            const std::size_t n = FSource(FBuffer.data() + FEnd, FBuffer.size() - FEnd);
            // Input shorter than three bytes sets FEof with bytes still buffered; Peek delivers
            // them first, as it looks at FEof only when the buffer is used up.
            FEof = n == 0;
            FEnd += n;
        }
        if (FEnd >= 3 && std::memcmp(FBuffer.data(), "\xEF\xBB\xBF", 3) == 0)
            FPos = 3;
    }
    while (true) {
        // Restarted for each skipped line as well, so that a long run of comments does not use up
        // the next record's limit.
        FRecordBytes = 0;
        FRecordLine = FLine;
        Record.Fields.clear();
        Record.Problem.clear();
        Record.QuoteLine = 0;
        int c = Peek();
        if (c < 0)
            return false;
        if (c == '\r' || c == '\n') {
            EndLine(Get());
            continue;
        }
        if (c == '#') {
            while ((c = Get()) >= 0 && c != '\r' && c != '\n') {}
            if (c >= 0)
                EndLine(c);
            continue;
        }
        Record.Line = FLine;
        std::string field;
        bool more = true;
        while (more) {
            field.clear();
            if (Peek() == '"') {
                const long long opened = FLine;
                Get();
                bool closed = false;
                while ((c = Get()) >= 0) {
                    if (c == '"') {
                        // A doubled quote stands for one: "a""b" in quotes gives a"b.
                        if (Peek() == '"') {
                            Get();
                            field += '"';
                            continue;
                        }
                        closed = true;
                        break;
                    }
                    // Of a "\r\n" inside quotes only the "\n" counts as a line, though both bytes
                    // stay in the field.
                    if (c == '\n' || (c == '\r' && Peek() != '\n'))
                        ++FLine;
                    field += static_cast<char>(c);
                }
                if (!closed) {
                    Record.Problem = "a quoted field is not closed";
                    Record.QuoteLine = opened;
                }
            }
            // Up to the next delimiter or line end (after a closing quote, what a
            // lenient writer left there is kept as it is).
            while (true) {
                c = Get();
                // The end of input closes the last record without a line end; "a," there gives two
                // fields, the second empty.
                if (c < 0) {
                    more = false;
                    break;
                }
                if (c == FDelimiter)
                    break;
                if (c == '\r' || c == '\n') {
                    EndLine(c);
                    more = false;
                    break;
                }
                field += static_cast<char>(c);
            }
            Record.Fields.push_back(field);
        }
        // A line of spaces only is blank too.
        if (Record.Fields.size() == 1 && Record.Problem.empty()
            && Record.Fields[0].find_first_not_of(" \t") == std::string::npos)
            continue;
        return true;
    }
}

} // namespace qvcli
