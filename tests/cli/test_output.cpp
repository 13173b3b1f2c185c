// Output and input plumbing of the tool: table writers, the checked sink,
// the CSV reader, block streaming and the progress line.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/blocks.h"
#include "cli/cli_core.h"
#include "cli/csvread.h"
#include "cli/output.h"
#include "cli/progress.h"
#include "tests/cli/file_sink.h"
#include "tests/cli/strict_formats.h"

namespace {

using qvcli::Cell;
using qvcli::Format;

// Checks the way out of the tool, from cells through the table writer to a sink on a descriptor,
// and the way in, from a byte source through the CSV reader to records. Block streaming joins
// worker threads to a sink, and the progress meter is driven by a clock the test sets. Failures
// are made with real system objects such as /dev/full, a closed pipe and a directory. Table builds
// a whole table in a string: Begin, then Row with an index rising from 0, then End with the row
// count.
std::string Table(Format form, const std::vector<std::vector<Cell>>& rows)
{
    // The constant edition is a member of every JSON object but has no CSV column, as the expected
    // texts below show.
    const std::pair<std::string, Cell> constants[] = {{"edition", Cell::Of(std::string_view("P.676-9"))}};
    const qvcli::TableWriter writer(
        form, {{"f_GHz", "frequency_GHz"}, {"note", "note"}, {"error", "error"}}, constants);
    std::string s;
    writer.Begin(s);
    for (std::size_t i = 0; i < rows.size(); ++i)
        writer.Row(s, i, rows[i]);
    writer.End(s, rows.size());
    return s;
}

TEST(TableWriter, EachFormOfTheSameRows)
{
    const std::vector<std::vector<Cell>> rows = {
        {Cell::Of(0.1), Cell::Of(std::string_view("a, \"b\"")), Cell::None()},
        {Cell::Of(-2.5e-7), Cell::None(), Cell::Of(std::string_view("Floating point overflow"))},
    };
    // Column names come in pairs: CSV takes the first (f_GHz), JSON the second (frequency_GHz). A
    // None cell is an empty CSV field and a JSON null.
    EXPECT_EQ(Table(Format::Csv, rows),
        "f_GHz,note,error\n"
        "0.1,\"a, \"\"b\"\"\",\n"
        "-2.5e-07,,Floating point overflow\n");
    const std::string first
        = "{\"frequency_GHz\": 0.1, \"note\": \"a, \\\"b\\\"\", \"error\": null, \"edition\": \"P.676-9\"}";
    const std::string second = "{\"frequency_GHz\": -2.5e-07, \"note\": null, \"error\": \"Floating point "
                               "overflow\", \"edition\": \"P.676-9\"}";
    EXPECT_EQ(Table(Format::Json, rows), "[\n" + first + ",\n" + second + "\n]\n");
    EXPECT_EQ(Table(Format::Ndjson, rows), first + "\n" + second + "\n");
    // Without rows JSON is still a valid empty array and CSV keeps its header, while NDJSON is
    // empty, having neither brackets nor header.
    EXPECT_EQ(Table(Format::Json, {}), "[\n]\n");
    EXPECT_EQ(Table(Format::Ndjson, {}), "");
    EXPECT_EQ(Table(Format::Csv, {}), "f_GHz,note,error\n");
}

TEST(TableWriter, ShortRowsArePaddedToTheHeader)
{
    // One cell for three columns: the two left out become empty fields, so the row keeps the
    // header's number of commas.
    const std::string csv = Table(Format::Csv, {{Cell::Of(1.0)}});
    EXPECT_EQ(csv, "f_GHz,note,error\n1,,\n");
    strict::JsonReader json(Table(Format::Json, {{Cell::Of(1.0)}}));
    const auto doc = json.Document();
    ASSERT_TRUE(doc) << json.Error;
    EXPECT_EQ(doc->Items.at(0)["note"].Type, strict::Value::Kind::Null);
}

TEST(CsvField, QuotedOnlyWhereNeeded)
{
    // A comma, a quote, a line feed or a lone carriage return forces quotes, since the reader
    // would otherwise split there or misread the field. Spaces at the ends do not.
    const std::pair<const char*, const char*> cases[]
        = {{"plain", "plain"}, {"", ""}, {"a,b", "\"a,b\""}, {"say \"hi\"", "\"say \"\"hi\"\"\""},
            {"two\nlines", "\"two\nlines\""}, {"cr\r", "\"cr\r\""}, {" spaced ", " spaced "}};
    for (const auto& [text, field] : cases) {
        std::string out;
        qvcli::AppendCsvField(out, text);
        EXPECT_EQ(out, field) << text;
    }
}

TEST(JsonString, EscapesControlsAndReplacesBytesThatAreNotUtf8)
{
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "\"plain\""}, {"q\"b\\", "\"q\\\"b\\\\\""}, {"t\tn\nr\r", "\"t\\tn\\nr\\r\""},
        {std::string("\x01\x1f", 2), "\"\\u0001\\u001f\""},
        {"\u00B0C g/m\u00B3 \u2026 \U0001F600", "\"\u00B0C g/m\u00B3 \u2026 \U0001F600\""},
        {"Z\xFCrich", "\"Z\\ufffdrich\""},             // Latin-1
        {"\xC0\xAF", "\"\\ufffd\\ufffd\""},            // overlong
        {"\xED\xA0\x80", "\"\\ufffd\\ufffd\\ufffd\""}, // surrogate
        {"\xE2\x82", "\"\\ufffd\\ufffd\""},            // cut short
    };
    for (const auto& [text, json] : cases) {
        std::string out;
        qvcli::AppendJsonString(out, text);
        EXPECT_EQ(out, json);
        // The strict reader checks the expected texts too: a wrong escape written into the table
        // above would fail here.
        strict::JsonReader reader(out);
        EXPECT_TRUE(reader.Document()) << reader.Error;
    }
}

