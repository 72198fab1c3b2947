// engine/core/exact_maths_slow.cpp — the exact paths of the correctly rounded
// functions, for the arguments whose fast result lies too near a rounding
// boundary (about one in 2^12) and those outside the fast paths' ranges.
//
// Why whole numbers: a value is held as an unsigned integer V standing for
// V * 2^-P, with every operation's truncation counted, so each result comes
// with a proven bound E on its error in units of 2^-P. The double is returned
// only when V - E and V + E round to the same double; otherwise P doubles
// and the work is redone (Ziv's loop). The loop ends for every argument: the
// exact values are transcendental and so never a rounding boundary, and the
// nearest a double comes to a multiple of pi/2 or a midpoint needs far fewer
// than the 2^14 bits after which the loop gives up on an impossible case.
// The integers use 32-bit words and 64-bit products, so any C++ compiler
// builds them the same way.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/core/exact_maths.h"

namespace zirvane::maths {
namespace {

// An unsigned integer of any size, least significant word first, without
// leading zero words.
class Natural {
public:
    Natural() = default;
    explicit Natural(std::uint64_t v)
    {
        while (v) {
            words_.push_back(std::uint32_t(v));
            v >>= 32;
        }
    }
    static Natural PowerOfTwo(int bits) { return Natural(1) << bits; }

    bool IsZero() const { return words_.empty(); }
    int BitLength() const
    {
        return words_.empty() ? 0 : int(words_.size() - 1) * 32 + std::bit_width(words_.back());
    }
    bool Bit(int i) const
    {
        const std::size_t w = std::size_t(i) / 32;
        return w < words_.size() && (words_[w] >> (i % 32)) & 1;
    }
    // The low 64 bits.
    std::uint64_t Low64() const
    {
        std::uint64_t v = words_.empty() ? 0 : words_[0];
        if (words_.size() > 1)
            v |= std::uint64_t(words_[1]) << 32;
        return v;
    }
    bool AnyBitBelow(int bits) const
    {
        for (int w = 0; w < bits / 32 && w < int(words_.size()); ++w)
            if (words_[std::size_t(w)])
                return true;
        const int w = bits / 32;
        return bits % 32 && w < int(words_.size()) && (words_[std::size_t(w)] & ((1u << (bits % 32)) - 1));
    }

    friend Natural operator<<(const Natural& a, int bits)
    {
        if (a.IsZero() || bits == 0)
            return a;
        Natural r;
        const int whole = bits / 32, part = bits % 32;
        r.words_.assign(std::size_t(whole), 0);
        std::uint32_t carry = 0;
        for (std::uint32_t w : a.words_) {
            r.words_.push_back(part ? (w << part) | carry : w);
            carry = part ? w >> (32 - part) : 0;
        }
        if (carry)
            r.words_.push_back(carry);
        return r;
    }
    // Truncating.
    friend Natural operator>>(const Natural& a, int bits)
    {
        const std::size_t whole = std::size_t(bits / 32);
        const int part = bits % 32;
        if (whole >= a.words_.size())
            return Natural();
        Natural r;
        for (std::size_t i = whole; i < a.words_.size(); ++i) {
            std::uint32_t w = a.words_[i] >> part;
            if (part && i + 1 < a.words_.size())
                w |= a.words_[i + 1] << (32 - part);
            r.words_.push_back(w);
        }
        r.Trim();
        return r;
    }
    friend Natural operator+(const Natural& a, const Natural& b)
    {
        const Natural& longer = a.words_.size() >= b.words_.size() ? a : b;
        const Natural& shorter = &longer == &a ? b : a;
        Natural r;
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < longer.words_.size(); ++i) {
            carry += std::uint64_t(longer.words_[i]) + (i < shorter.words_.size() ? shorter.words_[i] : 0);
            r.words_.push_back(std::uint32_t(carry));
            carry >>= 32;
        }
        if (carry)
            r.words_.push_back(std::uint32_t(carry));
        return r;
    }
    // a - b for a >= b.
    friend Natural operator-(const Natural& a, const Natural& b)
    {
        Natural r;
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < a.words_.size(); ++i) {
            std::int64_t d = std::int64_t(a.words_[i]) - (i < b.words_.size() ? b.words_[i] : 0) - borrow;
            borrow = d < 0;
            r.words_.push_back(std::uint32_t(d + (borrow << 32)));
        }
        r.Trim();
        return r;
    }
    friend Natural operator*(const Natural& a, const Natural& b)
    {
        if (a.IsZero() || b.IsZero())
            return Natural();
        Natural r;
        r.words_.assign(a.words_.size() + b.words_.size(), 0);
        for (std::size_t i = 0; i < a.words_.size(); ++i) {
            std::uint64_t carry = 0;
            for (std::size_t j = 0; j < b.words_.size(); ++j) {
                carry += std::uint64_t(a.words_[i]) * b.words_[j] + r.words_[i + j];
                r.words_[i + j] = std::uint32_t(carry);
                carry >>= 32;
            }
            r.words_[i + b.words_.size()] = std::uint32_t(carry);
        }
        r.Trim();
        return r;
    }
    Natural Times(std::uint32_t m) const { return *this * Natural(m); }
    // Truncating.
    Natural Over(std::uint32_t d) const
    {
        Natural r;
        r.words_.resize(words_.size());
        std::uint64_t rest = 0;
        for (std::size_t i = words_.size(); i-- > 0;) {
            rest = (rest << 32) | words_[i];
            r.words_[i] = std::uint32_t(rest / d);
            rest %= d;
        }
        r.Trim();
        return r;
    }
    friend int Compare(const Natural& a, const Natural& b)
    {
        if (a.words_.size() != b.words_.size())
            return a.words_.size() < b.words_.size() ? -1 : 1;
        for (std::size_t i = a.words_.size(); i-- > 0;)
            if (a.words_[i] != b.words_[i])
                return a.words_[i] < b.words_[i] ? -1 : 1;
        return 0;
    }
    // quotient = floor(n / d), remainder = n - quotient d, by binary long division.
    static void Divide(const Natural& n, const Natural& d, Natural& quotient, Natural& remainder)
    {
        quotient = Natural();
        remainder = Natural();
        const int top = n.BitLength();
        const int skip = std::max(0, d.BitLength() - 1);
        if (top <= skip) {
            remainder = n;
            return;
        }
        remainder = n >> (top - skip);
        quotient.words_.assign(std::size_t(top - skip + 31) / 32, 0);
        for (int i = top - skip - 1; i >= 0; --i) {
            remainder = remainder << 1;
            if (n.Bit(i))
                remainder = remainder + Natural(1);
            if (Compare(remainder, d) >= 0) {
                remainder = remainder - d;
                quotient.words_[std::size_t(i) / 32] |= 1u << (i % 32);
            }
        }
        quotient.Trim();
    }

private:
    void Trim()
    {
        while (!words_.empty() && words_.back() == 0)
            words_.pop_back();
    }
    std::vector<std::uint32_t> words_;
};

