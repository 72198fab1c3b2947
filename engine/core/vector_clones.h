// Marks a pixel loop to be built twice, for AVX2 and for any x86-64, with the
// loader picking the version the processor runs. Only the vector width
// differs; why every version gives the same pixels is under Determinism in
// docs/ARCHITECTURE.md. GCC also inlines everything the loop calls into each
// version (Clang refuses flatten on a cloned function, and inlines small
// helpers anyway).
// Building with ZIRVANE_PLAIN_VECTORS defined leaves only the version for any
// x86-64, and with ZIRVANE_NO_WIDE_VECTORS the 512-bit one below out, so that
// the tests of each version can run on a processor that has the wider ones.
#pragma once

// Clones need the loader's indirect functions, which only Linux's has: any
// other system (the Windows cross build) gets the plain loops alone.
#if defined(ZIRVANE_PLAIN_VECTORS) || !defined(__linux__)
#define ZIRVANE_VECTOR_CLONES
#elif defined(__x86_64__) && defined(__clang__)
#define ZIRVANE_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#elif defined(__x86_64__) && defined(__GNUC__)
#define ZIRVANE_VECTOR_CLONES __attribute__((target_clones("avx2", "default"), flatten))
#else
#define ZIRVANE_VECTOR_CLONES
#endif

// The widest version of the byte and word loops that gain most from width:
// 512-bit AVX-512BW, picked at run time with HasWideVectors() (target_clones
// cannot name it). VectorVersions below builds both from one inline loop.
#if defined(__x86_64__) && defined(__linux__) && (defined(__GNUC__) || defined(__clang__)) && \
    !defined(ZIRVANE_PLAIN_VECTORS) && !defined(ZIRVANE_NO_WIDE_VECTORS)
#define ZIRVANE_WIDE_VECTORS_BUILT 1
#else
#define ZIRVANE_WIDE_VECTORS_BUILT 0
#endif

#if !ZIRVANE_WIDE_VECTORS_BUILT
#define ZIRVANE_WIDE_VECTORS
#elif defined(__clang__)
#define ZIRVANE_WIDE_VECTORS __attribute__((target("avx512bw")))
#else
#define ZIRVANE_WIDE_VECTORS __attribute__((target("avx512bw"), flatten))
#endif

inline bool HasWideVectors()
{
#if ZIRVANE_WIDE_VECTORS_BUILT
    static const bool has = __builtin_cpu_supports("avx512bw");
    return has;
#else
    return false;
#endif
}

namespace zirvane {

// A pixel loop in every version above, written once as an inline function:
// WidestVersion<Loop>() is the version this processor runs, to be called with
// Loop's arguments (`WidestVersion<BlurPass>()(layer)`). Clang gives the
// loader's resolver of a cloned function a global name, even inside an
// unnamed namespace, so each loop needs a name of its own across the engine:
// two of the same name stop the link rather than run the wrong loop.
template <auto Loop>
struct VectorVersions;

template <typename... Args, void (*Loop)(Args...)>
struct VectorVersions<Loop> {
    ZIRVANE_VECTOR_CLONES static void Clones(Args... args) { Loop(args...); }
    ZIRVANE_WIDE_VECTORS static void Wide(Args... args) { Loop(args...); }
};

template <auto Loop>
auto WidestVersion()
{
    return HasWideVectors() ? VectorVersions<Loop>::Wide : VectorVersions<Loop>::Clones;
}

}  // namespace zirvane

// Put before a loop whose elements depend on nothing but themselves, where
// the compiler cannot see that an output is read only at its own place.
#if defined(__GNUC__) && !defined(__clang__)
#define ZIRVANE_INDEPENDENT_ELEMENTS _Pragma("GCC ivdep")
#else
#define ZIRVANE_INDEPENDENT_ELEMENTS
#endif

// Marks a table-lookup loop to stay scalar: a vector version gathers its
// table entries one by one and runs slower than plain loads.
#if defined(__GNUC__) && !defined(__clang__)
#define ZIRVANE_SCALAR_LOOPS __attribute__((optimize("no-tree-vectorize")))
#else
#define ZIRVANE_SCALAR_LOOPS
#endif
