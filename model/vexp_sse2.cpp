// SLEEF's exponential (1 ulp) on 2 lanes; this file is compiled for its
// instruction set only.

#include <immintrin.h>
#include <sleef.h>

#include "model/vexp.h"

namespace p676detail {

void VectorExpSse2(const double* x, double* y, std::size_t n)
{
    for (std::size_t i = 0; i < n; i += 2)
        _mm_storeu_pd(y + i, Sleef_expd2_u10sse2(_mm_loadu_pd(x + i)));
}

} // namespace p676detail
