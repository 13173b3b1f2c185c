// SLEEF's arcsine (1 ulp) on 4 lanes; this file is compiled for AVX2 only.

#include <immintrin.h>
#include <sleef.h>

#include "model/vasin.h"

namespace pathdetail {

void VectorAsinAvx2(const double* x, double* y, std::size_t n)
{
    for (std::size_t i = 0; i < n; i += 4)
        _mm256_storeu_pd(y + i, Sleef_asind4_u10avx2(_mm256_loadu_pd(x + i)));
}

} // namespace pathdetail
