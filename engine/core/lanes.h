// Lanes<T, N>: N values of T that every operator works on lane by lane. An
// integer lane wraps within its width (uint8 lanes add modulo 256, with no
// promotion to int and no overflow), a scalar on either side stands for N
// copies of itself converted to T, and a comparison gives signed integer
// lanes of T's width, all ones where it holds and 0 where not. A cast to
// other lanes of the same size, `Lanes<std::uint16_t, 8>(words)`, keeps the
// bits; Max stands for the vector conditional `a > b ? a : b`.
//
// With GCC and Clang these are the compilers' vector types, which the vector
// units run a whole Lanes at a time. Without them (another compiler, or
// ZIRVANE_PORTABLE; see vector_clones.h) they are plain arrays with ordinary
// operators, lane by lane the same integer or IEEE operations, so the pixels
// are the same.
//
// HalfWords: the 16-bit halves of pixel words, read and written in place
// (half 2j is the low half of word j, on the little-endian processors the
// engine runs on). With GCC and Clang a pointer of a type that may alias the
// words; without them each half is copied out and in, as aliasing rules ask.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "engine/core/vector_clones.h"

namespace zirvane {

#if ZIRVANE_GNU_EXTENSIONS

namespace lanes_detail {
template <typename T, int N>
struct VectorOf {
    typedef T type __attribute__((vector_size(N * sizeof(T))));
};
}  // namespace lanes_detail

template <typename T, int N>
using Lanes = typename lanes_detail::VectorOf<T, N>::type;

template <typename L>
inline L Max(L a, L b)
{
    return a > b ? a : b;
}

typedef std::uint16_t AliasingHalfWord __attribute__((may_alias));
using HalfWords = AliasingHalfWord*;
using ConstHalfWords = const AliasingHalfWord*;

inline HalfWords HalfWordsOf(std::uint32_t* words) { return reinterpret_cast<HalfWords>(words); }
inline ConstHalfWords HalfWordsOf(const std::uint32_t* words) { return reinterpret_cast<ConstHalfWords>(words); }

#else

template <typename T, int N>
struct Lanes {
    T lane[N];

