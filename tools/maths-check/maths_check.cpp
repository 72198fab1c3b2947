// zirvane-maths-check: the exhaustive check of the engine's correctly rounded
// sine, cosine and arc tangent, run by hand (it takes minutes, not seconds):
//   zirvane-maths-check [random-count]
// 1. Every argument the operations form at size 256 (plasma, the cosine
//    ramps, sine distort for every record byte, direction blur, twirl's
//    geometry, turns and 256 amounts x 65,536 sample angles, sine colour),
//    against MPFR, LLVM's C library and this machine's C library.
// 2. The doubles next to every multiple of pi/2 up to 2^20, against MPFR,
//    with the smallest reduced argument they reach.
// 3. Random arguments over the fast range (default 10^9 sines and cosines,
//    10^8 arc tangents), against LLVM's correctly rounded functions, with
//    MPFR deciding any disagreement.
// 4. The fast paths' largest observed error against their bounds, and how
//    often each path decides.
// Every count goes to standard output; the exit status is 1 on any
// difference from MPFR.
#include <dlfcn.h>
#include <mpfr.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/exact_maths.h"

// LLVM's C library keeps its functions in a versioned namespace as well as
// under the C names; the build finds the namespace and names it here.
namespace ZIRVANE_LLVM_LIBC_NAMESPACE {
double sin(double);
double cos(double);
double atan2(double, double);
}  // namespace ZIRVANE_LLVM_LIBC_NAMESPACE

namespace {

namespace llvm = ZIRVANE_LLVM_LIBC_NAMESPACE;
namespace maths = zirvane::maths;

enum Function { kSin, kCos, kAtan2 };
const char* const kNames[] = {"sin", "cos", "atan2"};

double Mpfr(Function f, double a, double b = 0)
{
    mpfr_t x, y, r;
    mpfr_inits2(53, x, y, r, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_d(x, a, MPFR_RNDN);
    mpfr_set_d(y, b, MPFR_RNDN);
    int t = f == kSin ? mpfr_sin(r, x, MPFR_RNDN) : f == kCos ? mpfr_cos(r, x, MPFR_RNDN) : mpfr_atan2(r, x, y, MPFR_RNDN);
    mpfr_subnormalize(r, t, MPFR_RNDN);
    const double d = mpfr_get_d(r, MPFR_RNDN);
    mpfr_clears(x, y, r, static_cast<mpfr_ptr>(nullptr));
    return d;
}

// This machine's C library, reached past LLVM's C names that this program links.
struct SystemLibm {
    double (*sin)(double);
    double (*cos)(double);
    double (*atan2)(double, double);
    SystemLibm()
    {
        void* m = dlopen("libm.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!m) {
            std::fprintf(stderr, "cannot open libm.so.6\n");
            std::exit(2);
        }
        sin = reinterpret_cast<double (*)(double)>(dlsym(m, "sin"));
        cos = reinterpret_cast<double (*)(double)>(dlsym(m, "cos"));
        atan2 = reinterpret_cast<double (*)(double, double)>(dlsym(m, "atan2"));
    }
};
const SystemLibm& System()
{
    static const SystemLibm s;
    return s;
}

bool Same(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b) || (a != a && b != b); }

double Ours(Function f, double a, double b)
{
    return f == kSin ? maths::Sin(a) : f == kCos ? maths::Cos(a) : maths::Atan2(a, b);
}

unsigned Threads() { return std::max(1u, std::min(12u, std::thread::hardware_concurrency())); }

void ForEachIndex(std::size_t n, const std::function<void(std::size_t)>& work)
{
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < Threads(); ++t)
        threads.emplace_back([&] {
            for (std::size_t i; (i = next.fetch_add(4096)) < n;)
                for (std::size_t j = i; j < std::min(n, i + 4096); ++j)
                    work(j);
        });
    for (auto& t : threads)
        t.join();
}

std::atomic<long> gMpfrDifferences{0};
std::mutex gPrint;

struct Argument {
    double a, b;
};