TEST(ParseFormat, NamesAndRefusals)
{
    EXPECT_EQ(qvcli::ParseFormat("csv", false), Format::Csv);
    EXPECT_EQ(qvcli::ParseFormat("json", false), Format::Json);
    EXPECT_EQ(qvcli::ParseFormat("ndjson", true), Format::Ndjson);
    EXPECT_EQ(qvcli::ParseFormat("text", true), Format::Text);
    // The flag says whether text is offered: "text" itself is refused without it. Names are
    // case-sensitive, so "CSV" is refused as well.
    for (const auto& [name, text] : {std::pair{"text", false}, {"xml", true}, {"", true}, {"CSV", false}}) {
        try {
            qvcli::ParseFormat(name, text);
            ADD_FAILURE() << name;
        } catch (const qvcli::UsageError& e) {
            // rfind from position 0 finds a match only at the start, so a result of 0 means the
            // message begins with this text.
            EXPECT_EQ(std::string(e.what()).rfind(
                          "--format: '" + std::string(name) + "': not a format (allowed: ", 0),
                0u)
                << e.what();
            // The second pattern includes "(allowed: " because "csv, json or ndjson)" alone would
            // also match the longer list that begins with text.
            EXPECT_NE(std::string(e.what()).find(
                          text ? "text, csv, json or ndjson)" : "(allowed: csv, json or ndjson)"),
                std::string::npos)
                << e.what();
        }
    }
}

