// distort/sampler.cpp — the bilinear sampler over a whole row of positions.
#include "distort/sampler.h"
#include "distort/sample_run.h"

#include "engine/core/vector_clones.h"

namespace zirvane {
namespace {

inline void SampleRow(const Layer& source, const float* u, const float* v, std::uint32_t* out)
{
    sampling::SampleRun(source.data(), kSide, u, v, out, kSide);
}

}  // namespace

void BilinearSampleRow(const Layer& source, const float* u, const float* v, std::uint32_t* out)
{
    WidestVersion<SampleRow>()(source, u, v, out);
}

}  // namespace zirvane