// Checks one set against MPFR, LLVM and the system library; lists the
// system library's differences (those arguments decide pixels).
void CheckSet(const char* what, Function f, std::vector<Argument> args)
{
    std::sort(args.begin(), args.end(), [](const Argument& x, const Argument& y) {
        return std::bit_cast<std::uint64_t>(x.a) != std::bit_cast<std::uint64_t>(y.a)
                   ? std::bit_cast<std::uint64_t>(x.a) < std::bit_cast<std::uint64_t>(y.a)
                   : std::bit_cast<std::uint64_t>(x.b) < std::bit_cast<std::uint64_t>(y.b);
    });
    args.erase(std::unique(args.begin(), args.end(),
                           [](const Argument& x, const Argument& y) { return Same(x.a, y.a) && Same(x.b, y.b); }),
               args.end());
    std::atomic<long> mpfr{0}, llvmDiff{0}, system{0};
    std::mutex print;
    ForEachIndex(args.size(), [&](std::size_t i) {
        const Argument& g = args[i];
        const double ours = Ours(f, g.a, g.b), exact = Mpfr(f, g.a, g.b);
        const double l = f == kSin ? llvm::sin(g.a) : f == kCos ? llvm::cos(g.a) : llvm::atan2(g.a, g.b);
        const double s = f == kSin ? System().sin(g.a) : f == kCos ? System().cos(g.a) : System().atan2(g.a, g.b);
        if (!Same(ours, exact)) {
            ++mpfr;
            std::lock_guard<std::mutex> lock(print);
            std::printf("  DIFFERENCE %s %s(%a, %a): ours %a, MPFR %a\n", what, kNames[f], g.a, g.b, ours, exact);
        }
        llvmDiff += !Same(l, exact);
        if (!Same(s, exact)) {
            ++system;
            std::lock_guard<std::mutex> lock(print);
            std::printf("  system library differs: %s %s(%a, %a) = %a, correctly rounded %a\n", what, kNames[f], g.a,
                        g.b, s, exact);
        }
    });
    gMpfrDifferences += mpfr;
    std::printf("%-34s %-5s %10zu distinct arguments: %ld differ from MPFR (LLVM %ld, system library %ld)\n", what,
                kNames[f], args.size(), mpfr.load(), llvmDiff.load(), system.load());
    std::fflush(stdout);
}

void OperationArguments()
{
    constexpr double kPi = 3.141592653589793, kTwoPi = 6.283185307179586, kOneOverPi = 0.3183098861837907;
    std::vector<Argument> plasma, ramp, distortSin, distortCos, blur, sineColour, twirlAtan, twirlTurn;
    // Plasma: count 0-255 and shifts 0-255 from records; the controls reach 10.
    for (int n = 0; n <= 255 * 2 * 510; ++n)
        plasma.push_back({double(n) * kPi / 256, 0});
    for (int step = 1; step <= 128; step *= 2)
        for (int j = 0; j < step; ++j)
            ramp.push_back({j * kPi / step, 0});
    for (int sines = 0; sines <= 255; ++sines) {
        const double f = double(float(2.0 * sines * kPi * 0.00390625));
        for (int i = 0; i <= 510; ++i) {
            distortSin.push_back({double(i) * f, 0});
            distortCos.push_back({double(i) * f, 0});
        }
    }
    for (int d = 0; d < 256; ++d)
        blur.push_back({double(float(d * 0.02454369260617026)), 0});
    for (std::uint32_t n = 0; n <= 255 * 255; ++n)
        sineColour.push_back({maths::ExtendedProduct(n, kTwoPi) / 256, 0});

    // Twirl, as distort/twirl.cpp forms it.
    std::vector<float> angle(65536), radius(65536);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const double dx = x - 127.5, dy = y - 127.5;
            twirlAtan.push_back({dx, dy});
            angle[y * 256 + x] = float(maths::Atan2(dx, dy) * 128 * kOneOverPi);
            radius[y * 256 + x] = float(std::sqrt(dx * dx + dy * dy));
        }
    std::vector<Argument> twirlM;
    for (int amount = 0; amount < 256; ++amount) {
        const float strength = float((amount - 127.5) * 0.03125);
        const float direction = strength > 0 ? -1.0f : 1.0f;
        for (int i = 0; i < 65536; ++i) {
            const float inside = float(128.0 - radius[i]);
            float t = 0.0f;
            if (inside >= 0.0f) {
                const double arg = double(inside) * double(strength) * kTwoPi * 0.001953125;
                twirlTurn.push_back({arg, 0});
                t = float(maths::Cos(arg) * 128 + 128);
            }
            t = direction * t;
            const float m = float((double(angle[i]) + double(t)) * kTwoPi * 0.00390625);
            twirlM.push_back({double(m), 0});
        }
    }
    CheckSet("plasma (every record)", kSin, plasma);
    CheckSet("fractal plasma cosine ramps", kCos, ramp);
    CheckSet("sine distort rows (every record)", kSin, distortSin);
    CheckSet("sine distort columns (every record)", kCos, distortCos);
    CheckSet("direction blur directions", kSin, blur);
    CheckSet("direction blur directions", kCos, blur);
    CheckSet("sine colour (every count and value)", kCos, sineColour);
    CheckSet("twirl geometry", kAtan2, twirlAtan);
    CheckSet("twirl turns (every amount)", kCos, twirlTurn);
    CheckSet("twirl sample angles (every amount)", kSin, twirlM);
    CheckSet("twirl sample angles (every amount)", kCos, twirlM);
}