// (a * b) >> bits, truncating.
Natural MultiplyFixed(const Natural& a, const Natural& b, int bits) { return (a * b) >> bits; }

double PowerOfTwo(int e)
{
    if (e >= -1022)
        return std::bit_cast<double>(std::uint64_t(e + 1023) << 52);
    return std::bit_cast<double>(std::uint64_t(1) << (e + 1074));  // subnormal
}

// The double nearest v * 2^exponent, ties to even; results stay below 2^1024.
double RoundToDouble(const Natural& v, int exponent)
{
    const int length = v.BitLength();
    if (length == 0)
        return 0.0;
    const int top = length - 1 + exponent;
    const int ulp = std::max(top - 52, -1074);
    const int drop = ulp - exponent;
    if (drop <= 0)
        return double(v.Low64()) * PowerOfTwo(exponent);
    std::uint64_t kept = (v >> drop).Low64();
    if (v.Bit(drop - 1) && ((kept & 1) || v.AnyBitBelow(drop - 1)))
        ++kept;
    return double(kept) * PowerOfTwo(ulp);
}

// Ziv's test on an interval of whole units 2^exponent.
bool Decide(const Natural& v, std::uint64_t error, int exponent, double& out)
{
    const Natural e(error);
    if (Compare(v, e) <= 0)
        return false;
    out = RoundToDouble(v - e, exponent);
    return out == RoundToDouble(v + e, exponent);
}

// atan(1/n) * 2^bits by its alternating series, with the bound of its error
// in units added to `error`: every term floor(2^bits / (n^(2j+1) (2j+1)))
// is exact to below 1, and the first term that comes out 0 bounds the tail.
Natural ArcTangentOfInverse(std::uint32_t n, int bits, std::uint64_t& error)
{
    Natural power = Natural::PowerOfTwo(bits).Over(n), plus, minus;
    for (std::uint32_t j = 0; !power.IsZero(); ++j) {
        const Natural term = power.Over(2 * j + 1);
        (j % 2 ? minus : plus) = (j % 2 ? minus : plus) + term;
        power = power.Over(n * n);
        ++error;
    }
    ++error;
    return plus - minus;
}

