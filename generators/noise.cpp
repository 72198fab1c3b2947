// generators/noise.cpp — the integer hash behind every seeded generator, and
// the seed that "Randomize" and the timer stir.
#include "generators/generators.h"

namespace zirvane {
namespace {

// Unsigned arithmetic gives the two's-complement wrap-around of every step.
inline std::int32_t Hash(std::uint32_t seed, std::uint32_t x)
{
    x ^= x << 13;
    const std::uint32_t m = x * x * 15731u + 789221u;
    const std::uint32_t n = (seed + x) * m + 1376312589u;
    // C division truncates toward zero, so a negative n gives a negative result.
    return std::int32_t(n) / 12359;
}

}  // namespace

std::int32_t NoiseRandom(const Engine& e, std::int32_t position) { return Hash(e.GlobalSeed, std::uint32_t(position)); }

namespace {

void NoiseBytesOf(std::uint32_t seed, int count, std::uint8_t* bytes)
{
    for (int n = 0; n < count; ++n)
        bytes[n] = std::uint8_t(Hash(seed, std::uint32_t(n)));
}

}  // namespace

void NoiseBytes(const Engine& e, int count, std::uint8_t* bytes) { NoiseBytesOf(e.GlobalSeed, count, bytes); }

void NoiseBytesBetween(const Engine& e, int first, int end, std::uint8_t* bytes)
{
    // A byte stored could otherwise be the seed.
    const std::uint32_t seed = e.GlobalSeed;
    for (int n = first; n < end; ++n)
        bytes[n] = std::uint8_t(Hash(seed, std::uint32_t(n)));
}

void NoiseBytes(int s3, int s2, int s1, int s0, int count, std::uint8_t* bytes)
{
    NoiseBytesOf(JoinSeed(s3, s2, s1, s0), count, bytes);
}

int RandomDraw(Engine& e)
{
    e.RandomDrawState = e.RandomDrawState * 22695477u + 1u;
    return int((e.RandomDrawState >> 16) & 0x7FFF);
}

void RandomizeSeed(Engine& e)
{
    // Two separate statements: the first draw is the low addend.
    const std::uint32_t low = std::uint32_t(RandomDraw(e));
    const std::uint32_t high = std::uint32_t(RandomDraw(e));
    e.GlobalSeed = low + e.StirValue + (high << 16);
}

void StirSeed(Engine& e)
{
    e.StirValue += 131231u;
    e.StirValue ^= e.GlobalSeed;
}

}  // namespace zirvane
