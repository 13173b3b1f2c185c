// The frame of quorvane-cli around its commands: parsing, one form for
// every message, and the exit statuses.

#include <unistd.h>

#include <exception>
#include <iostream>
#include <new>
#include <sstream>

#include "cli/columns.h"
#include "cli/commands.h"
#include "cli/messages.h"
#include "cli/options.h"
#include "cli/pathcommands.h"
#include "model/userprofile.h"
#include "model/version.h"

namespace qvcli {

// Turns a command line into an exit status and gives messages one form. RunTool calls
// RunCommandLine, which lets each adder from AllCommands register its subcommand, parses the
// arguments and runs the command that was parsed. Parse errors are answered there, while
// exceptions from a command travel up to RunTool, where ReportFailure maps their type to a message
// and a status. The text-line and warning helpers are shared with the commands.
const char* const kExitCodes = "Exit status: 0 success; 1 a row was malformed or a computation faulted\n"
                               "(division by zero, invalid operation, overflow), or writing failed (an -o\n"
                               "file that cannot be created too); 2 bad usage (unknown option, bad number,\n"
                               "value out of range, impossible sweep, unreadable input).";

Column EditionColumn(Edition Which)
{
    return FixedColumn(columns::kEdition, Cell::Of(std::string_view(EditionName(Which))));
}

// Writes "Name: value unit" and a newline. Digits of zero or less selects AppendNumber's own
// default form, and an empty Unit leaves out the space before it as well.
void AppendTextLine(std::string& Out, std::string_view Name, double Value, std::string_view Unit, int Digits)
{
    Out.append(Name).append(": ");
    if (Digits > 0)
        AppendNumber(Out, Value, Digits);
    else
        AppendNumber(Out, Value);
    if (!Unit.empty())
        Out.append(" ").append(Unit);
    Out += '\n';
}

void WarnIfUndefined(std::string_view Option, double F)
{
    // Written to standard error, so the warning stays out of results on standard output. The
    // caller carries on afterwards.
    if (!FrequencyDefined(F))
        std::cerr << kMessagePrefix << kWarningPrefix << UndefinedFrequencyWarning(Option, F) << '\n';
}

void AppendTextLine(std::string& Out, std::string_view Name, std::string_view Text)
{
    Out.append(Name).append(": ").append(Text).append("\n");
}

std::span<const CommandAdder> AllCommands()
{
    // Static, because the returned span points into this array after the call. A command exists
    // for the tool only if its adder is listed here, and the order is also that of the names in
    // CommandList.
    static constexpr CommandAdder kCommands[] = {AddPointCommand, AddSweepCommand, AddGridCommand,
        AddPathCommand, AddSlantCommand, AddDispersionCommand, AddAnnex2Command};
    return kCommands;
}

namespace {

// Messages quote what they were given; a value of megabytes is cut.
std::string Bounded(std::string_view text)
{
    constexpr std::size_t kLongest = 400;
    if (text.size() <= kLongest)
        return std::string(text);
    // Moves the cut back over UTF-8 continuation bytes (10xxxxxx) so that no character is split.
    // If a three-byte character starts at byte 398, the cut goes from 400 to 399 to 398 and the
    // character is dropped whole. text[cut] exists because the text is longer than kLongest.
    std::size_t cut = kLongest;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(text.substr(0, cut)) + "\u2026";
}

std::string UsageMessage(std::string_view what)
{
    return kMessagePrefix + Bounded(what) + "\nRun with --help for more information.\n";
}

// Declared ahead because RunTool, which needs external linkage, stands between the two unnamed
// namespace blocks.
int RunCommandLine(int argc, const char* const* argv, std::ostream& Out, std::ostream& Err);

std::string CommandList(const std::vector<Command>& commands)
{
    std::string list;
    for (std::size_t k = 0; k < commands.size(); ++k) {
        // Three names give "a, b or c": a comma before the second, "or" before the last.
        if (k > 0)
            list += k + 1 == commands.size() ? " or " : ", ";
        list += commands[k].App->get_name();
    }
    return list;
}

// Help and version texts go to standard output through a checked write:
// "--help > /dev/full" is a failure like any other.
int WriteHelp(const std::string& text, std::ostream& Err)
{
    try {
        Sink out(STDOUT_FILENO, "standard output");
        out.Write(text);
        // Flushed inside the try block, so that a write failing only now is still reported here.
        out.Flush();
    } catch (const OutputError& e) {
        Err << kMessagePrefix << e.what() << '\n';
        return kExitFaults;
    } catch (const OutputClosed&) {}
    // Also reached when the reader closed the pipe early, which counts as success just as in
    // ReportFailure.
    return kExitOk;
}

} // namespace

// Rethrows the exception to sort it by type. A handler for a base class must stay below those for
// its derived classes, or it would take their exceptions; std::exception therefore comes near the
// end.
int ReportFailure(std::exception_ptr Failure, std::ostream& Err) noexcept
{
    // Message and status of each kind; the first that matches.
    std::string message;
    // The status for computation, output and internal failures; handlers for unusable input
    // replace it.
    int status = kExitFaults;
    bool usage = false;
    // The outer try also covers building the message and writing to Err. An exception escaping
    // this noexcept function would end the process through std::terminate.
    try {
        try {
            std::rethrow_exception(Failure);
        } catch (const OutputClosed&) {
            return kExitOk; // the reader has all it wanted
        } catch (const UsageError& e) {
            // Only UsageError and CLI11's own errors get the hint to run --help; the input errors
            // below return the same status without it.
            usage = true;
            message = e.what();
        } catch (const CLI::Error& e) {
            usage = true;
            message = e.what();
        } catch (const InputError& e) {
            status = kExitUsage;
            message = e.what();
        } catch (const PathArgumentError& e) {
            status = kExitUsage;
            message = e.what();
        } catch (const ProfileError& e) {
            status = kExitUsage;
            message = e.what();
        } catch (const std::domain_error& e) {
            // The model's "not physical" atmosphere: an input it cannot use.
            status = kExitUsage;
            message = e.what();
        } catch (const std::invalid_argument& e) {
            status = kExitUsage;
            message = e.what();
        } catch (const std::out_of_range& e) {
            status = kExitUsage;
            message = e.what();
        } catch (const FloatingPointError& e) {
            message = e.what();
        } catch (const RayTrappedError& e) {
            message = e.what();
        } catch (const LayerFaultError& e) {
            message = e.what();
        } catch (const ComputationError& e) {
            message = e.what();
        } catch (const OutputError& e) {
            message = e.what();
        } catch (const std::bad_alloc&) {
            message = "out of memory";
        } catch (const std::exception& e) {
            message = std::string("internal error: ") + e.what();
        } catch (...) {
            message = "internal error: an exception of an unknown kind";
        }
        if (usage) {
            Err << UsageMessage(EscapeControls(message));
            return kExitUsage;
        }
        Err << kMessagePrefix << EscapeControls(Bounded(message)) << '\n';
    } catch (...) {
        // Standard error itself failed: the status still tells.
    }
    return status;
}

int RunTool(int argc, const char* const* argv, std::ostream& Out, std::ostream& Err)
{
    // Whatever a command or the parsing throws ends here, as one message
    // and its status: no exception leaves the tool.
    try {
        return RunCommandLine(argc, argv, Out, Err);
    } catch (...) {
        return ReportFailure(std::current_exception(), Err);
    }
}

namespace {

// Returns a status for whatever parsing reports as a ParseError, and lets exceptions from a
// command's Run pass through to RunTool.
int RunCommandLine(int argc, const char* const* argv, std::ostream& Out, std::ostream& Err)
{
    CLI::App app{"quorvane-cli: specific attenuation of the atmospheric gases (dB/km), "
                 "Liebe line-by-line model with 44 oxygen and 35 water-vapour lines."};
    app.name("quorvane-cli");
    app.footer(std::string("Every command takes --edition 9|10|13 (the edition of ITU-R P.676,\ndefault ")
        + EditionName(kDefaultEdition) + "), --format, -o FILE (without --format its\n"
        + "extension .csv, .json, .ndjson or .txt chooses the form) and --digits N.\n"
        + "Frequencies outside 1 to 1000 GHz are computed with a warning.\n\n" + kExitCodes);
    // Set before the commands are added: each takes its parent's hook.
    app.failure_message([](const CLI::App*, const CLI::Error& e) { return UsageMessage(e.what()); });
    app.set_version_flag("--version",
        std::string("quorvane-cli ") + QuorvaneVersion() + "\ndefault edition: ITU-R "
            + EditionName(kDefaultEdition),
        "print the version and the default edition, and exit");
    // Exactly one subcommand is required, so the loop at the end has one command to run.
    app.require_subcommand(1);

    // Kept until after parsing, since each entry pairs the subcommand with the function that runs
    // it.
    std::vector<Command> commands;
    for (const CommandAdder add : AllCommands())
        commands.push_back(add(app));

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports --help and --version as parse errors with exit code 0. Their text is
        // caught in a string stream so that WriteHelp can write it with its failures checked.
        if (e.get_exit_code() == 0) {
            std::ostringstream text, ignored;
            app.exit(e, text, ignored);
            const int status = WriteHelp(text.str(), Err);
            Out.flush();
            return status;
        }
        // Without a known command CLI11 only says that one is required.
        if (dynamic_cast<const CLI::RequiredError*>(&e) != nullptr && argc > 1 && argv[1][0] != '-'
            && app.get_subcommands().empty()) {
            // Reached when the first argument is a word that names no command, as in "quorvane-cli
            // foo".
            Err << UsageMessage(
                "unknown command " + Echo(argv[1]) + " (allowed: " + CommandList(commands) + ")");
            return kExitUsage;
        }
        // Covers a call with no arguments, or one starting with an option, where there is no word
        // to quote as an unknown command.
        if (dynamic_cast<const CLI::RequiredError*>(&e) != nullptr && app.get_subcommands().empty()) {
            Err << UsageMessage("a command is required (allowed: " + CommandList(commands) + ")");
            return kExitUsage;
        }
        // Prints through the failure_message hook set above. CLI11's own exit code is dropped in
        // favour of the tool's usage status.
        app.exit(e, Out, Err);
        return kExitUsage;
    }

    for (const Command& command : commands)
        if (command.App->parsed())
            return command.Run();
    // A fallback for the case that no command was parsed, which require_subcommand(1) already
    // turns into a parse error.
    return kExitUsage;
}

} // namespace

} // namespace qvcli