// pi * 2^bits, truncated, and the bound of its error in units.
Natural ComputePi(int bits, std::uint64_t& error)
{
    // Machin: pi = 16 atan(1/5) - 4 atan(1/239), at 32 more bits than asked.
    std::uint64_t e5 = 0, e239 = 0;
    const Natural a5 = ArcTangentOfInverse(5, bits + 32, e5);
    const Natural a239 = ArcTangentOfInverse(239, bits + 32, e239);
    const Natural pi = a5.Times(16) - a239.Times(4);
    error = ((16 * e5 + 4 * e239) >> 32) + 2;
    return pi >> 32;
}

constexpr int kCachedPiBits = 2048;

Natural Pi(int bits, std::uint64_t& error)
{
    static std::once_flag once;
    static Natural cached;
    static std::uint64_t cachedError = 0;
    if (bits > kCachedPiBits - 64)
        return ComputePi(bits, error);
    std::call_once(once, [] { cached = ComputePi(kCachedPiBits, cachedError); });
    const int shift = kCachedPiBits - bits;
    error = (shift < 64 ? cachedError >> shift : 0) + 1;
    return cached >> (kCachedPiBits - bits);
}

struct Decomposed {
    std::uint64_t mantissa;
    int exponent;  // |x| = mantissa * 2^exponent, mantissa in [2^52, 2^53)
};

Decomposed Decompose(double x)
{
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x) & ~(1ull << 63);
    const int biased = int(bits >> 52);
    std::uint64_t m = bits & ((1ull << 52) - 1);
    int e = biased - 1075;
    if (biased == 0)
        e = -1074;
    else
        m |= 1ull << 52;
    while (m < (1ull << 52)) {
        m <<= 1;
        --e;
    }
    return {m, e};
}

constexpr int kFirstPrecision = 128;
constexpr int kLastPrecision = 1 << 14;

// sin or cos of a finite nonzero x.
double SlowSinOrCos(double x, bool cosine)
{
    const bool negative = x < 0;
    const Decomposed d = Decompose(x);
    const int top = d.exponent + 52;  // 2^top <= |x| < 2^(top + 1)
    double out = 0;
    for (int p = kFirstPrecision;; p *= 2) {
        // x = k pi/2 + r. k < 2^(top + 1), so with q >= p + top + 65 bits
        // the error of pi/2 times k stays below 2^-(p + 60).
        const int q = std::max(p + std::max(0, top + 1) + 64, -d.exponent);
        std::uint64_t piError = 0;
        const Natural halfPi = Pi(q - 1, piError);  // pi/2 at q bits
        Natural k, reduced;
        Natural::Divide(Natural(d.mantissa) << (d.exponent + q), halfPi, k, reduced);
        const Natural r = reduced >> (q - p);
        // r: the truncation and k times pi's error, each below one unit.
        const std::uint64_t rError = 2;

        // The Taylor series of sin r and cos r, r in [0, pi/2]. Every term
        // r^n/n! comes from the one before by a product and a division,
        // each truncating below one unit, while the inherited error shrinks
        // by r/n <= 0.79: each term stays within 7.2 units, the first term
        // that comes out 0 leaves a tail below 40, and r's error moves sin
        // and cos by at most rError.
        Natural sinPlus = r, sinMinus, cosPlus = Natural::PowerOfTwo(p), cosMinus;
        Natural term = r;
        std::uint64_t terms = 1;
        for (std::uint32_t n = 2; !term.IsZero(); ++n, ++terms) {
            term = MultiplyFixed(term, r, p).Over(n);
            Natural& sum = n % 2 ? (n % 4 == 1 ? sinPlus : sinMinus) : (n % 4 == 0 ? cosPlus : cosMinus);
            sum = sum + term;
        }
        const std::uint64_t error = 8 * terms + 40 + rError;
        // Which of +-sin r, +-cos r the quadrant k mod 4 gives.
        const int quadrant = int(k.Low64() & 3) + (cosine ? 1 : 0);
        const bool useCos = quadrant % 2 == 1;
        const bool flip = (quadrant & 2) != 0;
        const Natural& plus = useCos ? cosPlus : sinPlus;
        const Natural& minus = useCos ? cosMinus : sinMinus;
        // Partial sums of the positive terms can fall just short of the
        // negative ones by the truncations when the value is near 0.
        const bool below = Compare(plus, minus) < 0;
        const Natural magnitude = below ? minus - plus : plus - minus;
        if (Decide(magnitude, error, -p, out) || p >= kLastPrecision)
            return (negative && !cosine) != (flip != below) ? -out : out;
    }
}

}  // namespace

