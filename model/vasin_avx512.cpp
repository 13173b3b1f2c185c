// SLEEF's arcsine (1 ulp) on 8 lanes; this file is compiled for AVX-512F only.

#include <immintrin.h>
#include <sleef.h>

#include "model/vasin.h"

namespace pathdetail {

void VectorAsinAvx512(const double* x, double* y, std::size_t n)
{
    for (std::size_t i = 0; i < n; i += 8)
        _mm512_storeu_pd(y + i, Sleef_asind8_u10avx512f(_mm512_loadu_pd(x + i)));
}

} // namespace pathdetail
