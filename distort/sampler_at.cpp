// distort/sampler_at.cpp — the bilinear sampler at side N over a run of positions.
#include "distort/sampler_at.h"

#include <algorithm>

#include "distort/sample_run.h"
#include "engine/core/vector_clones.h"

namespace zirvane {
namespace {

inline void SampleRunAt(const std::uint32_t* source, int side, const float* u, const float* v, std::uint32_t* out,
                        int count)
{
    sampling::SampleRun(source, side, u, v, out, count);
}

}  // namespace

void BilinearSampleRowAt(const std::uint32_t* source, int side, const float* u, const float* v, std::uint32_t* out,
                         int count)
{
    const auto run = WidestVersion<SampleRunAt>();
    for (int start = 0; start < count; start += kSide)
        run(source, side, u + start, v + start, out + start, std::min(kSide, count - start));
}

}  // namespace zirvane
