// Chooses the vector exponential for this processor once, at first use, so
// that the binary runs on any x86-64 and uses the widest unit it finds. All
// callers in a process get the same routine, hence the same results.

#include "model/vexp.h"

namespace p676detail {
namespace {

using ExpRoutine = void (*)(const double*, double*, std::size_t);

ExpRoutine ChooseExp()
{
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f"))
        return VectorExpAvx512;
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"))
        return VectorExpAvx2;
    return VectorExpSse2;
}

} // namespace

void VectorExp(const double* x, double* y, std::size_t n)
{
    static const ExpRoutine routine = ChooseExp();
    routine(x, y, n);
}

} // namespace p676detail
