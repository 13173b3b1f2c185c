// The SSE2 arcsine (every x86-64 has it) and the choice among the three.

#include "model/vasin.h"

#include <immintrin.h>
#include <sleef.h>

namespace pathdetail {

void VectorAsinSse2(const double* x, double* y, std::size_t n)
{
    for (std::size_t i = 0; i < n; i += 2)
        _mm_storeu_pd(y + i, Sleef_asind2_u10sse2(_mm_loadu_pd(x + i)));
}

namespace {

using AsinRoutine = void (*)(const double*, double*, std::size_t);

AsinRoutine ChooseAsin()
{
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f"))
        return VectorAsinAvx512;
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"))
        return VectorAsinAvx2;
    return VectorAsinSse2;
}

} // namespace

void VectorAsin(const double* x, double* y, std::size_t n)
{
    static const AsinRoutine routine = ChooseAsin();
    routine(x, y, n);
}

} // namespace pathdetail