void NearMultiplesOfHalfPi()
{
    std::vector<Argument> args;
    double smallest = 1;
    double where = 0;
    mpfr_t v, r;
    mpfr_inits2(400, v, r, static_cast<mpfr_ptr>(nullptr));
    for (long k = 1; k <= 667544; ++k) {
        mpfr_const_pi(v, MPFR_RNDN);
        mpfr_mul_si(v, v, k, MPFR_RNDN);
        mpfr_div_2ui(v, v, 1, MPFR_RNDN);
        const double x = mpfr_get_d(v, MPFR_RNDN);
        mpfr_sub_d(r, v, x, MPFR_RNDN);
        const double distance = std::fabs(mpfr_get_d(r, MPFR_RNDN));
        if (distance < smallest)
            smallest = distance, where = x;
        for (double y = std::nextafter(std::nextafter(x, 0), 0), n = 0; n < 5; ++n, y = std::nextafter(y, 1e300))
            args.push_back({y, 0});
    }
    mpfr_clears(v, r, static_cast<mpfr_ptr>(nullptr));
    std::printf("smallest |x - k pi/2| over doubles x <= 2^20: %a (2^%.1f) at x = %a\n", smallest, std::log2(smallest),
                where);
    CheckSet("next to k pi/2, k <= 667544", kSin, args);
    CheckSet("next to k pi/2, k <= 667544", kCos, args);
}

void RandomArguments(long count)
{
    std::atomic<long> disagreements{0}, wrong{0};
    const long blocks = 1024;
    std::vector<long> done(Threads());
    ForEachIndex(std::size_t(blocks), [&](std::size_t block) {
        std::mt19937_64 random(block * 7919 + 1);
        std::uniform_real_distribution<double> unit(-1.0, 1.0);
        for (long i = 0; i < count / blocks; ++i) {
            // Scales from 2^-30 to 2^20, every one equally often.
            const double x = std::ldexp(unit(random), int(random() % 51) - 30);
            const double y = std::ldexp(unit(random), int(random() % 61) - 30);
            double s, c;
            maths::SinCos(x, s, c);
            const bool atan = i % 10 == 0;
            const double a = atan ? maths::Atan2(x, y) : 0;
            // A disagreement with LLVM is settled by MPFR; LLVM's own misses are listed.
            auto settle = [&](Function f, double ours, double theirs, bool oursConsistent) {
                if (Same(ours, theirs) && oursConsistent)
                    return;
                ++disagreements;
                const double exact = Mpfr(f, x, y);
                wrong += !Same(ours, exact) || !oursConsistent;
                if (!Same(theirs, exact)) {
                    std::lock_guard<std::mutex> lock(gPrint);
                    std::printf("  LLVM differs: %s(%a, %a) = %a, correctly rounded %a\n", kNames[f], x, y, theirs, exact);
                }
            };
            settle(kSin, s, llvm::sin(x), Same(maths::Sin(x), s));
            settle(kCos, c, llvm::cos(x), Same(maths::Cos(x), c));
            if (atan)
                settle(kAtan2, a, llvm::atan2(x, y), true);
        }
    });
    gMpfrDifferences += wrong;
    std::printf("random: %ld sines and cosines (Sin, Cos and SinCos each) and %ld arc tangents, |x| in [2^-30, 2^20]:"
                " %ld differ from LLVM, %ld of them from MPFR\n",
                count / blocks * blocks, count / blocks * blocks / 10, disagreements.load(), wrong.load());
}

