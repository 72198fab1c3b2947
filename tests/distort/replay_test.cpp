// Every distortion and blur rebuilds the same pixels from a loaded file, and
// the file keeps its records byte for byte.
#include <vector>

#include "distort/distort.h"
#include "support/layers.h"
#include "support/outlets.h"
#include "support/records.h"
#include "engine/formats/texture_file.h"
#include "generators/generators.h"
#include "support/replay_check.h"

namespace zirvane {
namespace {

using namespace zirvane::testing;

// Four layers of two-colour pictures, each with its own pattern, so that the
// distortions have something to move.
void PaintPictures(Engine& e)
{
    for (int layer = 0; layer < kLayerCount; ++layer) {
        std::vector<std::uint8_t> picture(kPictureBytes);
        for (int i = 0; i < kPictureBytes; ++i)
            picture[i] = std::uint8_t((i * (37 + 14 * layer)) ^ (i >> (5 + layer)));
        e.PictureColour0 = 0x102030u * std::uint32_t(layer + 1);
        e.PictureColour1 = 0xF0C080u - 0x101010u * std::uint32_t(layer);
        GeneratePicture(e, layer, picture.data(), e.PictureColour0, e.PictureColour1);
    }
}

TEST(DistortReplay, LoadedTextureEqualsLiveResult)
{
    Engine live;
    PaintPictures(live);
    SineDistort(live, 0, 3, 5, 40, 17, 9, 200);
    TwirlLayer(live, 1, 20);
    OffsetLayer(live, 2, 77, 3);
    MapDistort(live, 3, 0, 1, 255, 1, 2, 90);
    BlurLayer(live, 0, 12);
    DirectionBlur(live, 2, 3, 0, 50);
    BlurLayer(live, 1, 0);
    DirectionBlur(live, 3, 1, 2, 0);
    TwirlLayer(live, 3, 255);
    ASSERT_EQ(live.FilterCount, 13);
    ExpectReplayEqualsLive(live);
}

}  // namespace
}  // namespace zirvane
