#pragma once
// The vector exponentials, one per instruction set (each source is compiled
// for its own set); VectorExp in lineterms.h picks one at run time.

#include <cstddef>

namespace p676detail {
void VectorExpSse2(const double* x, double* y, std::size_t n);
void VectorExpAvx2(const double* x, double* y, std::size_t n);
void VectorExpAvx512(const double* x, double* y, std::size_t n);
} // namespace p676detail
