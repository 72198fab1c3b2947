// The opcode in byte 0 of every filter record: which operation the record
// re-runs. These values are what texture files store; they never change.
#pragma once

#include <cstdint>

namespace zirvane {

enum class Opcode : std::uint8_t {
    FractalPlasma = 1,
    Plasma = 2,
    Cells = 3,
    Envmap = 4,
    Subplasma = 5,
    Clear = 6,
    SineDistort = 10,
    Offset = 11,
    Twirl = 12,
    DifferenceEmboss = 14,  // replay-only: no page makes it
    Blur = 15,
    MapDistort = 17,
    DirectionBlur = 18,
    Exchange = 20,
    ChannelToGrey = 21,  // replay-only: no page makes it
    Copy = 23,
    Mix = 24,
    Multiply = 25,
    Add = 26,
    Max = 27,
    Contrast = 30,
    Invert = 31,
    Shade = 32,
    Brightness = 33,
    SineColour = 34,
    Scale = 35,
    Hsv = 36,
    Colorize = 37,
    MixByMap = 38,
    Emboss = 39,
    Picture = 40,  // followed in the list by its 8192 picture bytes
};

inline constexpr std::uint8_t OpcodeByte(Opcode opcode) { return std::uint8_t(opcode); }
inline constexpr bool IsPicture(std::uint8_t opcodeByte) { return opcodeByte == OpcodeByte(Opcode::Picture); }

}  // namespace zirvane
