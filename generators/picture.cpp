// generators/picture.cpp — a 1-bit picture painted in two colours; the
// picture's 8192 bytes travel in the record.
#include "engine/core/records.h"
#include "generators/generators.h"

namespace zirvane {

void GeneratePicture(Engine& e, int layer, const std::uint8_t* picture, std::uint32_t colour0,
                     std::uint32_t colour1)
{
    Layer& out = e.pixels(layer);
    // Each byte gives eight consecutive pixels, least significant bit leftmost.
    for (int b = 0; b < kPictureBytes; ++b)
        for (int k = 0; k < 8; ++k)
            out[b * 8 + k] = (picture[b] >> k) & 1 ? colour1 : colour0;
    ShowLayer(e, layer);
    FilterRecord record = RecordTemplate(Opcode::Picture);
    record[1] = std::uint8_t(layer);
    record[2] = std::uint8_t(e.PictureColour0 >> 16);
    record[3] = std::uint8_t(e.PictureColour0 >> 8);
    record[4] = std::uint8_t(e.PictureColour0);
    record[5] = std::uint8_t(e.PictureColour1 >> 16);
    record[6] = std::uint8_t(e.PictureColour1 >> 8);
    record[7] = std::uint8_t(e.PictureColour1);
    RecordPicture(e, record, picture);
}

}  // namespace zirvane
