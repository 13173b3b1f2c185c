#pragma once
// A checked sink on an unnamed temporary file, and what was written to it.

#include <unistd.h>

#include <cstdio>
#include <string>

#include "cli/output.h"

struct FileSink {
    FILE* File = std::tmpfile();
    qvcli::Sink Out{fileno(File), "the test file"};
    ~FileSink() { std::fclose(File); }
    std::string Text()
    {
        Out.Flush();
        std::string s;
        char buffer[65536];
        ::lseek(fileno(File), 0, SEEK_SET);
        for (ssize_t n; (n = ::read(fileno(File), buffer, sizeof buffer)) > 0;)
            s.append(buffer, static_cast<std::size_t>(n));
        return s;
    }
};
