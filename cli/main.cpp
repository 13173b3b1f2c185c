// quorvane-cli: specific attenuation of the atmospheric gases from the
// command line, for points, sweeps and grids.

#include <csignal>
#include <iostream>

#include "cli/commands.h"
#include "cli/output.h"

int main(int argc, char** argv)
{
    // A closed pipe is reported by write() as EPIPE and ends the run
    // quietly, instead of killing the process part-way through a row.
    std::signal(SIGPIPE, SIG_IGN);
    // Ctrl-C leaves no temporary file beside an -o file.
    qvcli::RemoveTemporaryFilesOnSignals();
    std::ios::sync_with_stdio(false);
    return qvcli::RunTool(argc, argv, std::cout, std::cerr);
}
