// Sine, cosine and arc tangent that give the double nearest the exact value
// (correctly rounded) on every platform, built from IEEE additions,
// multiplications, divisions and square roots alone. Every pixel that a
// sine or an arc tangent decides goes through these, never through the C
// library, whose results differ between platforms in the last bit.
#pragma once

#include <cstdint>

namespace zirvane::maths {

// Correctly rounded for every finite argument; fast for |x| <= 2^20, slower
// beyond. Not finite gives NaN.
double Sin(double x);
double Cos(double x);
void SinCos(double x, double& sine, double& cosine);
// sine[i] = Sin(x[i]) and cosine[i] = Cos(x[i]) for i < n, several at a
// time in vector lanes where the compiler builds them; either output may be
// null.
void SinCosRow(const double* x, int n, double* sine, double* cosine);

// The angle of (x, y) in (-pi, pi], correctly rounded for every pair of
// finite or infinite arguments, with the signed zeros and infinities of the
// C standard's atan2.
double Atan2(double y, double x);
// For many pairs at a time, in vector lanes where the compiler builds them:
// down[i] <= Atan2(y[i], x[i]) <= up[i], neighbouring doubles or equal, and
// equal to it wherever the fast path decides the rounding (all but about
// once in 2^10 pairs), without the exact path's cost. A caller whose result
// is the same from either end needs no more; one that needs the angle itself
// calls Atan2 where the two differ.
void Atan2Bounds(const double* y, const double* x, int n, double* down, double* up);

// n * d rounded to 64 significant bits, to nearest even (the product of the
// x87 extended format), and that rounded to double, in exact integer
// arithmetic: the same on every platform, whatever its long double is.
// d is finite and the product neither overflows nor is subnormal.
double ExtendedProduct(std::uint32_t n, double d);

namespace detail {

// The double-double approximations that the fast paths round, for the
// checking tool: false when the argument is outside the fast path.
bool FastSinCos(double x, double& sinHi, double& sinLo, double& cosHi, double& cosLo);
bool FastAtan2(double y, double x, double& hi, double& lo);

// The exact paths: multi-precision evaluation, precision doubled until the
// rounding is decided. Each call is some microseconds.
double SlowSin(double x);
double SlowCos(double x);
double SlowAtan2(double y, double x);

// The relative error bounds of the fast paths, which the rounding test uses.
inline constexpr double kSinCosRelativeError = 0x1p-66;
inline constexpr double kAtan2RelativeError = 0x1p-64;

}  // namespace detail
}  // namespace zirvane::maths
