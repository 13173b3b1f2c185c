#pragma once
// A broken property ends the run at once, with the property's text, so that
// libFuzzer keeps the input that broke it.

#include <cstdio>
#include <cstdlib>

#define FUZZ_REQUIRE(condition, ...)                                                                         \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "property broken (%s:%d): %s\n", __FILE__, __LINE__, #condition);           \
            std::fprintf(stderr, "  " __VA_ARGS__);                                                          \
            std::fputc('\n', stderr);                                                                        \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (0)
