#pragma once
// Vectorised arcsine for the ray through the layers of a slant path.

#include <cstddef>

namespace pathdetail {

// y[i] = asin(x[i]) for n values (n a multiple of 8), with SLEEF's 1-ulp
// arcsine on the widest instruction set this processor offers, chosen once
// at run time, so every call in a process gives the same results.
void VectorAsin(const double* x, double* y, std::size_t n);

void VectorAsinSse2(const double* x, double* y, std::size_t n);
void VectorAsinAvx2(const double* x, double* y, std::size_t n);
void VectorAsinAvx512(const double* x, double* y, std::size_t n);

} // namespace pathdetail
