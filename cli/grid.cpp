// quorvane-cli grid: rows of cases in, the same rows with their losses out.

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>

#include "cli/columns.h"
#include "cli/commands.h"
#include "cli/messages.h"
#include "cli/options.h"
#include "cli/progress.h"
#include "model/p676.h"

namespace qvcli {
namespace {

// The input arrays are parallel: index q from 0 to 3 means frequency, pressure, temperature and
// density in all of them, and also in place, name, value and read in RunGrid. Reordering one means
// reordering the rest, and the arguments of GaseousAttenuation.
constexpr Quantity kInputs[4]
    = {Quantity::Frequency, Quantity::Pressure, Quantity::Temperature, Quantity::Density};
constexpr const char* kInputNames[4] = {"f", "P", "t", "rho"};
constexpr const char* kInputKeys[4]
    = {columns::kFrequency, columns::kPressure, columns::kTemperature, columns::kDensity};
// Same order as results[0] to results[3] in RunGrid, where the total comes last.
constexpr const char* kResultNames[4] = {columns::kDry, columns::kOxygen, columns::kWater, columns::kTotal};

// Strips spaces and tabs at both ends; a blank field gives an empty view. The result points into
// the argument, so the field must outlive it.
std::string_view Trimmed(std::string_view s)
{
    const std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// The number text in C syntax: with a decimal comma, "7,5" is "7.5"; a
// point there ("1.013,25") makes it no number at all.
std::string NumberSyntax(std::string_view text, bool decimalComma)
{
    std::string s(text);
    if (!decimalComma)
        return s;
    if (s.find('.') != std::string::npos)
        return "?";
    // Replaces each comma, so a text with two of them ends up with two points and is left for the
    // number parser to judge.
    std::replace(s.begin(), s.end(), ',', '.');
    return s;
}

// A header is a first line whose inputs are not all numbers. Values that
// cannot be computed ("nan", "1e999") are numbers here: such a row is data,
// refused with its reason, never taken for a header and lost.
bool IsHeader(const CsvRecord& first, bool decimalComma)
{
    // Only the first four fields count, so text in a later column does not make a header:
    // "22.2,1013,15,7.5,site A" is data. Empty fields are passed over as well, which leaves
    // ",1013,15,7.5" a row, refused later for its empty frequency.
    const std::size_t n = std::min<std::size_t>(first.Fields.size(), 4);
    for (std::size_t k = 0; k < n; ++k) {
        const std::string_view field = Trimmed(first.Fields[k]);
        if (!field.empty() && !LooksLikeNumber(NumberSyntax(field, decimalComma)))
            return true;
    }
    return false;
}

// The header's fields, as a message shows them.
std::string JoinedHeader(const CsvRecord& header)
{
    std::string s;
    for (std::size_t k = 0; k < header.Fields.size(); ++k)
        s.append(k > 0 ? "," : "").append(header.Fields[k]);
    return s;
}

// Why an input field cannot be computed, or nothing; Value gets the number.
std::optional<std::string> ReadInput(
    std::string_view name, Quantity q, std::string_view field, bool decimalComma, double& value)
{
    const std::string_view text = Trimmed(field);
    if (text.empty())
        return EmptyValueMessage(name);
    // The converted text is only for parsing. Messages quote the field as it was typed, so a user
    // who wrote "7,5" sees "7,5".
    const std::string number = NumberSyntax(text, decimalComma);
    const std::optional<double> v = ParseNumber(number);
    if (!v) {
        // ParseNumber refuses both kinds of text; LooksLikeNumber tells them apart, so "1e999" is
        // called not finite and "abc" not a number.
        if (LooksLikeNumber(number))
            return NotFiniteMessage(name, Echo(text));
        return NotANumberMessage(name, Echo(text));
    }
    // Stored before the range check, so value may be set although a problem is returned. Callers
    // must go by the returned problem, as RunGrid does with read[q].
    value = *v;
    return CheckRange(name, q, value, text);
}

// The next record with something in it: a spreadsheet writes a row of
// commas only (",,,") for a formatted row left empty; it holds no case.
bool NextRow(CsvReader& in, CsvRecord& record)
{
    while (in.Next(record)) {
        // A malformed record is returned even when its fields are blank; skipping it here would
        // hide the problem from the error report.
        if (!record.Problem.empty()
            || std::any_of(record.Fields.begin(), record.Fields.end(),
                [](const std::string& field) { return !Trimmed(field).empty(); }))
            return true;
    }
    return false;
}

// What is wrong with a record, with where an unclosed quote opened: from
// there on the whole input went into one field.
std::string ProblemOf(const CsvRecord& record)
{
    // Lines are counted from 1, so 0 can mean that no quote was left open. For a well-formed
    // record the result is the empty Problem, which RunGrid takes as "no error so far".
    if (record.QuoteLine == 0)
        return record.Problem;
    return record.Problem + ": it opens on line " + std::to_string(record.QuoteLine)
        + " and takes the rest of the input";
}

// Whether a header has a number among its inputs: it may be a first row
// with a typo in another number.
bool HasNumbers(const CsvRecord& first, bool decimalComma)
{
    // Looks at the same four fields as IsHeader. In "22.2,1013,15,7.5x" the last one makes the
    // line a header, and the first three lead to the warning in RunGrid.
    const std::size_t n = std::min<std::size_t>(first.Fields.size(), 4);
    for (std::size_t k = 0; k < n; ++k)
        if (LooksLikeNumber(NumberSyntax(Trimmed(first.Fields[k]), decimalComma)))
            return true;
    return false;
}

} // namespace

// Reads the first record to settle whether there is a header, where the inputs stand and how wide
// the table is, then writes one output row per input row as it goes, without holding the whole
// input. Problems with the header or --columns throw before anything is written to Out; a bad row
// is recorded in its error column and the loop goes on. Returns kExitFaults if a row was refused
// or faulted, otherwise kExitOk.
int RunGrid(CsvReader& In, Sink& Out, std::ostream& Err, const GridSettings& Settings, Progress* Meter)
{
    CsvRecord record;
    // This record is kept: it serves as the header below, or as the first data row of the loop.
    const bool any = NextRow(In, record);
    if (!Settings.Columns.empty() && !any)
        throw UsageError("--columns needs a header line, and the input is empty");
    if (!Settings.Columns.empty() && !record.Problem.empty())
        throw UsageError("--columns: the header on line " + std::to_string(record.Line)
            + " cannot be read: " + ProblemOf(record));
    // A first record that is not well formed (a quote left open takes the
    // rest of the input) is no header: it is a row, refused with its line.
    const bool header = any
        && (!Settings.Columns.empty() || (record.Problem.empty() && IsHeader(record, Settings.DecimalComma)));
    // A header of fewer columns than the inputs names none of them: every
    // row would fail. A file separated by ';' read with ',' looks so.
    if (header && Settings.Columns.empty() && record.Fields.size() < 4)
        throw InputError("line " + std::to_string(record.Line) + ": the header "
            + Echo(record.Fields.size() == 1 ? record.Fields[0] : JoinedHeader(record)) + " has "
            + std::to_string(record.Fields.size()) + (record.Fields.size() == 1 ? " column" : " columns")
            + " where f,P,t,rho need 4 (fields separated by ';' or tabs need --delimiter)");
    // Only a warning: the line is still treated as a header and the exit status does not change.
    if (header && Settings.Columns.empty() && HasNumbers(record, Settings.DecimalComma))
        Err << kMessagePrefix << "line " << record.Line
            << ": taken as a header, though some of its inputs are numbers (were it a row, a number in it "
               "is mistyped)\n";

    // The inputs' places and names, and the table's width.
    std::array<std::size_t, 4> place = {0, 1, 2, 3};
    std::array<std::string, 4> name;
    // These names appear in messages when there is no header; with one, the file's own column
    // names replace them below.
    for (int q = 0; q < 4; ++q)
        name[q] = kInputNames[q];
    if (!Settings.Columns.empty()) {
        for (int q = 0; q < 4; ++q) {
            const std::string& wanted = Settings.Columns[q];
            // Compares exactly, including case, after trimming the header field. If the header
            // repeats a name, the first such column is taken.
            const auto found = std::find_if(record.Fields.begin(), record.Fields.end(),
                [&](const std::string& field) { return Trimmed(field) == wanted; });
            if (found == record.Fields.end())
                throw UsageError("--columns: the header has no column " + Echo(wanted));
            place[q] = static_cast<std::size_t>(found - record.Fields.begin());
            // The search returns the first match, so two inputs share a place only when the same
            // name was given twice.
            for (int r = 0; r < q; ++r)
                if (place[r] == place[q])
                    throw UsageError("--columns: " + Echo(wanted) + " is named twice");
        }
    }
    if (header)
        for (int q = 0; q < 4; ++q)
            if (place[q] < record.Fields.size())
                name[q] = NameForMessage(Trimmed(record.Fields[place[q]]));
    // At least 4 without a header, so that places 0 to 3 exist even if the first row is short. A
    // later row is measured against this width, not against its neighbours.
    const std::size_t width = header ? record.Fields.size() : std::max<std::size_t>(4, record.Fields.size());

    std::vector<Column> table;
    for (std::size_t k = 0; k < width; ++k) {
        Column c;
        if (header)
            c.Csv = record.Fields[k];
        // CSV echoes the header field as it stands, while the JSON key is trimmed. Without a
        // header, the fifth column gets the key "column5".
        c.Json = header ? std::string(Trimmed(record.Fields[k])) : "column" + std::to_string(k + 1);
        // The four inputs take fixed JSON keys whatever the file calls them, so the consumer of
        // the JSON need not know the input's header.
        for (int q = 0; q < 4; ++q)
            if (place[q] == k)
                c.Json = kInputKeys[q];
        table.push_back(std::move(c));
    }
    // The order fixes the cell positions used below: losses at width to width + 3, the error at
    // width + 4. The edition column comes after them and gets no cell from the loop.
    for (const char* result : kResultNames)
        table.push_back(Named(result, true));
    table.push_back(Named(columns::kError));
    table.push_back(EditionColumn(Settings.Which));
    TableWriter writer(Settings.Form, std::move(table));
    writer.SetDigits(Settings.Digits);
    const bool csv = writer.Form() == Format::Csv;

    std::string text;
    // A CSV input without a header gives a CSV output without one; the other forms need their
    // opening in either case.
    if (header || !csv)
        writer.Begin(text);
    // An empty input is no error here. CSV output is then empty, while the other forms still get
    // their beginning and end.
    if (!any) {
        if (!csv)
            writer.End(text, 0);
        Out.Write(text);
        return kExitOk;
    }
    std::size_t undefined = 0; // rows computed at a frequency outside 1 to 1000 GHz
    Out.Write(text);

    bool bad = false;
    std::size_t rows = 0;
    // Room for the passed-through columns, four losses and the error. The vector is reused from
    // row to row.
    std::vector<Cell> cells(width + 5);
    std::string error;
    bool pending = !header; // the first record is data
    // When the first record is data, the short circuit keeps NextRow from being called, which
    // would overwrite that record and lose the row.
    while (pending || NextRow(In, record)) {
        pending = false;
        const std::vector<std::string>& fields = record.Fields;
        // Starts the row afresh, and the checks below only fill an empty error, so the first
        // problem found is the one reported.
        error = ProblemOf(record);
        // Declared inside the loop so that an input that is skipped cannot keep the number of the
        // row before.
        std::array<double, 4> value{};
        std::array<bool, 4> read{};
        // Extra fields are refused only if one holds something. With a width of 4,
        // "22,1013,15,7.5,," passes and its empty tail is dropped, while "22,1013,15,7.5,x" gives
        // "5 fields where the first row has 4".
        if (error.empty() && fields.size() > width
            && std::any_of(fields.begin() + static_cast<std::ptrdiff_t>(width), fields.end(),
                [](const std::string& f) { return !Trimmed(f).empty(); }))
            error = std::to_string(fields.size()) + " fields where "
                + (header ? "the header" : "the first row") + " has " + std::to_string(width);
        // With --columns the inputs may stand anywhere, so a bare count says little; the loop
        // below then names the input that is missing.
        if (error.empty() && Settings.Columns.empty() && fields.size() < 4)
            error = "expected 4 values f,P,t,rho, found " + std::to_string(fields.size());
        // Goes through the four inputs even after an error is known, because read[q] decides below
        // which of them are written as numbers.
        for (int q = 0; q < 4; ++q) {
            if (place[q] >= fields.size()) {
                if (error.empty())
                    error = name[q] + ": the value is missing";
                // Needed even when an error is already set: the field does not exist, and reading
                // it would go past the end of the vector.
                continue;
            }
            const std::optional<std::string> problem
                = ReadInput(name[q], kInputs[q], fields[place[q]], Settings.DecimalComma, value[q]);
            read[q] = !problem;
            if (problem && error.empty())
                error = *problem;
        }
        const bool computable = error.empty();
        if (!computable) {
            if (Meter != nullptr)
                Meter->Finish(); // the message on a line of its own
            // Refused rows are reported here with their input line. A row that faults during the
            // computation comes later and is noted only in its error column and in the exit
            // status.
            Err << kMessagePrefix << "line " << record.Line << ": " << error << '\n';
            bad = true;
        }

        // Clears what the previous row left. A short row then has empty cells at its end, and a
        // refused one has empty losses.
        std::fill(cells.begin(), cells.end(), Cell::None());
        // Both bounds matter: width keeps a long row's empty tail out of the result cells, and the
        // field count guards a short row.
        for (std::size_t k = 0; k < width && k < fields.size(); ++k)
            cells[k] = Cell::Of(std::string_view(fields[k]));
        for (int q = 0; q < 4; ++q)
            if (place[q] < width) {
                // A readable input is written as the number used, so "7,5" with --decimal-comma
                // comes out as 7.5. In CSV a refused input keeps its text from the loop above,
                // which shows the user what was wrong.
                if (read[q])
                    cells[place[q]] = Cell::Of(value[q]); // as computed
                else if (!csv)
                    cells[place[q]] = Cell::None(); // JSON inputs are numbers or null
            }
        double results[4];
        if (computable) {
            // Adds one when the frequency is outside the defined range. Counted before the
            // computation, so a row that then faults is included.
            undefined += !FrequencyDefined(value[0]);
            try {
                // The total is the return value and the three parts come back through the last
                // arguments. Cells are filled only after the call has succeeded, so a fault leaves
                // the four losses empty.
                results[3] = GaseousAttenuation(Settings.Which, value[0], value[1], value[2], value[3],
                    results[0], results[1], results[2]);
                for (int r = 0; r < 4; ++r)
                    cells[width + static_cast<std::size_t>(r)] = Cell::Of(results[r]);
            } catch (const FloatingPointError& fault) {
                error = fault.what();
                bad = true;
            }
        }
        if (!error.empty())
            cells[width + 4] = Cell::Of(std::string_view(error));
        // The buffer is reused, and without this the previous row would be written again.
        text.clear();
        // The writer gets the row's index counted from 0; afterwards rows is the number written,
        // which the meter, End and the warning use.
        writer.Row(text, rows++, cells);
        Out.Write(text);
        if (Meter != nullptr)
            Meter->Update(rows);
    }
    text.clear();
    writer.End(text, rows);
    Out.Write(text);
    if (undefined > 0) {
        if (Meter != nullptr)
            Meter->Finish();
        // Comes after the last row and leaves bad alone, so such frequencies do not change the
        // exit status.
        Err << kMessagePrefix << kWarningPrefix
            << UndefinedFrequenciesWarning(undefined, rows, "rows have a frequency") << '\n';
    }
    return bad ? kExitFaults : kExitOk;
}

Command AddGridCommand(CLI::App& Tool)
{
    struct Options {
        std::string File;
        CLI::Option* FileOption = nullptr;
        std::string Columns;
        CLI::Option* ColumnsOption = nullptr;
        std::string Delimiter;
        CLI::Option* DelimiterOption = nullptr;
        bool DecimalComma = false;
        CommonOptions Common;
    };
    // Shared with the action below, because CLI11 fills these fields only when it parses, after
    // this function has returned.
    auto options = std::make_shared<Options>();
    CLI::App* app = Tool.add_subcommand("grid",
        "rows f,P,t,rho in, the same rows with dry,oxygen,water,total, error and edition appended out");
    app->footer(
        std::string("Reads CSV rows f,P,t,rho (GHz, hPa, \u00B0C, g/m\u00B3) as spreadsheets export them\n"
                    "(quoted fields, CRLF or CR line ends, a byte-order mark, blank lines and # comment\n"
                    "lines); --delimiter ';' or tab and --decimal-comma read what some export instead.\n"
                    "A first line whose inputs are not all numbers is a header: it is echoed with\n"
                    "dry_dB_km,oxygen_dB_km,water_dB_km,total_dB_km,error,edition appended (a header\n"
                    "of fewer than four columns is refused). Other columns are passed through;\n"
                    "--columns names the four inputs when they are not the first four. Each row is\n"
                    "written back with the four losses in dB/km (CSV with ',' and '.' whatever the\n"
                    "input's); a row that is malformed, out of range or faults gets empty losses and\n"
                    "the reason in the error column, and the run goes on (malformed and out-of-range\n"
                    "rows are also reported on standard error with their line number).\n\n")
        + kExitCodes);
    options->FileOption = app->add_option("FILE", options->File, "CSV input; - or none: standard input");
    options->ColumnsOption
        = app->add_option("--columns", options->Columns,
                 "header names of the inputs, in the order f,P,t,rho (CSV: quote a name with a comma)")
              ->type_name("F,P,T,RHO");
    options->DelimiterOption = app->add_option("--delimiter", options->Delimiter,
                                      "what separates the input's fields: ',' (the default), ';' or tab")
                                   ->type_name("CHAR");
    app->add_flag("--decimal-comma", options->DecimalComma,
        "the input's numbers have a decimal comma (7,5); needs --delimiter ';' or tab");
    options->Common.AddTo(*app);
    return {app, [options] {
                GridSettings settings;
                // The count, not the text, shows whether the option was given, so --columns "" is
                // refused rather than ignored.
                if (options->ColumnsOption->count() > 0) {
                    // Read as a CSV line, so that a name with a comma can be given quoted.
                    CsvReader names(TextSource(options->Columns));
                    CsvRecord list;
                    // The reader splits at ',' here whatever --delimiter says, as that option is
                    // about the file. A quoted name such as "f, GHz" stays one field.
                    if (names.Next(list) && list.Problem.empty())
                        for (const std::string& column : list.Fields)
                            settings.Columns.emplace_back(Trimmed(column));
                    // Exactly four non-empty names in one record are accepted; the second Next
                    // must find nothing, which refuses a text that goes on after a line end.
                    if (settings.Columns.size() != 4 || names.Next(list)
                        || std::any_of(settings.Columns.begin(), settings.Columns.end(),
                            [](const std::string& c) { return c.empty(); }))
                        throw UsageError("--columns: give the four header names of f,P,t,rho, such as "
                                         "--columns freq,pressure,temp,rho, not "
                            + Echo(options->Columns));
                }
                char delimiter = ',';
                if (options->DelimiterOption->count() > 0) {
                    const std::string& d = options->Delimiter;
                    if (d == "," || d == ";")
                        delimiter = d[0];
                    else if (d == "\t" || d == "tab" || d == "\\t")
                        delimiter = '\t';
                    else
                        throw UsageError(ValueMessage("--delimiter", Echo(d),
                            "not a delimiter (allowed: " + ChoiceList({"','", "';'", "tab"}) + ")"));
                }
                settings.DecimalComma = options->DecimalComma;
                // Also catches --decimal-comma without --delimiter, as the delimiter is then still
                // ','.
                if (settings.DecimalComma && delimiter == ',')
                    throw UsageError("--decimal-comma: needs --delimiter ';' or tab (between fields "
                                     "separated by ',' a decimal comma cannot be told from a separator)");
                settings.Form = options->Common.Output.Form();
                settings.Which = options->Common.Edition.Value();
                settings.Digits = options->Common.Output.Digits();
                // An absent FILE leaves the name empty and means standard input, so an empty name
                // that was given has to be told apart by the count.
                if (options->FileOption->count() > 0 && options->File.empty())
                    throw UsageError("FILE: the file name is empty (- is standard input)");
                // Opening the output would truncate it; were it the input
                // itself, the rows not yet read would be gone before they
                // are computed.
                const RunFile input{"", options->File, STDIN_FILENO};
                const RunFile output = options->Common.Output.Destination();
                CheckDistinctFiles(std::span(&input, 1), std::span(&output, 1));
                const bool standardInput = options->File.empty() || options->File == "-";
                int fd = STDIN_FILENO;
                if (!standardInput) {
                    // Opened before the output, so an input that cannot be read ends the run
                    // before the output is touched.
                    fd = ::open(options->File.c_str(), O_RDONLY | O_CLOEXEC);
                    if (fd < 0)
                        throw InputError(CannotReadMessage(options->File, errno));
                }
                // Closes the file on an exception too, which DescriptorSource does not do since it
                // does not own the descriptor. Standard input is left open. Declared before the
                // reader, so it is destroyed after it.
                struct Closer {
                    int Fd;
                    ~Closer()
                    {
                        if (Fd != STDIN_FILENO)
                            ::close(Fd);
                    }
                } closer{fd};
                CsvReader in(
                    DescriptorSource(fd, standardInput ? "standard input" : options->File), delimiter);
                const std::unique_ptr<Sink> out = options->Common.Output.Open();
                Progress meter(Progress::Wanted(out->Fd()), 0, "rows");
                const int status = RunGrid(in, *out, std::cerr, settings, &meter);
                meter.Finish();
                // Reached only when RunGrid returned, with or without bad rows; an exception from
                // it skips this call.
                out->Close();
                return status;
            }};
}

} // namespace qvcli
