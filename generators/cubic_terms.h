// Subplasma's four-point cubic (CubicInterpolate in definitions/), in terms
// that a row or band of rows shares, for the operation at 256 and at N.
#pragma once

namespace zirvane::cubic {

// The curve's terms that depend only on its four points, each held in
// single precision (widened again for the sum).
struct CubicTerms {
    double p, q, r, p1;
};

inline CubicTerms Terms(float p0, float p1, float p2, float p3)
{
    const double d01 = double(p0) - p1;
    const float p = float(double(p3) - p2 - d01);
    const float q = float(d01 - p);
    const float r = p2 - p0;
    return {p, q, r, p1};
}

// s^2 * s and P * s^2 are products of two floats, exact in double, so P * s^3
// is the same single rounding as (P * s^2) * s and s^3 can be formed once per
// row. The sum runs left to right and is rounded to single precision once.
inline float Evaluate(const CubicTerms& c, double s, double s2, double s3)
{
    return float(c.p * s3 + c.q * s2 + c.r * s + c.p1);
}

struct Powers {
    double s, s2, s3;
};

// The curve's parameter t / step is exact in single precision (step is a power of two).
inline Powers PowersAt(int step, int t)
{
    const float s = float(t) / float(step);
    const float s2 = s * s;
    return {s, s2, double(s2) * s};
}

}  // namespace zirvane::cubic
