// The engine's sine, cosine and arc tangent against MPFR's correctly rounded
// values: on every argument the operations form at size 256, on the hard
// cases next to multiples of pi/2, on a random sample over the whole fast
// range, and on the exact paths by themselves, which the fast paths reach
// too rarely for a sample to test them.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "engine/core/exact_maths.h"

namespace zirvane {
namespace {

using maths::Atan2;
using maths::Cos;
using maths::Sin;

enum class Function { kSin, kCos, kAtan2 };

// MPFR's value rounded to double; 400 bits decide every rounding here.
double Reference(Function f, double a, double b = 0)
{
    mpfr_t x, y, r;
    mpfr_inits2(400, x, y, r, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_d(x, a, MPFR_RNDN);
    mpfr_set_d(y, b, MPFR_RNDN);
    switch (f) {
    case Function::kSin: mpfr_sin(r, x, MPFR_RNDN); break;
    case Function::kCos: mpfr_cos(r, x, MPFR_RNDN); break;
    case Function::kAtan2: mpfr_atan2(r, x, y, MPFR_RNDN); break;
    }
    const double d = mpfr_get_d(r, MPFR_RNDN);
    mpfr_clears(x, y, r, static_cast<mpfr_ptr>(nullptr));
    return d;
}

bool Same(double a, double b) { return std::isnan(a) ? std::isnan(b) : std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// Sin, Cos, SinCos and the rows (both results, the sine alone, the cosine
// alone) on every argument, reporting the first few that differ.
void ExpectSinCosRounded(const std::vector<double>& arguments, const char* what)
{
    const int n = int(arguments.size());
    std::vector<double> rowSin(arguments.size()), rowCos(arguments.size()), sinOnly(arguments.size()),
        cosOnly(arguments.size());
    maths::SinCosRow(arguments.data(), n, rowSin.data(), rowCos.data());
    maths::SinCosRow(arguments.data(), n, sinOnly.data(), nullptr);
    maths::SinCosRow(arguments.data(), n, nullptr, cosOnly.data());
    int failures = 0;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const double x = arguments[i];
        const double s = Reference(Function::kSin, x), c = Reference(Function::kCos, x);
        double ps, pc;
        maths::SinCos(x, ps, pc);
        if (!Same(Sin(x), s) || !Same(Cos(x), c) || !Same(ps, s) || !Same(pc, c) || !Same(rowSin[i], s) ||
            !Same(rowCos[i], c) || !Same(sinOnly[i], s) || !Same(cosOnly[i], c)) {
            ADD_FAILURE() << what << ": x = " << std::hexfloat << x << " sin " << Sin(x) << " (" << s << ") cos "
                          << Cos(x) << " (" << c << ")";
            if (++failures == 5)
                return;
        }
    }
}

TEST(ExactMaths, SinesAndCosinesOfEveryOperationsArgumentAreCorrectlyRounded)
{
    constexpr double kPi = 3.141592653589793, kTwoPi = 6.283185307179586;
    std::vector<double> plasma, ramp, directions, sineDistort, sineColour;
    for (int n = 0; n <= 10 * 2 * (255 + 255); ++n)
        plasma.push_back(double(n) * kPi / 256);
    for (int step = 1; step <= 128; step *= 2)
        for (int j = 0; j < step; ++j)
            ramp.push_back(j * kPi / step);
    for (int d = 0; d < 256; ++d)
        directions.push_back(double(float(d * 0.02454369260617026)));
    for (int sines = 0; sines <= 255; sines += 17)
        for (int i = 0; i <= 510; ++i)
            sineDistort.push_back(double(i) * double(float(2.0 * sines * kPi * 0.00390625)));
    for (std::uint32_t n = 0; n <= 255 * 255; ++n)
        sineColour.push_back(maths::ExtendedProduct(n, kTwoPi) / 256);
    ExpectSinCosRounded(plasma, "plasma");
    ExpectSinCosRounded(ramp, "cosine ramp");
    ExpectSinCosRounded(directions, "direction blur");
    ExpectSinCosRounded(sineDistort, "sine distort");
    ExpectSinCosRounded(sineColour, "sine colour");
}

TEST(ExactMaths, HardCasesNextToMultiplesOfHalfPiAndRandomArguments)
{
    std::vector<double> hard;
    std::mt19937_64 random(21);
    // The doubles nearest k pi/2 and their neighbours, where the result is
    // tiny or next to 1 and the reduction cancels the most.
    for (int i = 0; i < 3000; ++i) {
        const std::int64_t k = i < 1000 ? i : std::int64_t(random() % 667000);
        mpfr_t v;
        mpfr_init2(v, 400);
        mpfr_const_pi(v, MPFR_RNDN);
        mpfr_mul_si(v, v, long(k), MPFR_RNDN);
        mpfr_div_2ui(v, v, 1, MPFR_RNDN);
        const double near = mpfr_get_d(v, MPFR_RNDN);
        mpfr_clear(v);
        hard.push_back(std::nextafter(std::nextafter(near, -1e300), -1e300));
        hard.push_back(std::nextafter(near, -1e300));
        hard.push_back(near);
        hard.push_back(std::nextafter(near, 1e300));
    }
    ExpectSinCosRounded(hard, "near k pi/2");

    std::vector<double> sample;
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (int i = 0; i < 60000; ++i)
        sample.push_back(std::ldexp(unit(random), int(random() % 48) - 27));
    // Tiny, huge and not finite arguments, which go around the fast path.
    for (double x : {0.0, -0.0, 0x1p-1074, -0x1p-1022, 0x1.fffffffffffffp-27, 0x1p-26, 0x1p20, 0x1.0000000000001p20,
                     1e22, -0x1.fffffffffffffp1023, HUGE_VAL, -HUGE_VAL, double(NAN)})
        sample.push_back(x);
    ExpectSinCosRounded(sample, "sample");
}

TEST(ExactMaths, ExactPathsAloneAreCorrectlyRounded)
{
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    int failures = 0;
    for (int i = 0; i < 1500 && failures < 5; ++i) {
        const double x = std::ldexp(unit(random), int(random() % 90) - 30);
        const double y = std::ldexp(unit(random), int(random() % 200) - 100);
        const double sx = maths::detail::SlowSin(x), cx = maths::detail::SlowCos(x);
        const double ax = maths::detail::SlowAtan2(x, y);
        failures += !Same(sx, Reference(Function::kSin, x)) + !Same(cx, Reference(Function::kCos, x)) +
                    !Same(ax, Reference(Function::kAtan2, x, y));
        EXPECT_EQ(failures, 0) << std::hexfloat << x << " " << y;
    }
}

// Twirl's pixels at 256 and pairs of every kind: (y, x) for atan2(y, x).
std::vector<std::pair<double, double>> ArcTangentPairs()
{
    std::vector<std::pair<double, double>> pairs;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            pairs.push_back({x - 127.5, y - 127.5});
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (int i = 0; i < 30000; ++i) {
        const int spread = i < 20000 ? 40 : 2200;  // then quotients down to subnormal
        pairs.push_back({std::ldexp(unit(random), int(random() % spread) - spread / 2),
                         std::ldexp(unit(random), int(random() % spread) - spread / 2)});
    }
    // Signed zeros, infinities and NaN follow the C standard's atan2.
    const double specials[] = {0.0, -0.0, 1.0, -1.0, 0x1p-1074, HUGE_VAL, -HUGE_VAL, double(NAN)};
    for (double a : specials)
        for (double b : specials)
            pairs.push_back({a, b});
    return pairs;
}

TEST(ExactMaths, ArcTangentsOfTwirlsPixelsAndOfEveryKindOfPairAreCorrectlyRounded)
{
    int failures = 0;
    for (auto [y, x] : ArcTangentPairs()) {
        if (!Same(Atan2(y, x), Reference(Function::kAtan2, y, x))) {
            ADD_FAILURE() << std::hexfloat << "atan2(" << y << ", " << x << ") = " << Atan2(y, x) << ", not "
                          << Reference(Function::kAtan2, y, x);
            if (++failures == 5)
                break;
        }
    }
}

// The bounds of many arc tangents at once hold the correctly rounded one
// between neighbouring doubles, and are it wherever they meet: on every kind
// of pair, and on the pixels of a twirl at 1024, half-pixel fractions, about
// one in 1,500 of which the fast path leaves undecided.
TEST(ExactMaths, ArcTangentBoundsHoldTheRoundedArcTangent)
{
    std::vector<std::pair<double, double>> pairs = ArcTangentPairs();
    for (int y = 0; y < 1024; ++y)
        for (int x = 512; x < 1024; ++x)
            pairs.push_back({(2 * x + 1 - 1024) / 8.0, (2 * y + 1 - 1024) / 8.0});
    std::vector<double> ys, xs;
    for (auto [y, x] : pairs) {
        ys.push_back(y);
        xs.push_back(x);
    }
    // An odd count leaves pairs outside the vector lanes' groups too.
    const int n = int(pairs.size()) - 1;
    std::vector<double> down(pairs.size()), up(pairs.size());
    maths::Atan2Bounds(ys.data(), xs.data(), n, down.data(), up.data());
    int failures = 0, undecided = 0;
    for (int i = 0; i < n && failures < 5; ++i) {
        const double angle = Atan2(ys[i], xs[i]);
        const bool held = Same(down[i], up[i]) ? Same(down[i], angle)
                                               : std::nextafter(down[i], HUGE_VAL) == up[i] &&
                                                     (Same(angle, down[i]) || Same(angle, up[i]));
        undecided += !Same(down[i], up[i]);
        if (!held) {
            ADD_FAILURE() << std::hexfloat << "atan2(" << ys[i] << ", " << xs[i] << ") = " << angle << ", bounds "
                          << down[i] << " " << up[i];
            ++failures;
        }
    }
    // Else the pairs would not reach the bounds that differ.
    EXPECT_GT(undecided, 50);
}

// n * d through the 64-bit-mantissa product, as MPFR rounds it at 64 bits
// and then at 53, and as this processor's long double does where it is the
// x87 format: every product sine colour forms (count and value 0-255) and
// products of random doubles, ties included.
TEST(ExactMaths, ExtendedProductRoundsThroughSixtyFourBits)
{
    auto reference = [](std::uint32_t n, double d) {
        mpfr_t p;
        mpfr_init2(p, 64);
        mpfr_set_d(p, d, MPFR_RNDN);
        mpfr_mul_ui(p, p, n, MPFR_RNDN);
        const double v = mpfr_get_d(p, MPFR_RNDN);
        mpfr_clear(p);
        return v;
    };
    std::vector<std::pair<std::uint32_t, double>> cases;
    for (std::uint32_t n = 0; n <= 255 * 255; ++n)
        cases.push_back({n, 6.283185307179586});
    std::mt19937_64 random(64);
    for (int i = 0; i < 20000; ++i) {
        // Mantissas with runs of ones and zeros land on and next to the ties of both roundings.
        const std::uint64_t bits = (random() & 0x800FFFFFFFFFFFFFull) | (std::uint64_t(1000 + random() % 40) << 52);
        const std::uint64_t runs = i % 2 ? bits | 0x00000000000007FFull : bits & ~0x00000000000007FFull;
        cases.push_back({std::uint32_t(random()) >> (random() % 32), std::bit_cast<double>(runs)});
    }
    for (auto [n, d] : cases) {
        const double v = maths::ExtendedProduct(n, d);
        ASSERT_TRUE(Same(v, reference(n, d))) << n << " * " << std::hexfloat << d;
#if LDBL_MANT_DIG == 64
        ASSERT_TRUE(Same(v, double(static_cast<long double>(n) * static_cast<long double>(d)))) << n << " * " << d;
#endif
    }
}

}  // namespace
}  // namespace zirvane