namespace detail {

double SlowSin(double x)
{
    if (x != x || x - x != 0)
        return x - x;
    if (x == 0)
        return x;
    return SlowSinOrCos(x, false);
}

double SlowCos(double x)
{
    if (x != x || x - x != 0)
        return x - x;
    if (x == 0)
        return 1.0;
    return SlowSinOrCos(x, true);
}

// atan2 of finite nonzero y and x. With a = min(|x|, |y|) = ma 2^ea and
// b = max = mb 2^eb, t = a / b = (ma / mb) 2^-s with s >= 0, and Euler's
// series atan t = t (1 - w) G(w), w = t^2 / (1 + t^2) <= 1/2,
// G(w) = sum_n c_n w^n, c_0 = 1, c_n = c_(n-1) 2n / (2n + 1), whose terms at
// least halve. t is held as ma / mb to p bits whatever its size, so a tiny t
// keeps its relative precision.
double SlowAtan2(double y, double x)
{
    const bool swapped = (y < 0 ? -y : y) > (x < 0 ? -x : x);
    const Decomposed a = Decompose(swapped ? x : y), b = Decompose(swapped ? y : x);
    const int s = b.exponent - a.exponent;
    const Natural ma(a.mantissa), mb(b.mantissa);
    double out = 0;
    for (int p = kFirstPrecision;; p *= 2) {
        Natural ratio, w, rest;
        Natural::Divide(ma << p, mb, ratio, rest);  // within 1 unit
        if (2 * s < p + 4) {
            // w = ma^2 / (ma^2 + mb^2 2^(2s)) within 1 unit; below that it
            // is less than 4 * 2^(-2s) <= 2^-p, which 0 is within 1 unit of.
            const Natural ma2 = ma * ma;
            Natural::Divide(ma2 << p, ma2 + ((mb * mb) << (2 * s)), w, rest);
        }
        // G: each term is within 3 units (inheriting at most half of the
        // previous error plus two truncations), w's unit moves G by at most
        // 4 (G'(w) <= sum n 2^(1-n)), and the tail after the first 0 term is
        // below 10.
        const Natural one = Natural::PowerOfTwo(p);
        Natural g = one, term = one;
        std::uint64_t terms = 1;
        for (std::uint32_t n = 1; !term.IsZero(); ++n, ++terms) {
            term = MultiplyFixed(term.Times(2 * n), w, p).Over(2 * n + 1);
            g = g + term;
        }
        const std::uint64_t gError = 3 * terms + 15;
        // ratio < 2, G < 1.58, 1 - w in [1/2, 1]: the two products add at
        // most 2 gError + 7 units.
        const Natural angle = MultiplyFixed(MultiplyFixed(ratio, g, p), one - w, p);
        const std::uint64_t angleError = 2 * gError + 7;
        bool decided;
        if (!swapped && x > 0) {
            decided = Decide(angle, angleError, -p - s, out);
        } else {
            std::uint64_t piError = 0;
            const Natural pi = Pi(p, piError);
            const Natural halfPi = pi >> 1;
            const Natural small = angle >> s;
            const Natural value = !swapped ? pi - small : (x > 0 ? halfPi - small : halfPi + small);
            decided = Decide(value, angleError + piError + 2, -p, out);
        }
        if (decided || p >= kLastPrecision)
            return y < 0 ? -out : out;
    }
}

}  // namespace detail

double ExtendedProduct(std::uint32_t n, double d)
{
    const bool negative = std::bit_cast<std::uint64_t>(d) >> 63;
    if (n == 0 || d == 0)
        return negative ? -0.0 : 0.0;
    const Decomposed m = Decompose(d);
    // The exact product, at most 85 bits, as high and low 64-bit words.
    const std::uint64_t low32 = std::uint64_t(n) * (m.mantissa & 0xFFFFFFFFu);
    const std::uint64_t high32 = std::uint64_t(n) * (m.mantissa >> 32);
    std::uint64_t low = low32 + (high32 << 32);
    std::uint64_t high = (high32 >> 32) + (low < low32 ? 1 : 0);
    // Shifted left until bit 127 is the leading one, then rounded to the top
    // 64 bits and those to 53, each to nearest with ties to even.
    const int length = high ? 64 + std::bit_width(high) : std::bit_width(low);
    const int shift = 128 - length;
    if (shift >= 64) {
        high = low << (shift - 64);
        low = 0;
    } else {
        high = (high << shift) | (low >> (64 - shift));
        low <<= shift;
    }
    int exponent = m.exponent + length - 53;
    std::uint64_t top = high + ((low >> 63) & ((low << 1 != 0) | (high & 1)));
    if (top == 0) {  // rounded up to 2^64
        top = 1ull << 63;
        ++exponent;
    }
    low = (top >> 11) + ((top >> 10) & ((top & 0x3FF) != 0 || (top >> 11) & 1));
    // At most 2^53 now, in `low`: exact as a double, then scaled by a power of two.
    const double v = double(low) * PowerOfTwo(exponent);
    return negative ? -v : v;
}

}  // namespace zirvane::maths