// The fast paths' largest relative error against MPFR at 300 bits, beside
// the bounds the rounding tests use, and how often those tests decide.
void FastPathErrors(long count)
{
    std::mt19937_64 random(99);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    double worst[3] = {0, 0, 0};
    long undecided[3] = {0, 0, 0};
    mpfr_t x, y, r, approx;
    mpfr_inits2(300, x, y, r, approx, static_cast<mpfr_ptr>(nullptr));
    for (long i = 0; i < count; ++i) {
        const double a = std::ldexp(unit(random), int(random() % 47) - 26);
        const double b = std::ldexp(unit(random), int(random() % 61) - 30);
        double sh, sl, ch, cl, ah, al;
        maths::detail::FastSinCos(a, sh, sl, ch, cl);
        const bool atan = maths::detail::FastAtan2(a, b, ah, al);
        const double values[3][2] = {{sh, sl}, {ch, cl}, {ah, al}};
        mpfr_set_d(x, a, MPFR_RNDN);
        mpfr_set_d(y, b, MPFR_RNDN);
        for (int f = 0; f < 3; ++f) {
            if (f == 2 && !atan)
                continue;
            f == 0 ? mpfr_sin(r, x, MPFR_RNDN) : f == 1 ? mpfr_cos(r, x, MPFR_RNDN) : mpfr_atan2(r, x, y, MPFR_RNDN);
            mpfr_set_d(approx, values[f][0], MPFR_RNDN);
            mpfr_add_d(approx, approx, values[f][1], MPFR_RNDN);
            mpfr_sub(approx, approx, r, MPFR_RNDN);
            // Less the reduction's absolute error, which the rounding test
            // allows for apart: 0 for |x| < pi/4, 2^-82 below k = 2^12, 2^-105 above.
            const double k = std::fabs(std::nearbyint(a * 0.6366197723675814));
            const double absolute = f == 2 || k == 0 ? 0 : k < 4096 ? 0x1p-82 : 0x1p-105;
            const double e = std::max(0.0, std::fabs(mpfr_get_d(approx, MPFR_RNDN)) - absolute) /
                             std::fabs(mpfr_get_d(r, MPFR_RNDN));
            worst[f] = std::max(worst[f], e);
            const double hi = values[f][0] + values[f][1];
            const double bound = std::fabs(hi) * (f < 2 ? maths::detail::kSinCosRelativeError : maths::detail::kAtan2RelativeError);
            const double lo = values[f][1] - (hi - values[f][0]);
            undecided[f] += hi + (lo + bound) != hi + (lo - bound);
        }
    }
    mpfr_clears(x, y, r, approx, static_cast<mpfr_ptr>(nullptr));
    for (int f = 0; f < 3; ++f)
        std::printf("fast %s over %ld arguments: largest relative error 2^%.2f (bound 2^%.0f), undecided in 1 of %.0f\n",
                    kNames[f], count, std::log2(worst[f]),
                    std::log2(f < 2 ? maths::detail::kSinCosRelativeError : maths::detail::kAtan2RelativeError),
                    undecided[f] ? double(count) / double(undecided[f]) : 0.0);
}

}  // namespace

int main(int argc, char** argv)
{
    const long count = argc > 1 ? std::atol(argv[1]) : 1000000000L;
    FastPathErrors(std::max(1L, count / 1000));
    OperationArguments();
    NearMultiplesOfHalfPi();
    RandomArguments(count);
    std::printf("%s\n", gMpfrDifferences ? "FAILED: differences from MPFR" : "every result correctly rounded");
    return gMpfrDifferences ? 1 : 0;
}
