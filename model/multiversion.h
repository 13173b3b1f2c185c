#pragma once
// The per-line and per-frequency loops are built for several instruction
// sets, and the loader picks one for the processor at hand; the operations
// are the same in every version (no contraction), so are the results.
//
// Only with GCC. clang 14 gets such functions wrong when they are declared
// in a header and called from another source: given a first declaration
// without the attribute it silently builds the first listed set's version
// alone (AVX-512 code that faults on older processors), and given the
// attribute on the declaration it calls the resolver in place of the
// function. clang builds (the fuzz and thread-sanitizer passes) use the
// baseline version, which gives the same results; there, too, no resolver
// runs at load time before the thread sanitizer's runtime has started.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define P676_PER_INSTRUCTION_SET __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define P676_PER_INSTRUCTION_SET
#endif
