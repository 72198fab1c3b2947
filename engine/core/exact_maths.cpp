// engine/core/exact_maths.cpp — correctly rounded sine, cosine and arc
// tangent: a fast double-double evaluation with a proven error bound, a
// rounding test that decides whether that bound still allows only one double,
// and the exact multi-precision path (exact_maths_slow.cpp) when it does not.
//
// Why it is built this way. A pixel that truncates sin(x) * 63 + 127 changes
// when the last bit of the sine changes, and C libraries differ in that last
// bit. The one result every platform can meet is the correctly rounded one,
// and correct rounding needs more than double precision inside: the exact
// value can lie arbitrarily close to the midpoint of two doubles. So each
// function first works out hi + lo with |hi + lo - f(x)| <= eps * |hi| + abs,
// with eps and abs proven below, and returns RN(hi + lo) only when both ends
// of that interval round to the same double (Ziv's test); otherwise, about
// once in 2^12 calls, the exact path evaluates f to 128, 256, ... bits until
// the rounding is decided, which always ends because sin, cos and atan of a
// nonzero rational are transcendental and never a midpoint.
//
// Only +, -, *, / are used, each rounded to nearest by IEEE on every
// platform. The build never contracts a * b + c into a fused multiply-add
// (-ffp-contract=off) and refuses x87 maths and fast-math, so these steps
// round the same everywhere. Exact products come from Dekker's TwoProduct
// with Veltkamp's split, which needs no fused multiply-add.
//
// Sine and cosine, |x| <= 2^20 (the fast path; beyond it the exact path).
// 1. Reduction: k = nearest integer to RN(x * RN(2/pi)), |k| <= 667544 <
//    2^19.35, and r = x - k pi/2 with pi/2 = C1 + C2 + C3 + C4 + d, C1..C3 of
//    33 significant bits, C4 of 53, |d| < 2^-160. k * C1, k * C2, k * C3 are
//    exact (20 + 33 bits). x - k C1 is exact: for k != 0, |x| > 1/2, so x and
//    k C1 are multiples of 2^-53 and their difference, below 1, fits. The two
//    TwoSums that take k C2 and k C3 off are exact; what is left is the
//    rounding of e1 + e2 (each at most 2^-54, so <= 2^-107), of k C4
//    (<= 2^-137), of the subtraction (<= 2^-106) and k d (<= 2^-140). So
//    |rh + rl - r| <= 2^-105.4 absolutely, and r is exact for k = 0. The
//    reduced |r| <= pi/4 + 2^-32. Below |k| = 2^12 a two-part reduction
//    does (see Reduce), within 2^-82; next to a multiple of pi/2, where that
//    absolute error is too much of a tiny r, NearMultipleOfHalfPi takes over.
// 2. r = c + t with c = i/256 the nearest multiple of 1/256 to |rh|, so
//    |t| <= 2^-9. rh - c is exact (Sterbenz: rh lies in [c/2, 2c]), and
//    (th, tl) = FastTwoSum(rh - c, rl) has |tl| <= 2^-53 |th|. The table
//    holds S = sin c and C = cos c as a 26-bit hi and a double lo, within
//    2^-79 relatively; Sh * thh and Ch * thh, with thh the 26-bit Veltkamp
//    half of th and |thl| <= 2^-26 |th|, are exact.
// 3. sin t = t + t ps, cos t = 1 + pc, ps and pc Taylor polynomials in
//    z = th^2 to t^7 and t^6: truncation <= 2^-90 |t| and 2^-87. z is
//    within 3 * 2^-53 of t^2 relatively (its rounding and the tl it leaves
//    out); the Horner steps add three roundings of 2^-53 and the
//    coefficients theirs, so ps and pc are within 2^-50.6 relatively of the
//    series; |ps| <= 2^-20.6 and |pc| <= 2^-19: absolute errors
//    <= 2^-71.2 |t| and <= 2^-69.6.
// 4. sin r = S + C t + (S pc + C t ps), cos r = C - S t + (C pc - S t ps):
//    S + Ch thh by FastTwoSum (|C t| <= |t| <= c/2 < |S| for i >= 1, and
//    S = 0 for i = 0); the rest, at most 2^-18.9 of M = |S| + |t|, in
//    doubles: each of its five roundings is within 2^-72 M, and the terms
//    of 2^-26 M (Sl, Ch thl, Cl th) are rounded within 2^-79 M. So
//    |error| <= 2^-68.6 |S| + 2^-69.6 |t|. For i >= 1, r >= c/2 gives
//    |S| <= 2 sin r and |t| <= 1.12 sin r; for i = 0, S = 0 and
//    sin r >= 0.99 |t|; cos r >= 0.7 and |S t| <= 2^-9. So |error| <=
//    2^-67.2 |sin r| and 2^-68.1 |cos r|, plus the absolute error of step 1.
//    kSinCosRelativeError = 2^-66 with that absolute error leaves a margin.
//
// Arc tangent, atan2(y, x) with a = min(|x|, |y|), b = max(|x|, |y|),
// 2^-500 <= b <= 2^500 and a >= 2^-30 b (the fast path; otherwise the
// exact path).
// 1. t = a / b in [2^-30, 1] as th + tl: th = RN(a / b); a - th b is exact
//    (the remainder of a rounded division is a double, got from TwoProduct),
//    so tl = RN((a - th b) / b) leaves <= 2^-106 t.
// 2. c = i/64 nearest to th, u = (t - c) / (1 + t c), |u| <= 2^-7, as a
//    double-double by one correction step of the quotient: relative error
//    <= 2^-102, and atan t = atan c + atan u (the table's to 2^-106).
// 3. atan u = u + u q, q the series in z = uh^2 to u^9: truncation
//    <= 2^-73 |u|; z within 3 * 2^-53 of u^2, and with the Horner roundings
//    q within 2^-50.5 relatively, |q| <= 2^-15.58: u q is within 2^-66.1 |u|.
//    For i >= 1, atan t >= atan(1/128) >= |u|; for i = 0 it is about u.
//    The four roundings that add the terms, each within 2^-75.6 with
//    atan t >= 2^-7, add 2^-66.6 relatively: <= 2^-65.3 in all.
// 4. pi/2 - and pi - the result, for |y| > |x| and x < 0, in double-double
//    with pi to 2^-107: the result is then >= pi/4 >= the angle taken off,
//    so the relative error does not grow. kAtan2RelativeError = 2^-64.
//
// zirvane-maths-check measures the largest error of each fast path on a
// million arguments against MPFR, beside these bounds.
//
// The rounding test. With (hi, lo) renormalised by FastTwoSum, so |lo| <=
// ulp(hi) / 2, and a bound e >= eps |hi| + abs, the exact value lies in
// [hi + lo - e, hi + lo + e]. RN is monotonic, so if RN(hi + RN(lo - e')) and
// RN(hi + RN(lo + e')) agree for an e' that also covers the rounding of
// lo +- e' (<= 2^-105 |hi|) and of e' itself, that double is RN(f(x)).
#include "engine/core/exact_maths.h"