TEST(Sink, FailedWritesThrowNamingTheDestination)
{
    // /dev/full opens normally and fails every write with ENOSPC, which gives a full disk on
    // demand.
    const int full = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    {
        // The sink has its own scope so that it is destroyed before the descriptor under it is
        // closed.
        qvcli::Sink out(full, "result.csv");
        out.Write("small"); // buffered
        try {
            out.Flush();
            ADD_FAILURE() << "a write to /dev/full succeeded";
        } catch (const qvcli::OutputError& e) {
            EXPECT_EQ(std::string(e.what()), "writing result.csv failed: No space left on device");
        }
        // One mebibyte does not fit the buffer, so here Write itself must reach the descriptor and
        // throw, without waiting for a Flush.
        EXPECT_THROW(out.Write(std::string(1 << 20, 'x')), qvcli::OutputError); // past the buffer
    }
    ::close(full);

    // Neither making the sink nor a small buffered Write touches the descriptor; the failure first
    // shows when Close writes the byte out.
    qvcli::Sink closed(12345, "standard output"); // no such descriptor
    closed.Write("x");
    EXPECT_THROW(closed.Close(), qvcli::OutputError);

    // A file that cannot be created is a failed write too, not a usage error.
    try {
        qvcli::Sink::Open("/nonexistent/dir/out.csv");
        ADD_FAILURE() << "opened";
    } catch (const qvcli::OutputError& e) {
        EXPECT_EQ(std::string(e.what()), "cannot write /nonexistent/dir/out.csv: No such file or directory");
    }
}

TEST(Sink, PipeClosedByItsReaderIsAQuietEnd)
{
    // By default SIGPIPE would kill the test process at the write. Ignored, it leaves the write to
    // fail with EPIPE, which the sink can report.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    {
        qvcli::Sink out(ends[1], "standard output");
        out.Write("row\n");
        // A type of its own, apart from the failed writes above, lets a caller end quietly when
        // the reader has gone.
        EXPECT_THROW(out.Flush(), qvcli::OutputClosed);
    }
    ::close(ends[1]);
    // The signal setting belongs to the whole process, so it is put back for the tests that
    // follow.
    std::signal(SIGPIPE, previous);
}

