// The luma of a colour: the one brightness the program gives a colour wherever
// it needs a single value for one (the height a normal map reads, the bits of
// a picture made from an image).
#pragma once

namespace zirvane {

// luma = (77 R + 150 G + 29 B) >> 8, channels 0-255. The weights are near
// 0.30, 0.59 and 0.11 and add up to 256, so grey v keeps its value v and white
// is 255.
constexpr int Luma(int red, int green, int blue) { return (77 * red + 150 * green + 29 * blue) >> 8; }

}  // namespace zirvane