#include <bit>
#include <cfloat>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/core/lanes.h"
#include "engine/core/vector_clones.h"

// The build refuses these settings; a build that goes around it stops here.
#if defined(__FAST_MATH__)
#error "fast-math changes floating-point results: build without it"
#endif
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD != 0
#error "intermediate results wider than their type round twice: use SSE2 maths (-msse2 -mfpmath=sse)"
#endif

namespace zirvane::maths {
namespace {

// s + e = a + b exactly, when |a| >= |b| or a = 0. These steps serve both
// doubles and vectors of doubles, lane by lane the same roundings.
template <class T>
inline void FastTwoSum(const T& a, const T& b, T& s, T& e)
{
    s = a + b;
    e = b - (s - a);
}

// s + e = a + b exactly, for any a and b.
template <class T>
inline void TwoSum(const T& a, const T& b, T& s, T& e)
{
    s = a + b;
    const T bb = s - a;
    e = (a - (s - bb)) + (b - bb);
}

// hi + lo = a with hi of 26 significant bits (Veltkamp), for |a| < 2^995.
template <class T>
inline void Split(const T& a, T& hi, T& lo)
{
    const T c = 134217729.0 * a;  // 2^27 + 1
    hi = c - (c - a);
    lo = a - hi;
}

// p + e = a * b exactly (Dekker), when nothing overflows or underflows.
inline void TwoProduct(double a, double b, double& p, double& e)
{
    p = a * b;
    double ah, al, bh, bl;
    Split(a, ah, al);
    Split(b, bh, bl);
    e = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
}

inline std::uint64_t Bits(double x) { return std::bit_cast<std::uint64_t>(x); }
inline double FromBits(std::uint64_t b) { return std::bit_cast<double>(b); }
inline double Abs(double x) { return FromBits(Bits(x) & ~(1ull << 63)); }
// x with its sign bit flipped where `sign` has it set. Selections in whole
// bits rather than branches keep a loop of them in vector lanes.
inline double FlipSign(double x, std::uint64_t sign) { return FromBits(Bits(x) ^ sign); }
// a where mask is all ones, b where it is 0.
inline double Select(std::uint64_t mask, double a, double b) { return FromBits((Bits(a) & mask) | (Bits(b) & ~mask)); }

// Ziv's test on hi + lo with error at most eps |hi| + abs: true with the
// correctly rounded value in `out`, or false when the interval holds a
// rounding boundary.
inline void RoundingEnds(double hi, double lo, double eps, double abs, double& down, double& up)
{
    double h, l;
    FastTwoSum(hi, lo, h, l);
    // The margin covers the roundings of e and of l +- e.
    const double e = Abs(h) * (eps * (1 + 0x1p-20) + 0x1p-100) + abs * (1 + 0x1p-20);
    up = h + (l + e);
    down = h + (l - e);
}

inline bool Decided(double hi, double lo, double eps, double abs, double& out)
{
    double down;
    RoundingEnds(hi, lo, eps, abs, down, out);
    return out == down;
}

constexpr double kRoundToInteger = 0x1.8p52;  // x + this - this is x rounded to an integer, |x| < 2^51
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
constexpr double kShortPiOver2C1 = 0x1.921fb54443p+0;
constexpr double kShortPiOver2C2 = -0x1.73dcb3b399d74p-43;
constexpr double kPiOver2C1 = 0x1.921fb544p+0;
constexpr double kPiOver2C2 = 0x1.0b4611a6p-34;
constexpr double kPiOver2C3 = 0x1.3198a2ep-69;
constexpr double kPiOver2C4 = 0x1.b839a252049c1p-104;
constexpr double kPiOver2Hi = 0x1.921fb54442d18p+0, kPiOver2Lo = 0x1.1a62633145c07p-54;
constexpr double kPiHi = 0x1.921fb54442d18p+1, kPiLo = 0x1.1a62633145c07p-53;
constexpr double kPiOver4 = 0x1.921fb54442d18p-1, kThreePiOver4 = 0x1.2d97c7f3321d2p+1;
constexpr double kSinCosAbsoluteError = 0x1p-105;

#include "engine/core/exact_maths_tables.inc"

// x = k pi/2 + (hi + lo), |hi + lo - (x - k pi/2)| <= absError.
struct Reduced {
    double hi, lo, absError;
    std::uint64_t k;
};

// For |x| <= 2^20. Below |k| = 2^12 two parts of pi/2 do, one of 41 bits
// (k C1 and x - k C1 exact as in the four-part case) and one of 53 whose
// product with k rounds by at most 2^-83.5; pi/2 - C1 - C2 < 2^-96 adds
// 2^-84, so the error is below 2^-82.
inline Reduced Reduce(double x)
{
    const double kd = (x * kTwoOverPi + kRoundToInteger) - kRoundToInteger;
    Reduced r;
    r.k = std::uint64_t(std::int64_t(kd));
    if (kd == 0) {
        r.hi = x, r.lo = 0, r.absError = 0;
    } else if (Abs(kd) < 4096) {
        TwoSum(x - kd * kShortPiOver2C1, -(kd * kShortPiOver2C2), r.hi, r.lo);
        r.absError = 0x1p-82;
    } else {
        double s1, e1, s2, e2;
        TwoSum(x - kd * kPiOver2C1, -(kd * kPiOver2C2), s1, e1);
        TwoSum(s1, -(kd * kPiOver2C3), s2, e2);
        TwoSum(s2, (e1 + e2) - kd * kPiOver2C4, r.hi, r.lo);
        r.absError = kSinCosAbsoluteError;
    }
    return r;
}

// The reduced argument |r| split at the nearest table point c = i/256 into
// c + th + tl, with the Taylor corrections of sin t and cos t.
struct Near {
    const double* entry;  // sin c and cos c, each as a 26-bit hi and a lo
    double th, thh, tlow, ps, pc;
};

inline Near Around(double rh, double rl)
{
    Near n;
    const double id = (rh * 256 + kRoundToInteger) - kRoundToInteger;
    n.entry = kSinCosTable[int(id)];
    double tl, thl;
    FastTwoSum(rh - id * 0x1p-8, rl, n.th, tl);
    Split(n.th, n.thh, thl);
    n.tlow = thl + tl;
    const double z = n.th * n.th;
    n.ps = z * (-0x1.5555555555555p-3 + z * (0x1.1111111111111p-7 + z * -0x1.a01a01a01a01ap-13));
    n.pc = z * (-0.5 + z * (0x1.5555555555555p-5 + z * -0x1.6c16c16c16c17p-10));
    return n;
}

// A cos t + B sin t: (A, B) = (sin c, cos c) gives sin r, (cos c, -sin c)
// gives cos r. Bh has 26 significant bits, like thh: Bh thh is exact.
inline void Combine(const Near& n, double Ah, double Al, double Bh, double Bl, double& hi, double& lo)
{
    const double Ad = Ah + Al, Bd = Bh + Bl;
    double e;
    FastTwoSum(Ah, Bh * n.thh, hi, e);
    lo = e + ((Al + (Bh * n.tlow + Bl * n.th)) + (Ad * n.pc + (Bd * n.th) * n.ps));
}

inline void SinOfReduced(const Near& n, double& hi, double& lo)
{
    Combine(n, n.entry[0], n.entry[1], n.entry[2], n.entry[3], hi, lo);
}

inline void CosOfReduced(const Near& n, double& hi, double& lo)
{
    Combine(n, n.entry[2], n.entry[3], -n.entry[0], -n.entry[1], hi, lo);
}

// sin x (or cos x) for 2^-26 <= |x| <= 2^20 as hi + lo within the bound.
// x = k pi/2 + r: odd k swaps sine and cosine, k mod 4 gives the sign, and
// sin(-r) = -sin r.
inline void SinOrCos(double x, bool cosine, double& hi, double& lo, double& absError)
{
    const Reduced r = Reduce(x);
    const std::uint64_t rSign = Bits(r.hi) & (1ull << 63);
    const Near n = Around(FlipSign(r.hi, rSign), FlipSign(r.lo, rSign));
    const std::uint64_t k = r.k + (cosine ? 1 : 0);
    if (k & 1) {
        CosOfReduced(n, hi, lo);
    } else {
        SinOfReduced(n, hi, lo);
        hi = FlipSign(hi, rSign);
        lo = FlipSign(lo, rSign);
    }
    hi = FlipSign(hi, (k & 2) << 62);
    lo = FlipSign(lo, (k & 2) << 62);
    absError = r.absError;
}

// Next to a multiple of pi/2 the result is about r itself or 1 - r^2/2,
// and the 2^-82 or 2^-105 that the reductions above leave is too much of a
// tiny r. This one, for |r| < 2^-18 and |x| <= 2^20, takes pi/2 in seven
// chunks of 24 bits, so that k times each is exact: x - k D1 and then - k D2
// are exact (multiples of 2^-53 below 2^-5), the next three come off by
// TwoSum, and the rest, each term below 2^-53 of the running value or
// below 2^-110, adds at most 2^-106 |r| + 2^-155 with pi/2's remainder.
// Then sin r = r - r^3/6 + r^5/120 and cos r = 1 - r^2/2 + r^4/24 leave
// below 2^-89 relatively: kMediumRelativeError = 2^-86, 2^-150 absolutely.
constexpr double kMediumRelativeError = 0x1p-86, kMediumAbsoluteError = 0x1p-150;
constexpr double kPiOver2Chunks[7] = {0x1.921fb6p+0,   -0x1.777a5cp-25, -0x1.ee59dap-50, 0x1.98a2ep-77,
                                      0x1.b839a2p-104, 0x1.48127p-130,  0x1.114cfap-156};

bool NearMultipleOfHalfPi(double x, bool cosine, double& out)
{
    if (!(Abs(x) <= 0x1p20))
        return false;
    const double kd = (x * kTwoOverPi + kRoundToInteger) - kRoundToInteger;
    const double a = (x - kd * kPiOver2Chunks[0]) - kd * kPiOver2Chunks[1];
    double b1, e1, b2, e2, r, e3;
    TwoSum(a, -(kd * kPiOver2Chunks[2]), b1, e1);
    TwoSum(b1, -(kd * kPiOver2Chunks[3]), b2, e2);
    TwoSum(b2, -(kd * kPiOver2Chunks[4]), r, e3);
    const double low = ((e1 + e2) + e3) - kd * kPiOver2Chunks[5] - kd * kPiOver2Chunks[6];
    if (!(Abs(r) < 0x1p-18))
        return false;
    const double z = r * r;
    const std::uint64_t k = std::uint64_t(std::int64_t(kd)) + (cosine ? 1 : 0);
    double hi, lo;
    if (k & 1) {
        hi = 1.0;
        lo = (z * z * 0x1.5555555555555p-5 - r * low) - z * 0.5;
    } else {
        hi = r;
        lo = low + r * (z * (-0x1.5555555555555p-3 + z * 0x1.1111111111111p-7));
    }
    return Decided(FlipSign(hi, (k & 2) << 62), FlipSign(lo, (k & 2) << 62), kMediumRelativeError,
                   kMediumAbsoluteError, out);
}

}  // namespace

namespace detail {

bool FastSinCos(double x, double& sinHi, double& sinLo, double& cosHi, double& cosLo)
{
    if (!(Abs(x) <= 0x1p20))
        return false;
    double absError;
    SinOrCos(x, false, sinHi, sinLo, absError);
    SinOrCos(x, true, cosHi, cosLo, absError);
    return true;
}

bool FastAtan2(double y, double x, double& hi, double& lo)
{
    const double ay = Abs(y), ax = Abs(x);
    const bool swapped = ay > ax;
    const double a = swapped ? ax : ay, b = swapped ? ay : ax;
    if (!(b >= 0x1p-500 && b <= 0x1p500 && a >= b * 0x1p-30))
        return false;
    const double th = a / b;
    double ph, pl;
    TwoProduct(th, b, ph, pl);
    const double tl = ((a - ph) - pl) / b;

    const double id = (th * 64 + kRoundToInteger) - kRoundToInteger;
    const double c = id * 0x1p-6;
    const double nh = th - c;
    double mh, ml, dh, dl;
    TwoProduct(c, th, mh, ml);
    FastTwoSum(1.0, mh, dh, dl);
    dl = dl + (ml + c * tl);
    const double uh = nh / dh;
    double qh, ql;
    TwoProduct(uh, dh, qh, ql);
    const double ul = ((((nh - qh) - ql) + tl) - uh * dl) / dh;
    const double z = uh * uh;
    const double q = z * (-0x1.5555555555555p-2 +
                          z * (0x1.999999999999ap-3 + z * (-0x1.2492492492492p-3 + z * 0x1.c71c71c71c71cp-4)));

    const double* entry = kAtanTable[int(id)];
    double e;
    FastTwoSum(entry[0], uh, hi, e);
    lo = e + (entry[1] + (ul + uh * q));
    if (swapped) {
        FastTwoSum(kPiOver2Hi, -hi, hi, e);
        lo = e + (kPiOver2Lo - lo);
    }
    if (x < 0) {
        FastTwoSum(kPiHi, -hi, hi, e);
        lo = e + (kPiLo - lo);
    }
    if (y < 0) {
        hi = -hi;
        lo = -lo;
    }
    return true;
}

}  // namespace detail

double Sin(double x)
{
    // Below 2^-26, x^3/6 is less than half the gap to x's neighbour toward 0.
    if (Abs(x) < 0x1p-26)
        return x;
    double hi, lo, absError, out;
    if (Abs(x) <= 0x1p20) {
        SinOrCos(x, false, hi, lo, absError);
        if (Decided(hi, lo, detail::kSinCosRelativeError, absError, out) || NearMultipleOfHalfPi(x, false, out))
            return out;
    }
    return detail::SlowSin(x);
}

double Cos(double x)
{
    // Below 2^-27, 1 - cos x < 2^-55, under half the gap below 1.
    if (Abs(x) < 0x1p-27)
        return 1.0;
    double hi, lo, absError, out;
    if (Abs(x) <= 0x1p20) {
        SinOrCos(x, true, hi, lo, absError);
        if (Decided(hi, lo, detail::kSinCosRelativeError, absError, out) || NearMultipleOfHalfPi(x, true, out))
            return out;
    }
    return detail::SlowCos(x);
}

void SinCos(double x, double& sine, double& cosine)
{
    if (!(Abs(x) >= 0x1p-26 && Abs(x) <= 0x1p20)) {
        sine = Sin(x);
        cosine = Cos(x);
        return;
    }
    // One reduction and one table point for both.
    const Reduced r = Reduce(x);
    const std::uint64_t rSign = Bits(r.hi) & (1ull << 63);
    const Near n = Around(FlipSign(r.hi, rSign), FlipSign(r.lo, rSign));
    double sh, sl, ch, cl;
    SinOfReduced(n, sh, sl);
    CosOfReduced(n, ch, cl);
    sh = FlipSign(sh, rSign);
    sl = FlipSign(sl, rSign);
    const std::uint64_t odd = 0 - (r.k & 1);
    const std::uint64_t sinSign = (r.k & 2) << 62, cosSign = ((r.k + 1) & 2) << 62;
    if (!Decided(FlipSign(Select(odd, ch, sh), sinSign), FlipSign(Select(odd, cl, sl), sinSign),
                 detail::kSinCosRelativeError, r.absError, sine) &&
        !NearMultipleOfHalfPi(x, false, sine))
        sine = detail::SlowSin(x);
    if (!Decided(FlipSign(Select(odd, sh, ch), cosSign), FlipSign(Select(odd, sl, cl), cosSign),
                 detail::kSinCosRelativeError, r.absError, cosine) &&
        !NearMultipleOfHalfPi(x, true, cosine))
        cosine = detail::SlowCos(x);
}

namespace {

// Many arguments at a time, four in vector lanes: the fast path of |x| below
// 6000 (the two-part reduction) and the rounding test, lane by lane the same
// operations as above; the arguments outside it or left undecided go the
// scalar way. Where the lanes are no vector types (see lanes.h), and in the
// plain build, all go that way.
#if ZIRVANE_GNU_EXTENSIONS && !defined(ZIRVANE_PLAIN_VECTORS)
#define ZIRVANE_MATHS_LANES 1
// Vectors are passed by reference and reinterpreted by casts, never passed
// or returned by value: the wider clone then calls nothing whose
// argument-passing differs from its own.
using Lanes = zirvane::Lanes<double, 4>;
using LaneWords = zirvane::Lanes<std::uint64_t, 4>;

// Ziv's test, lane by lane as Decided above: `decided` keeps its all-ones
// lanes where the test decides.
inline void DecideLanes(const Lanes& hi, const Lanes& lo, const Lanes& absError, Lanes& out, LaneWords& decided)
{
    Lanes h, l;
    FastTwoSum(hi, lo, h, l);
    const Lanes magnitude = (Lanes)((LaneWords)h & ~(1ull << 63));
    const Lanes e = magnitude * (detail::kSinCosRelativeError * (1 + 0x1p-20) + 0x1p-100) + absError * (1 + 0x1p-20);
    out = h + (l + e);
    decided &= (LaneWords)(out == h + (l - e));
}

ZIRVANE_VECTOR_CLONES void SinCosLanes(const double* xs, int n, double* sine, double* cosine, bool* again)
{
    constexpr int kLanes = 4;
    int i = 0;
    for (; i + kLanes <= n; i += kLanes) {
        Lanes x;
        std::memcpy(&x, xs + i, sizeof x);
        const Lanes ax = (Lanes)((LaneWords)x & ~(1ull << 63));
        const LaneWords inRange = LaneWords((ax >= 0x1p-26) & (ax <= 6000.0));
        x = (Lanes)((LaneWords)x & inRange);
        const Lanes kr = x * kTwoOverPi + kRoundToInteger;
        const Lanes kd = kr - kRoundToInteger;
        // R + k has the unit in its last place, so its low bits are k (two's complement).
        const LaneWords k = (LaneWords)kr;
        Lanes rh, rl;
        TwoSum(x - kd * kShortPiOver2C1, -(kd * kShortPiOver2C2), rh, rl);
        const Lanes absError = (Lanes)((LaneWords)(Lanes{} + 0x1p-82) & (LaneWords)(kd != 0));
        const LaneWords rSign = (LaneWords)rh & (1ull << 63);
        rh = (Lanes)((LaneWords)rh ^ rSign);
        rl = (Lanes)((LaneWords)rl ^ rSign);
        const Lanes ir = rh * 256 + kRoundToInteger;
        const Lanes id = ir - kRoundToInteger;
        const LaneWords index = (LaneWords)ir & 0xFF;
        Lanes Sh, Sl, Ch, Cl;
        for (int lane = 0; lane < kLanes; ++lane) {
            const double* entry = kSinCosTable[index[lane]];
            Sh[lane] = entry[0], Sl[lane] = entry[1], Ch[lane] = entry[2], Cl[lane] = entry[3];
        }
        Lanes th, tl, thh, thl;
        FastTwoSum(rh - id * 0x1p-8, rl, th, tl);
        Split(th, thh, thl);
        const Lanes tlow = thl + tl;
        const Lanes z = th * th;
        const Lanes ps = z * (-0x1.5555555555555p-3 + z * (0x1.1111111111111p-7 + z * -0x1.a01a01a01a01ap-13));
        const Lanes pc = z * (-0.5 + z * (0x1.5555555555555p-5 + z * -0x1.6c16c16c16c17p-10));
        const Lanes Sd = Sh + Sl, Cd = Ch + Cl;
        Lanes sh, sl, ch, cl, e;
        FastTwoSum(Sh, Ch * thh, sh, e);
        sl = e + ((Sl + (Ch * tlow + Cl * th)) + (Sd * pc + (Cd * th) * ps));
        FastTwoSum(Ch, -Sh * thh, ch, e);
        cl = e + ((Cl - (Sh * tlow + Sl * th)) + (Cd * pc - (Sd * th) * ps));
        sh = (Lanes)((LaneWords)sh ^ rSign);
        sl = (Lanes)((LaneWords)sl ^ rSign);
        const LaneWords odd = 0 - (k & 1);
        const LaneWords sinSign = (k & 2) << 62, cosSign = ((k + 1) & 2) << 62;
        // The quadrant's choice between sine and cosine, and its signs, in whole bits.
        const LaneWords sinOfR[2] = {(LaneWords)sh, (LaneWords)sl}, cosOfR[2] = {(LaneWords)ch, (LaneWords)cl};
        LaneWords decided = inRange;
        Lanes out;
        if (sine) {
            const Lanes hi = (Lanes)(((cosOfR[0] & odd) | (sinOfR[0] & ~odd)) ^ sinSign);
            const Lanes lo = (Lanes)(((cosOfR[1] & odd) | (sinOfR[1] & ~odd)) ^ sinSign);
            DecideLanes(hi, lo, absError, out, decided);
            std::memcpy(sine + i, &out, sizeof out);
        }
        if (cosine) {
            const Lanes hi = (Lanes)(((sinOfR[0] & odd) | (cosOfR[0] & ~odd)) ^ cosSign);
            const Lanes lo = (Lanes)(((sinOfR[1] & odd) | (cosOfR[1] & ~odd)) ^ cosSign);
            DecideLanes(hi, lo, absError, out, decided);
            std::memcpy(cosine + i, &out, sizeof out);
        }
        for (int lane = 0; lane < kLanes; ++lane)
            again[i + lane] = !decided[lane];
    }
    for (; i < n; ++i)
        again[i] = true;
}

// Two products at a time in lanes, Dekker's steps as TwoProduct above.
inline void TwoProductLanes(const Lanes& a, const Lanes& b, Lanes& p, Lanes& e)
{
    p = a * b;
    Lanes ah, al, bh, bl;
    Split(a, ah, al);
    Split(b, bh, bl);
    e = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
}

// detail::FastAtan2 and Ziv's test, four pairs at a time, lane by lane the
// same operations: the two ends of the rounding interval into down and up,
// and `fast` false where the fast path does not apply.
ZIRVANE_VECTOR_CLONES void Atan2BoundLanes(const double* ys, const double* xs, int n, double* down, double* up,
                                           bool* fast)
{
    constexpr int kLanes = 4;
    int i = 0;
    for (; i + kLanes <= n; i += kLanes) {
        Lanes y, x;
        std::memcpy(&y, ys + i, sizeof y);
        std::memcpy(&x, xs + i, sizeof x);
        const Lanes ay = (Lanes)((LaneWords)y & ~(1ull << 63));
        const Lanes ax = (Lanes)((LaneWords)x & ~(1ull << 63));
        const LaneWords swapped = (LaneWords)(ay > ax);
        Lanes a = (Lanes)((swapped & (LaneWords)ax) | (~swapped & (LaneWords)ay));
        Lanes b = (Lanes)((swapped & (LaneWords)ay) | (~swapped & (LaneWords)ax));
        const LaneWords inRange = (LaneWords)((b >= 0x1p-500) & (b <= 0x1p500) & (a >= b * 0x1p-30));
        // Lanes outside the fast path work on 1 / 1, so every table index is in range.
        const Lanes one = Lanes{} + 1.0;
        a = (Lanes)((inRange & (LaneWords)a) | (~inRange & (LaneWords)one));
        b = (Lanes)((inRange & (LaneWords)b) | (~inRange & (LaneWords)one));
        const Lanes th = a / b;
        Lanes ph, pl;
        TwoProductLanes(th, b, ph, pl);
        const Lanes tl = ((a - ph) - pl) / b;
        const Lanes ir = th * 64 + kRoundToInteger;
        const Lanes id = ir - kRoundToInteger;
        const LaneWords index = (LaneWords)ir & 0x7F;
        const Lanes c = id * 0x1p-6;
        const Lanes nh = th - c;
        Lanes mh, ml, dh, dl;
        TwoProductLanes(c, th, mh, ml);
        FastTwoSum(one, mh, dh, dl);
        dl = dl + (ml + c * tl);
        const Lanes uh = nh / dh;
        Lanes qh, ql;
        TwoProductLanes(uh, dh, qh, ql);
        const Lanes ul = ((((nh - qh) - ql) + tl) - uh * dl) / dh;
        const Lanes z = uh * uh;
        const Lanes q = z * (-0x1.5555555555555p-2 +
                             z * (0x1.999999999999ap-3 + z * (-0x1.2492492492492p-3 + z * 0x1.c71c71c71c71cp-4)));
        Lanes eh, el;
        for (int lane = 0; lane < kLanes; ++lane) {
            const double* entry = kAtanTable[index[lane]];
            eh[lane] = entry[0], el[lane] = entry[1];
        }
        Lanes hi, lo, e;
        FastTwoSum(eh, uh, hi, e);
        lo = e + (el + (ul + uh * q));
        Lanes sh, sl;
        FastTwoSum(Lanes{} + kPiOver2Hi, -hi, sh, e);
        sl = e + (kPiOver2Lo - lo);
        hi = (Lanes)((swapped & (LaneWords)sh) | (~swapped & (LaneWords)hi));
        lo = (Lanes)((swapped & (LaneWords)sl) | (~swapped & (LaneWords)lo));
        const LaneWords xNegative = (LaneWords)(x < 0);
        FastTwoSum(Lanes{} + kPiHi, -hi, sh, e);
        sl = e + (kPiLo - lo);
        hi = (Lanes)((xNegative & (LaneWords)sh) | (~xNegative & (LaneWords)hi));
        lo = (Lanes)((xNegative & (LaneWords)sl) | (~xNegative & (LaneWords)lo));
        const LaneWords ySign = (LaneWords)(y < 0) & (1ull << 63);
        hi = (Lanes)((LaneWords)hi ^ ySign);
        lo = (Lanes)((LaneWords)lo ^ ySign);
        // Ziv's test as Decided, with both ends kept.
        Lanes h, l;
        FastTwoSum(hi, lo, h, l);
        const Lanes magnitude = (Lanes)((LaneWords)h & ~(1ull << 63));
        const Lanes margin = magnitude * (detail::kAtan2RelativeError * (1 + 0x1p-20) + 0x1p-100);
        const Lanes upper = h + (l + margin), lower = h + (l - margin);
        std::memcpy(up + i, &upper, sizeof upper);
        std::memcpy(down + i, &lower, sizeof lower);
        for (int lane = 0; lane < kLanes; ++lane)
            fast[i + lane] = inRange[lane] != 0;
    }
    for (; i < n; ++i)
        fast[i] = false;
}
#endif

}  // namespace

void SinCosRow(const double* x, int n, double* sine, double* cosine)
{
    constexpr int kChunk = 64;
    bool again[kChunk];
    for (int first = 0; first < n; first += kChunk) {
        const int count = n - first < kChunk ? n - first : kChunk;
        double* s = sine ? sine + first : nullptr;
        double* c = cosine ? cosine + first : nullptr;
#if ZIRVANE_MATHS_LANES
        SinCosLanes(x + first, count, s, c, again);
#else
        for (int i = 0; i < count; ++i)
            again[i] = true;
#endif
        // An argument the lanes worked out but left undecided lies, all but
        // once in 2^12, next to a multiple of pi/2: that path first.
        for (int i = 0; i < count; ++i) {
            if (!again[i])
                continue;
            const double xi = x[first + i];
            if (s && !NearMultipleOfHalfPi(xi, false, s[i]))
                s[i] = Sin(xi);
            if (c && !NearMultipleOfHalfPi(xi, true, c[i]))
                c[i] = Cos(xi);
        }
    }
}

double Atan2(double y, double x)
{
    if (y != y || x != x)
        return x + y;
    const bool yNegative = std::bit_cast<std::uint64_t>(y) >> 63;
    const bool xNegative = std::bit_cast<std::uint64_t>(x) >> 63;
    auto sign = [&](double v) { return yNegative ? -v : v; };
    const double ay = Abs(y), ax = Abs(x);
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    if (ay == 0)
        return sign(xNegative ? kPiHi : 0.0);
    if (ax == 0)
        return sign(kPiOver2Hi);
    if (ay == kInfinity) {
        if (ax == kInfinity)
            return sign(xNegative ? kThreePiOver4 : kPiOver4);
        return sign(kPiOver2Hi);
    }
    if (ax == kInfinity)
        return sign(xNegative ? kPiHi : 0.0);
    double hi, lo, out;
    if (detail::FastAtan2(y, x, hi, lo) && Decided(hi, lo, detail::kAtan2RelativeError, 0, out))
        return out;
    return detail::SlowAtan2(y, x);
}

void Atan2Bounds(const double* y, const double* x, int n, double* down, double* up)
{
    constexpr int kChunk = 64;
    bool fast[kChunk];
    for (int first = 0; first < n; first += kChunk) {
        const int count = n - first < kChunk ? n - first : kChunk;
#if ZIRVANE_MATHS_LANES
        Atan2BoundLanes(y + first, x + first, count, down + first, up + first, fast);
#else
        for (int i = 0; i < count; ++i)
            fast[i] = false;
#endif
        for (int i = first; i < first + count; ++i) {
            if (fast[i - first])
                continue;
            // Zeros, infinities, NaN and the far pairs take Atan2's own ways.
            double hi, lo;
            if (detail::FastAtan2(y[i], x[i], hi, lo))
                RoundingEnds(hi, lo, detail::kAtan2RelativeError, 0, down[i], up[i]);
            else
                down[i] = up[i] = Atan2(y[i], x[i]);
        }
    }
}

}  // namespace zirvane::maths