TEST(Sink, OpenWritesAndClosesAFile)
{
    // The process id keeps test runs going on at the same time from sharing one file.
    const std::string path = ::testing::TempDir() + "/sink-" + std::to_string(::getpid()) + ".txt";
    {
        auto out = qvcli::Sink::Open(path);
        EXPECT_EQ(out->Name(), path);
        out->Write("a,b\n");
        out->Write(std::string(100'000, 'z'));
        out->Close();
    }
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // Room for about twice the expected 100 004 bytes, so that surplus output would show in the
    // comparison instead of being cut off.
    std::string text(200'000, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), f));
    std::fclose(f);
    std::remove(path.c_str());
    EXPECT_EQ(text, "a,b\n" + std::string(100'000, 'z'));
}

// A folder of its own for the file tests, removed with what is left in it.
struct TestFolder {
    // Empty when the folder could not be made; the tests assert on this before they build paths
    // from it.
    std::string Path;
    TestFolder()
    {
        // mkdtemp replaces the six X characters in place, so it needs a writable string, and that
        // string then holds the name.
        std::string pattern = ::testing::TempDir() + "/quorvane-files-XXXXXX";
        Path = ::mkdtemp(pattern.data()) ? pattern : "";
    }
    // Symbolic links are removed as links and not followed, so what they point to outside the
    // folder would stay.
    ~TestFolder() { std::filesystem::remove_all(Path); }
    // Joins without tidying the path, so a name such as "sub/../p.csv" reaches the tested code as
    // it was written.
    std::string operator/(const std::string& name) const { return Path + "/" + name; }
    // The names in the folder, so that a temporary file left behind shows.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(Path))
            names.push_back(e.path().filename().string());
        // A directory is listed in no fixed order; sorting makes the result comparable.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// A file that cannot be opened gives the same empty string as an empty file, so comparing with ""
// would not show that the file exists.
std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces what the file held. The temporary stream is closed at the end of the statement, so the
// text can be read back as soon as this returns.
void Spill(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// A file is written beside its name and put in place whole, only when the
// run is done: until then, and after a run that fails, the old file stays
// and no part of the new one is seen.
TEST(Sink, AFileIsPutInPlaceWholeOnlyWhenCommitted)
{
    TestFolder dir;
    ASSERT_FALSE(dir.Path.empty());
    const std::string path = dir / "out.csv";
    Spill(path, "old\n");
    // A mode unlike the usual 0644, so that a replacement made with default permissions would show
    // in the check further down.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    {
        auto out = qvcli::Sink::Open(path);
        out->Write(std::string(200'000, 'n'));
        // Even bytes pushed out of the buffer must not appear under the final name.
        out->Flush();
        EXPECT_EQ(Slurp(path), "old\n") << "seen before it is done";
        // No Close: the run failed.
    }
    EXPECT_EQ(Slurp(path), "old\n");
    // Destroying a sink that was not committed must also remove its temporary file.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"out.csv"}) << "a temporary file left behind";

    {
        auto out = qvcli::Sink::Open(path);
        out->Write("new\n");
        // Finish and Commit are separate steps: after Finish the old file is still in place, and
        // Commit makes the switch. The Close calls below do both at once.
        out->Finish();
        EXPECT_EQ(Slurp(path), "old\n");
        out->Commit();
    }
    EXPECT_EQ(Slurp(path), "new\n");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file-type bits from st_mode and keeps the permissions with the set-id and
    // sticky bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u) << "the file's permissions are kept";
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"out.csv"});

    // Through a link, the file it names is replaced and the link stays; a
    // link to a file not there yet makes that file.
    const std::string target = dir / "target.csv", link = dir / "link.csv";
    Spill(target, "old\n");
    // The link's text is relative, so it resolves against the folder of the link and not the
    // working directory; the sink has to write to target.csv in this folder.
    ASSERT_EQ(::symlink("target.csv", link.c_str()), 0);
    const std::string dangling = dir / "dangling.csv";
    ASSERT_EQ(::symlink("new.csv", dangling.c_str()), 0);
    for (const std::string& name : {link, dangling}) {
        auto out = qvcli::Sink::Open(name);
        out->Write("through " + name + "\n");
        out->Close();
    }
    EXPECT_EQ(Slurp(target), "through " + link + "\n");
    EXPECT_EQ(Slurp(dir / "new.csv"), "through " + dangling + "\n");
    struct stat l {};
    // lstat looks at the link itself; stat would follow it and could not tell whether the link had
    // been replaced by a file.
    ASSERT_EQ(::lstat(link.c_str(), &l), 0);
    EXPECT_TRUE(S_ISLNK(l.st_mode));

    // A device is written as it is, never replaced.
    {
        // Renaming a finished file over the name, as is done for ordinary files, could turn the
        // device into a plain file.
        auto out = qvcli::Sink::Open("/dev/null");
        out->Write("nothing\n");
        out->Close();
    }
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));

    // A folder that is not there, or a name that is a folder: a failed write.
    EXPECT_THROW(qvcli::Sink::Open(dir / "no/such/folder.csv"), qvcli::OutputError);
    EXPECT_THROW(qvcli::Sink::Open(dir.Path), qvcli::OutputError);
}

// No output may be an input or another output: by the same name, another
// spelling of it, a symbolic or a hard link, a standard stream; devices can
// be written twice.
TEST(CheckDistinctFiles, AnOutputThatIsAnInputOrAnotherOutputIsAUsageError)
{
    TestFolder dir;
    ASSERT_FALSE(dir.Path.empty());
    const std::string profile = dir / "p.csv";
    Spill(profile, "0,1013,288,7.5\n");
    ASSERT_EQ(::symlink(profile.c_str(), (dir / "soft.csv").c_str()), 0);
    ASSERT_EQ(::link(profile.c_str(), (dir / "hard.csv").c_str()), 0);
    // The folder has to exist for "sub/../p.csv" to name the profile.
    ASSERT_EQ(::mkdir((dir / "sub").c_str(), 0755), 0);
    using qvcli::RunFile;
    // A run file is the option's name, the path, and the descriptor used when the path is "-" or
    // empty.
    const RunFile input{"--profile", profile, STDIN_FILENO};
    struct Case {
        const char* Name;
        std::vector<RunFile> Outputs;
        const char* Refusal; // null: allowed
    };
    // The links can be matched only by the identity of the file behind them. The two new files do
    // not exist yet and have no such identity, so "new.csv" and "sub/../new.csv" must be matched
    // by where they would be made. The last three cases must be let through.
    const Case cases[] = {
        {"the input", {{"-o", profile, STDOUT_FILENO}}, "-o '"},
        {"a symbolic link to it", {{"--layers", dir / "soft.csv", STDOUT_FILENO}}, "--layers '"},
        {"a hard link to it", {{"-o", dir / "hard.csv", STDOUT_FILENO}}, "-o '"},
        {"another spelling", {{"-o", dir / "sub/../p.csv", STDOUT_FILENO}}, "-o '"},
        {"two new files of one name",
            {{"--layers", dir / "new.csv", STDOUT_FILENO}, {"-o", dir / "sub/../new.csv", STDOUT_FILENO}},
            "is the same file as --layers"},
        {"standard output twice", {{"--layers", "-", STDOUT_FILENO}, {"-o", "", STDOUT_FILENO}},
            "-o (standard output) is the same file as --layers - (standard output)"},
        {"two files", {{"--layers", dir / "a.csv", STDOUT_FILENO}, {"-o", dir / "b.csv", STDOUT_FILENO}},
            nullptr},
        {"a file and standard output",
            {{"--layers", dir / "a.csv", STDOUT_FILENO}, {"-o", "", STDOUT_FILENO}}, nullptr},
        {"a device twice", {{"--layers", "/dev/null", STDOUT_FILENO}, {"-o", "/dev/null", STDOUT_FILENO}},
            nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            qvcli::CheckDistinctFiles(std::span(&input, 1), c.Outputs);
            // Reached only when nothing was thrown, which is right just for the cases without a
            // refusal text.
            EXPECT_EQ(c.Refusal, nullptr) << "allowed";
        } catch (const qvcli::UsageError& e) {
            // Stops an unexpected refusal here, before the null pointer would be passed to find.
            ASSERT_NE(c.Refusal, nullptr) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.Refusal), std::string::npos) << e.what();
        }
    }
    // Standard input is the input: an output that is the file it reads.
    const int fd = ::open(profile.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    // A copy of the real standard input is kept, because dup2 closes descriptor 0 before it puts
    // the profile there; the copy is put back after the check.
    const int saved = ::dup(STDIN_FILENO);
    ASSERT_GE(::dup2(fd, STDIN_FILENO), 0);
    const RunFile standardInput{"", "-", STDIN_FILENO};
    // The output is named by the hard link and the input just by "-", so no comparison of names
    // can find the clash; the open descriptor has to be examined.
    const RunFile output{"-o", dir / "hard.csv", STDOUT_FILENO};
    EXPECT_THROW(
        qvcli::CheckDistinctFiles(std::span(&standardInput, 1), std::span(&output, 1)), qvcli::UsageError);
    ::dup2(saved, STDIN_FILENO);
    ::close(saved);
    ::close(fd);
    // The checks come before any writing: after all the refusals the profile still has its
    // contents.
    EXPECT_EQ(Slurp(profile), "0,1013,288,7.5\n");
}

// The same record object goes into every Next call, as a caller's loop would do it, so fields or a
// problem left over from the record before would show in the copies.
std::vector<qvcli::CsvRecord> ReadAll(qvcli::ByteSource source)
{
    qvcli::CsvReader reader(std::move(source));
    std::vector<qvcli::CsvRecord> records;
    for (qvcli::CsvRecord r; reader.Next(r);)
        records.push_back(r);
    return records;
}

// The bytes of a text one at a time: a source may hand them over so.
qvcli::ByteSource Trickle(std::string text)
{
    // Held by a shared pointer so that copies of the source go on from one common remainder
    // instead of each starting the text again.
    auto rest = std::make_shared<std::string>(std::move(text));
    return [rest](char* data, std::size_t size) -> std::size_t {
        // Zero bytes is how a source says that the input has ended.
        if (rest->empty() || size == 0)
            return 0;
        data[0] = rest->front();
        rest->erase(0, 1);
        return 1;
    };
}

TEST(CsvReader, WhatSpreadsheetsExport)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::vector<std::string>> fields;
        // The line on which each record starts, counted from 1 over the input's own lines,
        // including blank ones, comments and line ends inside quotes.
        std::vector<long long> lines;
    };
    const Case cases[] = {
        {"LF", "a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}, {1, 2}},
        {"no last line end", "a,b\n1,2", {{"a", "b"}, {"1", "2"}}, {1, 2}},
        {"CRLF", "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}, {1, 2}},
        {"CR only", "a,b\r1,2\r3,4", {{"a", "b"}, {"1", "2"}, {"3", "4"}}, {1, 2, 3}},
        {"byte-order mark",
            "\xEF\xBB\xBF"
            "60,1013\n",
            {{"60", "1013"}}, {1}},
        {"blank lines", "\n\r\n1,2\n   \n\n3,4\n", {{"1", "2"}, {"3", "4"}}, {3, 6}},
        {"comments", "# made by hand\n1,2\n#,x,y\n3,4\n", {{"1", "2"}, {"3", "4"}}, {2, 4}},
        {"quoted fields", "\"f, GHz\",\"say \"\"hi\"\"\",\"\"\n", {{"f, GHz", "say \"hi\"", ""}}, {1}},
        {"line ends inside quotes", "\"two\r\nlines\",x\n\"cr\rend\",y\n1,2\n",
            {{"two\r\nlines", "x"}, {"cr\rend", "y"}, {"1", "2"}}, {1, 3, 5}},
        {"empty fields", ",,\n1,,3\n", {{"", "", ""}, {"1", "", "3"}}, {1, 2}},
        {"spaces kept", " 1 , 2\n", {{" 1 ", " 2"}}, {1}},
        {"quote inside a field", "5\" disc,1\n", {{"5\" disc", "1"}}, {1}},
        {"text after a closing quote", "\"60\" GHz,1\n", {{"60 GHz", "1"}}, {1}},
        {"mark, CRLF and comment together", "\xEF\xBB\xBF# export\r\nf,P\r\n\r\n24,1013\r\n",
            {{"f", "P"}, {"24", "1013"}}, {2, 4}},
        {"only a mark", "\xEF\xBB\xBF", {}, {}},
        {"a mark's first byte only", "\xEF,1\n", {{"\xEF", "1"}}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each text is read twice, in one piece and byte by byte. The second pass splits the
        // byte-order mark, CRLF and doubled quotes between reads, where a reader that looks ahead
        // only within its buffer would go wrong.
        for (int trickle = 0; trickle < 2; ++trickle) {
            const std::vector<qvcli::CsvRecord> records
                = ReadAll(trickle ? Trickle(c.text) : qvcli::TextSource(c.text));
            // Must stop the test on a mismatch, as the loop below indexes the expected lists by
            // record.
            ASSERT_EQ(records.size(), c.fields.size()) << trickle;
            for (std::size_t r = 0; r < records.size(); ++r) {
                EXPECT_EQ(records[r].Fields, c.fields[r]) << r;
                EXPECT_EQ(records[r].Line, c.lines[r]) << r;
                EXPECT_EQ(records[r].Problem, "");
            }
        }
    }
}

TEST(CsvReader, UnclosedQuoteIsAProblemOfItsRecord)
{
    const std::vector<qvcli::CsvRecord> records = ReadAll(qvcli::TextSource("1,2\n\"open,3\n4\n"));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].Problem, "");
    // The open quote takes in everything to the end of the input, line ends included, so "4" is no
    // record of its own. The record before it is unaffected.
    EXPECT_EQ(records[1].Fields, (std::vector<std::string>{"open,3\n4\n"}));
    EXPECT_EQ(records[1].Problem, "a quoted field is not closed");
}

// A record without end (/dev/zero) ends the reading with an input error
// naming its line, instead of reading until memory runs out.
TEST(CsvReader, ARecordBeyondTheBoundIsAnInputError)
{
    qvcli::CsvReader reader(
        [](char* data, std::size_t size) {
            // Fills whatever room it is given and never returns 0, so neither a line end nor the
            // end of input ever comes.
            std::memset(data, 0, size);
            return size;
        },
        ',', 1000);
    qvcli::CsvRecord r;
    try {
        reader.Next(r);
        ADD_FAILURE() << "read";
    } catch (const qvcli::InputError& e) {
        EXPECT_STREQ(e.what(), "line 1: a record longer than 1000 bytes: is this CSV?");
    }
    // Under the bound, records and blank lines of any number are read.
    qvcli::CsvReader lines(
        qvcli::TextSource(std::string(5000, '\n') + "1,2\n" + std::string(999, 'x')), ',', 1000);
    // The 5000 blank lines exceed the bound of 1000 bytes together, so the bound has to start
    // afresh and not add up over skipped lines.
    ASSERT_TRUE(lines.Next(r));
    EXPECT_EQ(r.Line, 5001);
    ASSERT_TRUE(lines.Next(r));
    // 999 bytes, one below the bound, and ended by the end of input instead of a line end.
    EXPECT_EQ(r.Fields[0].size(), 999u);
    EXPECT_FALSE(lines.Next(r));
}

TEST(CsvReader, UnreadableInputIsAnInputError)
{
    // A directory can be opened for reading, but read then fails with EISDIR, so the error has to
    // come out of Next.
    const int dir = ::open("/", O_RDONLY);
    ASSERT_GE(dir, 0);
    qvcli::CsvReader reader(qvcli::DescriptorSource(dir, "standard input"));
    qvcli::CsvRecord record;
    try {
        reader.Next(record);
        ADD_FAILURE() << "a directory was read";
    } catch (const qvcli::InputError& e) {
        EXPECT_EQ(std::string(e.what()), "cannot read standard input: Is a directory");
    }
    ::close(dir);
}

TEST(StreamBlocks, WritesEveryItemInOrderWhateverTheSplit)
{
    struct Case {
        std::size_t count, block;
        unsigned threads;
    };
    // The splits cover no items, a block larger than the whole, and an uneven end: 10 items in
    // blocks of 3 make blocks of 3, 3, 3 and 1. More threads than blocks also occur.
    const Case cases[]
        = {{0, 4, 4}, {1, 4, 4}, {10, 3, 1}, {10, 3, 4}, {1000, 7, 8}, {20000, 64, 15}, {5, 100, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(
            std::to_string(c.count) + "/" + std::to_string(c.block) + "/" + std::to_string(c.threads));
        FileSink out;
        qvcli::StreamBlocks(
            c.count,
            [](std::size_t begin, std::size_t end, std::string& text) {
                // The range is half-open: end belongs to the next block, otherwise numbers at the
                // joins would appear twice.
                for (std::size_t i = begin; i < end; ++i)
                    text += std::to_string(i) + "\n";
            },
            out.Out, nullptr, c.block, c.threads);
        std::string expected;
        for (std::size_t i = 0; i < c.count; ++i)
            expected += std::to_string(i) + "\n";
        EXPECT_EQ(out.Text(), expected);
    }
}

TEST(StreamBlocks, AFailedWriteStopsTheWorkers)
{
    const int full = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    qvcli::Sink out(full, "/dev/full");
    // Atomic because the callback may run on several worker threads at once.
    std::atomic<std::size_t> formatted = 0;
    const std::size_t blocks = 100'000;
    EXPECT_THROW(qvcli::StreamBlocks(
                     blocks * 10,
                     [&](std::size_t, std::size_t, std::string& text) {
                         ++formatted;
                         // 65 536 bytes per block make the sink write early, so the failure comes
                         // near the start of the run and not at the final flush.
                         text.assign(1 << 16, 'x'); // a block fills the sink's buffer
                     },
                     out, nullptr, 10, 4),
        qvcli::OutputError);
    ::close(full);
    // The workers run ahead of the writer by a bounded number of blocks only.
    EXPECT_LT(formatted.load(), 100u);
}

TEST(StreamBlocks, AFailureInABlockReachesTheCaller)
{
    FileSink out;
    // One thread and several, since an exception thrown on a worker has to be carried over to the
    // calling thread with its type.
    for (unsigned threads : {1u, 6u}) {
        EXPECT_THROW(qvcli::StreamBlocks(
                         1000,
                         [](std::size_t begin, std::size_t, std::string& text) {
                             // Blocks of 10 start at multiples of 10, so exactly one block, the
                             // one numbered 50 from 0, begins at 500.
                             if (begin == 500)
                                 throw std::runtime_error("block 50");
                             text += "x";
                         },
                         out.Out, nullptr, 10, threads),
            std::runtime_error)
            << threads;
    }
}

TEST(Progress, ShownOnlyAfterASecondAndAtMostFourTimesASecond)
{
    // The meter reads the time through a lambda that refers to this variable, so the test moves
    // the clock by assignment and never sleeps.
    double now = 100;
    std::vector<std::string> shown;
    {
        qvcli::Progress meter(
            true, 1000, "points", [&](std::string_view s) { shown.emplace_back(s); }, [&] { return now; });
        now = 100.5;
        meter.Update(100);
        EXPECT_TRUE(shown.empty());
        now = 101.0;
        meter.Update(200);
        ASSERT_EQ(shown.size(), 1u);
        // 200 points in 1 second are 200 per second, and the other 800 take 4 seconds. The line
        // starts with a carriage return and ends by erasing to the end of the line, so a shorter
        // text leaves nothing of a longer one.
        EXPECT_EQ(shown[0], "\r200 of 1 000 points, 200 per second, 4 s left\x1b[K");
        now = 101.2;
        meter.Update(240);
        EXPECT_EQ(shown.size(), 1u); // too soon
        // Exactly a quarter of a second after the last line, which already counts as long enough.
        // These times are exact in binary, so rounding cannot tip the comparison.
        now = 101.25;
        meter.Update(250);
        ASSERT_EQ(shown.size(), 2u);
        meter.Finish();
        ASSERT_EQ(shown.size(), 3u);
        EXPECT_EQ(shown[2], "\r\x1b[K");
        meter.Finish(); // nothing left to clear
        EXPECT_EQ(shown.size(), 3u);
    }
    // The destructor adds no second clearing after an explicit Finish.
    EXPECT_EQ(shown.size(), 3u);

    std::vector<std::string> never;
    {
        qvcli::Progress off(
            false, 10, "points", [&](std::string_view s) { never.emplace_back(s); }, [&] { return now; });
        // Well past the first second, so only the false flag can be what keeps the meter silent.
        now += 10;
        off.Update(5);
    }
    EXPECT_TRUE(never.empty());
}

TEST(Progress, LineTexts)
{
    EXPECT_EQ(qvcli::Progress::Line(2'500'000, 10'000'000, 1.0, "points"),
        "2 500 000 of 10 000 000 points, 2 500 000 per second, 3 s left");
    // A total of 0 means that it is not known: the "of" part and the time left are dropped, and
    // the rate stays, 1234 / 2 = 617.
    EXPECT_EQ(qvcli::Progress::Line(1234, 0, 2.0, "rows"), "1 234 rows, 617 per second");
    // The rate of 10 / 4 = 2.5 is shown as 3, but the time left uses the unrounded rate: 20 / 2.5
    // = 8 seconds, where 20 / 3 would give about 7.
    EXPECT_EQ(qvcli::Progress::Line(10, 30, 4.0, "points"), "10 of 30 points, 3 per second, 8 s left");
    // With nothing done the rate is 0 and no time left can be worked out from it, so that part is
    // left off.
    EXPECT_EQ(qvcli::Progress::Line(0, 30, 1.5, "points"), "0 of 30 points, 0 per second");
}

} // namespace
