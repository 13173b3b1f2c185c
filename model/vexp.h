#pragma once
// The vector exponential of the model: SLEEF's exponential (1 ulp) on the
// widest unit this processor offers, chosen once at run time, so that the
// binary runs on any x86-64 and every caller in a process gets the same
// results. One source per instruction set, each compiled for its own set.

#include <cstddef>

namespace p676detail {

// Exponential of n arguments (n a multiple of 8).
void VectorExp(const double* x, double* y, std::size_t n);

void VectorExpSse2(const double* x, double* y, std::size_t n);
void VectorExpAvx2(const double* x, double* y, std::size_t n);
void VectorExpAvx512(const double* x, double* y, std::size_t n);

} // namespace p676detail