    Lanes() = default;
    template <typename U, int M>
    constexpr explicit Lanes(const Lanes<U, M>& other) : Lanes(std::bit_cast<Lanes>(other))
    {
        static_assert(sizeof(U) * M == sizeof(T) * N, "lanes are cast to lanes of the same size only");
    }
    constexpr T& operator[](int i) { return lane[i]; }
    constexpr const T& operator[](int i) const { return lane[i]; }
};

namespace lanes_detail {

// Integer lanes are worked on in an unsigned type at least as wide as int,
// then cut back to T: the wrap of a vector lane, with no signed overflow.
template <typename T, bool = std::is_floating_point_v<T>>
struct WideOf {
    using type = T;
};
template <typename T>
struct WideOf<T, false> {
    using type = std::make_unsigned_t<decltype(T() + 0)>;
};
template <typename T>
using Wide = typename WideOf<T>::type;

// The signed integer lane of a comparison's result, as wide as the lanes compared.
template <std::size_t Bytes>
using MaskLane = std::conditional_t<
    Bytes == 1, std::int8_t,
    std::conditional_t<Bytes == 2, std::int16_t, std::conditional_t<Bytes == 4, std::int32_t, std::int64_t>>>;

template <typename T, int N>
using Mask = Lanes<MaskLane<sizeof(T)>, N>;

template <typename T, int N, typename S>
constexpr Lanes<T, N> Broadcast(S s)
{
    Lanes<T, N> l{};
    for (int i = 0; i < N; ++i)
        l[i] = T(s);
    return l;
}

template <typename S>
inline constexpr bool kScalar = std::is_arithmetic_v<S>;

}  // namespace lanes_detail

#define ZIRVANE_LANES_ARITHMETIC(op)                                                                   \
    template <typename T, int N>                                                                       \
    constexpr Lanes<T, N> operator op(Lanes<T, N> a, Lanes<T, N> b)                                     \
    {                                                                                                  \
        using W = lanes_detail::Wide<T>;                                                               \
        for (int i = 0; i < N; ++i)                                                                    \
            a[i] = T(W(a[i]) op W(b[i]));                                                              \
        return a;                                                                                      \
    }                                                                                                  \
    template <typename T, int N, typename S, typename = std::enable_if_t<lanes_detail::kScalar<S>>>    \
    constexpr Lanes<T, N> operator op(Lanes<T, N> a, S s)                                               \
    {                                                                                                  \
        return a op lanes_detail::Broadcast<T, N>(s);                                                  \
    }                                                                                                  \
    template <typename T, int N, typename S, typename = std::enable_if_t<lanes_detail::kScalar<S>>>    \
    constexpr Lanes<T, N> operator op(S s, Lanes<T, N> b)                                               \
    {                                                                                                  \
        return lanes_detail::Broadcast<T, N>(s) op b;                                                  \
    }                                                                                                  \
    template <typename T, int N, typename B>                                                           \
    constexpr Lanes<T, N>& operator op##=(Lanes<T, N>& a, B b)                                          \
    {                                                                                                  \
        return a = a op b;                                                                             \
    }
ZIRVANE_LANES_ARITHMETIC(+)
ZIRVANE_LANES_ARITHMETIC(-)
ZIRVANE_LANES_ARITHMETIC(*)
ZIRVANE_LANES_ARITHMETIC(/)
ZIRVANE_LANES_ARITHMETIC(&)
ZIRVANE_LANES_ARITHMETIC(|)
ZIRVANE_LANES_ARITHMETIC(^)
#undef ZIRVANE_LANES_ARITHMETIC

// Shifts by one count for every lane. A left shift works in the unsigned
// wide type; a right shift is arithmetic on signed lanes and logical on
// unsigned ones, as on the vector types.
template <typename T, int N>
constexpr Lanes<T, N> operator<<(Lanes<T, N> a, int count)
{
    for (int i = 0; i < N; ++i)
        a[i] = T(lanes_detail::Wide<T>(a[i]) << count);
    return a;
}

template <typename T, int N>
constexpr Lanes<T, N> operator>>(Lanes<T, N> a, int count)
{
    for (int i = 0; i < N; ++i)
        a[i] = T(a[i] >> count);
    return a;
}

template <typename T, int N>
constexpr Lanes<T, N> operator-(Lanes<T, N> a)
{
    for (int i = 0; i < N; ++i) {
        if constexpr (std::is_floating_point_v<T>)
            a[i] = -a[i];  // not 0 - a, which makes +0 of +0
        else
            a[i] = T(-lanes_detail::Wide<T>(a[i]));
    }
    return a;
}

template <typename T, int N>
constexpr Lanes<T, N> operator~(Lanes<T, N> a)
{
    for (int i = 0; i < N; ++i)
        a[i] = T(~lanes_detail::Wide<T>(a[i]));
    return a;
}

#define ZIRVANE_LANES_COMPARISON(op)                                                                   \
    template <typename T, int N>                                                                       \
    constexpr lanes_detail::Mask<T, N> operator op(Lanes<T, N> a, Lanes<T, N> b)                        \
    {                                                                                                  \
        lanes_detail::Mask<T, N> m{};                                                                  \
        for (int i = 0; i < N; ++i)                                                                    \
            m[i] = a[i] op b[i] ? -1 : 0;                                                              \
        return m;                                                                                      \
    }                                                                                                  \
    template <typename T, int N, typename S, typename = std::enable_if_t<lanes_detail::kScalar<S>>>    \
    constexpr lanes_detail::Mask<T, N> operator op(Lanes<T, N> a, S s)                                  \
    {                                                                                                  \
        return a op lanes_detail::Broadcast<T, N>(s);                                                  \
    }
ZIRVANE_LANES_COMPARISON(<)
ZIRVANE_LANES_COMPARISON(>)
ZIRVANE_LANES_COMPARISON(<=)
ZIRVANE_LANES_COMPARISON(>=)
ZIRVANE_LANES_COMPARISON(==)
ZIRVANE_LANES_COMPARISON(!=)
#undef ZIRVANE_LANES_COMPARISON

template <typename T, int N>
constexpr Lanes<T, N> Max(Lanes<T, N> a, Lanes<T, N> b)
{
    for (int i = 0; i < N; ++i)
        a[i] = a[i] > b[i] ? a[i] : b[i];
    return a;
}

class ConstHalfWords {
public:
    explicit ConstHalfWords(const std::uint32_t* words) : words_(words) {}
    std::uint16_t operator[](int j) const
    {
        std::uint16_t h;
        std::memcpy(&h, reinterpret_cast<const unsigned char*>(words_) + 2 * j, sizeof h);
        return h;
    }

private:
    const std::uint32_t* words_;
};

class HalfWords {
public:
    class Half {
    public:
        explicit Half(unsigned char* at) : at_(at) {}
        operator std::uint16_t() const
        {
            std::uint16_t h;
            std::memcpy(&h, at_, sizeof h);
            return h;
        }
        Half& operator=(std::uint16_t h)
        {
            std::memcpy(at_, &h, sizeof h);
            return *this;
        }

    private:
        unsigned char* at_;
    };

    explicit HalfWords(std::uint32_t* words) : words_(words) {}
    Half operator[](int j) const { return Half(reinterpret_cast<unsigned char*>(words_) + 2 * j); }
    operator ConstHalfWords() const { return ConstHalfWords(words_); }

private:
    std::uint32_t* words_;
};

inline HalfWords HalfWordsOf(std::uint32_t* words) { return HalfWords(words); }
inline ConstHalfWords HalfWordsOf(const std::uint32_t* words) { return ConstHalfWords(words); }

#endif

static_assert(std::endian::native == std::endian::little, "half 2j is the low half of word j");

// Lanes from memory and back, at any alignment. Neither passes lanes by
// value: how a call would pass a 32-byte vector differs between the AVX2
// clone and the version for any x86-64.
template <typename L>
inline void LoadLanes(L& lanes, const void* from)
{
    std::memcpy(&lanes, from, sizeof lanes);
}

template <typename L>
inline void StoreLanes(void* to, const L& lanes)
{
    std::memcpy(to, &lanes, sizeof lanes);
}

}  // namespace zirvane
