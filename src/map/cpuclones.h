#pragma once

// Calls Function(args...) from a copy built for processors with SSE4.1 when the processor has
// it, else from a plain copy, with Function inlined into each copy: with SSE4.1 each floor is
// one instruction instead of a long sequence. Same arithmetic, same results.
#if defined(__x86_64__) && defined(__GNUC__)

namespace cpuclones {

template <auto Function, class... Args>
__attribute__((target("sse4.1"), flatten)) void RunSse41(Args&... args) {
    Function(args...);
}

template <auto Function, class... Args>
__attribute__((flatten)) void RunPlain(Args&... args) {
    Function(args...);
}

}  // namespace cpuclones

// Whether the processor runs the AVX2 copies of the map's inner loops.
inline bool ProcessorHasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

template <auto Function, class... Args>
void RunWithSse41(Args&... args) {
    static const bool hasSse41 = __builtin_cpu_supports("sse4.1");
    if (hasSse41) {
        cpuclones::RunSse41<Function>(args...);
    } else {
        cpuclones::RunPlain<Function>(args...);
    }
}

#else

template <auto Function, class... Args>
void RunWithSse41(Args&... args) {
    Function(args...);
}

#endif
