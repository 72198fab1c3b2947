// Every construct of one compiler family the engine uses is behind the guard
// below, here and in engine/core/lanes.h (its lane types): operations use these
// macros and types and never test the compiler themselves, which a test holds
// (tests/engine/architecture_test.cpp). With GCC and Clang they are vector
// types, clones, attributes and pragmas; with any other compiler, or with
// ZIRVANE_PORTABLE defined (the CMake option of that name, which the Windows
// cross build uses), every macro is empty and every loop plain C++, with no
// extension of any compiler.
//
// ZIRVANE_VECTOR_CLONES marks a pixel loop to be built twice, for AVX2 and for
// any x86-64, with the loader picking the version the processor runs. Only the
// vector width differs; why every version gives the same pixels is under
// Determinism in docs/ARCHITECTURE.md. GCC also inlines everything the loop
// calls into each version (Clang refuses flatten on a cloned function, and
// inlines small helpers anyway).
// Building with ZIRVANE_PLAIN_VECTORS defined leaves only the version for any
// x86-64, and with ZIRVANE_NO_WIDE_VECTORS the 512-bit one below out, so that
// the tests of each version can run on a processor that has the wider ones.
#pragma once

#if (defined(__GNUC__) || defined(__clang__)) && !defined(ZIRVANE_PORTABLE)
#define ZIRVANE_GNU_EXTENSIONS 1
#else
#define ZIRVANE_GNU_EXTENSIONS 0
#endif

// Clones need the loader's indirect functions, which only Linux's has: any
// other system gets the plain loops alone.
#if !ZIRVANE_GNU_EXTENSIONS || defined(ZIRVANE_PLAIN_VECTORS) || !defined(__linux__)
#define ZIRVANE_VECTOR_CLONES
#elif defined(__x86_64__) && defined(__clang__)
#define ZIRVANE_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#elif defined(__x86_64__)
#define ZIRVANE_VECTOR_CLONES __attribute__((target_clones("avx2", "default"), flatten))
#else
#define ZIRVANE_VECTOR_CLONES
#endif

// The widest version of the byte and word loops that gain most from width:
// 512-bit AVX-512BW, picked at run time with HasWideVectors() (target_clones
// cannot name it). VectorVersions below builds both from one inline loop.
#if ZIRVANE_GNU_EXTENSIONS && defined(__x86_64__) && defined(__linux__) && !defined(ZIRVANE_PLAIN_VECTORS) && \
    !defined(ZIRVANE_NO_WIDE_VECTORS)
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

// Where the wide versions are built, a function may also be built for other
// instructions (`ZIRVANE_TARGET("avx512bw,avx512vbmi")`), to be called only
// where ZIRVANE_CPU_SUPPORTS (a constant string each) says the processor has
// them. Elsewhere no such function is built and no processor has them.
#if ZIRVANE_WIDE_VECTORS_BUILT
#define ZIRVANE_TARGET(features) __attribute__((target(features)))
#define ZIRVANE_CPU_SUPPORTS(feature) __builtin_cpu_supports(feature)
#else
#define ZIRVANE_TARGET(features)
#define ZIRVANE_CPU_SUPPORTS(feature) false
#endif

inline bool HasWideVectors()
{
#if ZIRVANE_WIDE_VECTORS_BUILT
    static const bool has = ZIRVANE_CPU_SUPPORTS("avx512bw");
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
#if ZIRVANE_GNU_EXTENSIONS && !defined(__clang__)
#define ZIRVANE_INDEPENDENT_ELEMENTS _Pragma("GCC ivdep")
#else
#define ZIRVANE_INDEPENDENT_ELEMENTS
#endif

// Marks a table-lookup loop to stay scalar: a vector version gathers its
// table entries one by one and runs slower than plain loads.
#if ZIRVANE_GNU_EXTENSIONS && !defined(__clang__)
#define ZIRVANE_SCALAR_LOOPS __attribute__((optimize("no-tree-vectorize")))
#else
#define ZIRVANE_SCALAR_LOOPS
#endif

// Put before a loop to have it unrolled eight times, keeping several
// iterations' loads in flight.
#if ZIRVANE_GNU_EXTENSIONS
#define ZIRVANE_UNROLL_8 _Pragma("GCC unroll 8")
#else
#define ZIRVANE_UNROLL_8
#endif

// A pointer parameter through which alone its memory is reached while the
// function runs, so loads and stores through others need not be ordered
// around its own.
#if ZIRVANE_GNU_EXTENSIONS
#define ZIRVANE_RESTRICT __restrict
#else
#define ZIRVANE_RESTRICT
#endif

// The processor's hint that a thread waits in a loop for another (x86's
// pause), where it has one: ZIRVANE_HAS_SPIN_PAUSE says whether it does.
#if ZIRVANE_GNU_EXTENSIONS && (defined(__x86_64__) || defined(__i386__))
#define ZIRVANE_HAS_SPIN_PAUSE 1
#define ZIRVANE_SPIN_PAUSE() __builtin_ia32_pause()
#else
#define ZIRVANE_HAS_SPIN_PAUSE 0
#define ZIRVANE_SPIN_PAUSE()
#endif

// A function the compiler must keep as a call of its own.
#if ZIRVANE_GNU_EXTENSIONS
#define ZIRVANE_NOINLINE [[gnu::noinline]]
#else
#define ZIRVANE_NOINLINE
#endif
