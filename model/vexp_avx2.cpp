// SLEEF's exponential (1 ulp) on 4 lanes; this file is compiled for its
// instruction set only.

#include <immintrin.h>
#include <sleef.h>

#include "model/vexp.h"

namespace p676detail {

void VectorExpAvx2(const double* x, double* y, std::size_t n)
{
    for (std::size_t i = 0; i < n; i += 4)
        _mm256_storeu_pd(y + i, Sleef_expd4_u10avx2(_mm256_loadu_pd(x + i)));
}

} // namespace p676detail
