#pragma once
// Running the built quorvane-cli from a test, and the files around a run.

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

struct CliRun {
    int status;
    std::string out;
    std::string err;
};

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// The lines of a text, each ended by '\n'.
inline int CountLines(const std::string& text)
{
    int lines = 0;
    for (char c : text)
        lines += c == '\n';
    return lines;
}

// Runs a shell command line; its standard error goes to errPath (a file of
// the test's own, as test programs run side by side) and is kept apart from
// standard output. The status is -1 when the command did not exit.
inline CliRun RunCommand(const std::string& line, const std::string& errPath)
{
    const std::string command = line + " 2>'" + errPath + "'";
    CliRun run{-1, "", ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.out.append(buffer, n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.err = ReadFile(errPath);
    std::remove(errPath.c_str());
    return run;
}
