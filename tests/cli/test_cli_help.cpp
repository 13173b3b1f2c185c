// The installed help of quorvane-cli: its man page and its bash completion
// follow the options that the program itself takes (read from its --help).

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Checks the installed completion script and man page against the program's own --help output, so
// an option added to the program but to neither of them fails here. Shell runs command lines
// through popen; OptionsOf turns help text into a set of option spellings, and Offered drives the
// completion function in a bash of its own. The completion tests compare these sets, while the man
// page test renders the page with groff and searches the text.
struct ShellRun {
    int status;
    std::string out;
};

// Runs a shell command line, standard error with standard output.
ShellRun Shell(const std::string& line)
{
    // The status stays -1 when popen fails, a value that an exit status cannot have, so the tests'
    // comparisons with 0 fail.
    ShellRun run{-1, ""};
    FILE* pipe = popen((line + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.out.append(buffer, n);
    // pclose returns a wait status, not an exit code: it is decoded here, and a child ended by a
    // signal gives -1.
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

const std::string kCli = std::string("'") + QUORVANE_CLI + "'";

// The options that a help text lists: the first column of its option lines
// ("  -f,--frequency NUMBER ..."), each spelling on its own.
std::set<std::string> OptionsOf(const std::string& help)
{
    std::set<std::string> options;
    std::istringstream in(help);
    for (std::string line; std::getline(in, line);) {
        // rfind from position 0 can match only at the start, so this is a prefix test.
        if (line.rfind("  -", 0) != 0)
            continue;
        std::string first;
        // Reading one word cuts at the first blank: "  -f,--frequency NUMBER" gives
        // "-f,--frequency", which the loop below splits into "-f" and "--frequency".
        std::istringstream(line) >> first;
        std::istringstream spellings(first);
        for (std::string option; std::getline(spellings, option, ',');)
            options.insert(option);
    }
    return options;
}

// What the completion offers for the words typed, the last one being
// completed.
std::set<std::string> Offered(const std::string& words)
{
    // COMP_CWORD is the index of the last word: "quorvane-cli a" has two words, so it is 1.
    const std::string script = "source '" QUORVANE_COMPLETION "'; COMP_WORDS=(" + words
        + "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _quorvane_cli; printf '%s\\n' \"${COMPREPLY[@]}\"";
    // The quoted 'QVEOF' keeps the outer shell from expanding ${COMP_WORDS[@]} and the like; only
    // the inner bash does.
    const ShellRun run = Shell("bash -c \"$(cat <<'QVEOF'\n" + script + "\nQVEOF\n)\"");
    EXPECT_EQ(run.status, 0) << run.out;
    std::set<std::string> offered;
    std::istringstream in(run.out);
    // With an empty COMPREPLY printf still writes one blank line, which must not count as an
    // offer.
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            offered.insert(line);
    return offered;
}

const char* const kCommands[] = {"point", "sweep", "grid", "path", "slant", "dispersion", "annex2"};

TEST(CliCompletion, OffersEveryOptionThatEachCommandTakes)
{
    for (const char* command : kCommands) {
        SCOPED_TRACE(command);
        const ShellRun help = Shell(kCli + " " + command + " --help");
        ASSERT_EQ(help.status, 0);
        const std::set<std::string> options = OptionsOf(help.out);
        // Without this floor, help that no longer parses and a completion that offers nothing
        // would be two equal empty sets.
        ASSERT_GT(options.size(), 5u);
        std::set<std::string> offered = Offered(std::string("quorvane-cli ") + command + " -");
        offered.erase("frequencies");
        EXPECT_EQ(offered, options);
    }
    // After the word "frequencies": the sweep's options, and the path's own.
    for (const char* command : {"slant -e 30", "dispersion"}) {
        SCOPED_TRACE(command);
        // "slant -e 30" gives "slant"; "dispersion" has no blank, find returns npos and substr
        // keeps the whole word.
        const std::string name = std::string(command).substr(0, std::string(command).find(' '));
        const std::set<std::string> sweep = OptionsOf(Shell(kCli + " " + name + " frequencies --help").out);
        const std::set<std::string> offered
            = Offered(std::string("quorvane-cli ") + command + " frequencies -");
        // Checked in one direction only, since the path's own options are offered here as well.
        for (const std::string& option : sweep)
            EXPECT_EQ(offered.count(option), 1u) << option;
        EXPECT_EQ(offered.count("--pressure"), name == "dispersion" ? 1u : 0u);
        EXPECT_EQ(offered.count("--frequency"), 0u); // refused there
    }
    EXPECT_EQ(Offered("quorvane-cli slant -e 30 frequencies -").count("--upper-height"), 1u);
}

TEST(CliCompletion, CommandsAndValues)
{
    // The last word is the one being completed, so '' asks for everything possible there; an empty
    // set means that nothing may be offered.
    const struct {
        const char* Words;
        std::set<std::string> Offered;
    } cases[] = {
        {"quorvane-cli ''",
            {"point", "sweep", "grid", "path", "slant", "dispersion", "annex2", "--help", "--version"}},
        {"quorvane-cli a", {"annex2"}},
        {"quorvane-cli dispersion --format ''", {"text", "csv", "json", "ndjson"}},
        {"quorvane-cli dispersion frequencies --format ''", {"csv", "json", "ndjson"}},
        {"quorvane-cli dispersion f", {"frequencies"}},
        {"quorvane-cli annex2 --p", {"--pressure", "--part2", "--p2145", "--probability"}},
        {"quorvane-cli annex2 --latitude ''", {}},
        {"quorvane-cli s", {"sweep", "slant"}},
        {"quorvane-cli point --format ''", {"text", "csv", "json", "ndjson"}},
        {"quorvane-cli sweep --format ''", {"csv", "json", "ndjson"}},
        {"quorvane-cli slant -e 3 frequencies --format ''", {"csv", "json", "ndjson"}},
        {"quorvane-cli grid --edition P", {"P.676-9", "P.676-10", "P.676-13"}},
        {"quorvane-cli grid --delimiter ''", {"tab", ";", ","}},
        {"quorvane-cli point -f ''", {}},
        {"quorvane-cli slant --up", {"--upper-height"}},
        {"quorvane-cli slant -e 3 --atmosphere mid", {"mid-latitude-summer", "mid-latitude-winter"}},
        {"quorvane-cli slant -e 3 frequencies --atmosphere ''",
            {"global", "low-latitude", "mid-latitude-summer", "mid-latitude-winter", "high-latitude-summer",
                "high-latitude-winter"}},
        {"quorvane-cli slant --space-elevation ''", {}},
        {"quorvane-cli slant -e 3 frequencies --s",
            {"--scale-height", "--space-elevation", "--space-height", "--step"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Words);
        EXPECT_EQ(Offered(c.Words), c.Offered);
    }
}

TEST(CliManPage, RendersCleanlyWithEveryCommandAndOption)
{
    const std::string page = QUORVANE_CLI_MAN_PAGE;
    // groff's warnings (-ww) name any roff that the page gets wrong.
    const ShellRun check = Shell("zcat '" + page + "' | groff -man -Tutf8 -ww -z");
    EXPECT_EQ(check.status, 0);
    // With -z groff prints no page, and Shell joins standard error to the output, so any text here
    // is a warning.
    EXPECT_EQ(check.out, "");
    // -P-cbou tells the terminal driver to leave out colour escapes, overstriking and underlining,
    // which would otherwise split the words searched for below.
    const ShellRun text = Shell("zcat '" + page + "' | groff -man -Tutf8 -P-cbou");
    ASSERT_EQ(text.status, 0);
    // The line breaks on both sides demand a heading alone on its line, not the word within a
    // sentence.
    for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "COMMANDS", "SEE ALSO"})
        EXPECT_NE(text.out.find(std::string("\n") + section + "\n"), std::string::npos) << section;
    for (const char* command : kCommands) {
        SCOPED_TRACE(command);
        EXPECT_NE(text.out.find(std::string("quorvane-cli ") + command + "\n"), std::string::npos);
        for (const std::string& option : OptionsOf(Shell(kCli + " " + command + " --help").out))
            EXPECT_NE(text.out.find(option), std::string::npos) << option;
    }
    EXPECT_NE(text.out.find("Exit status: 0 success"), std::string::npos);
}

} // namespace
