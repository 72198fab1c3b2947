// tools/resolution/cases.cpp — the base texture, the operation cases and the
// random texture files.
#include "tools/resolution/cases.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <iterator>

#include "engine/core/record_walk.h"
#include "engine/core/records.h"
#include "engine/formats/texture_file.h"
#include "engine/replay/dispatch.h"
#include "tools/resolution/reference_render.h"

namespace zirvane {
namespace {

constexpr std::uint32_t kRed = 0xFF0000u, kGreen = 0x00FF00u, kBlue = 0x0000FFu, kAll = 0xFFFFFFu;

std::vector<std::uint8_t> Bytes(std::initializer_list<FilterRecord> records)
{
    std::vector<std::uint8_t> bytes;
    for (const FilterRecord& r : records)
        bytes.insert(bytes.end(), r.begin(), r.end());
    return bytes;
}

std::array<int, 4> Seed(std::uint32_t seed)
{
    return {int(seed >> 24), int((seed >> 16) & 255), int((seed >> 8) & 255), int(seed & 255)};
}

FilterRecord SubplasmaRecord(int layer, int channel, int block, std::uint32_t seed)
{
    const auto s = Seed(seed);
    return MakeRecord(Opcode::Subplasma, {layer, channel, block, s[0], s[1], s[2], s[3]});
}
FilterRecord FractalRecord(int layer, int channel, std::uint32_t seed)
{
    const auto s = Seed(seed);
    return MakeRecord(Opcode::FractalPlasma, {layer, channel, 0, s[0], s[1], s[2], s[3]});
}
FilterRecord CellsRecord(int layer, int channel, int points, int strength, std::uint32_t seed)
{
    const auto s = Seed(seed);
    return MakeRecord(Opcode::Cells, {layer, channel, points, strength, s[0], s[1], s[2], s[3]});
}
FilterRecord PlasmaRecord(int layer, int channel, int xSines, int ySines, int xShift, int yShift)
{
    return MakeRecord(Opcode::Plasma, {layer, xSines, ySines, xShift, yShift, 0, 0, channel});
}

// A picture of discs and a band, set bits inside: shapes of many texels, as a
// drawn picture has, not one texel's noise.
void AppendPicture(std::vector<std::uint8_t>& bytes, std::mt19937& random)
{
    struct Disc {
        int x, y, r;
    };
    std::vector<Disc> discs;
    for (int i = 0; i < 6; ++i)
        discs.push_back({int(random() % 256), int(random() % 256), 8 + int(random() % 40)});
    const int band = int(random() % 256);
    for (int y = 0; y < 256; ++y)
        for (int b = 0; b < 32; ++b) {
            std::uint8_t bits = 0;
            for (int k = 0; k < 8; ++k) {
                const int x = b * 8 + k;
                bool set = ((x + y - band) & 255) < 20;
                for (const Disc& d : discs) {
                    const int dx = ((x - d.x + 128) & 255) - 128, dy = ((y - d.y + 128) & 255) - 128;
                    set = set != (dx * dx + dy * dy < d.r * d.r);
                }
                bits |= std::uint8_t(set) << k;
            }
            bytes.push_back(bits);
        }
}

std::vector<std::uint8_t> PictureRecords(int layer, std::uint32_t colour0, std::uint32_t colour1, unsigned seed)
{
    const FilterRecord r = MakeRecord(Opcode::Picture, {layer, int(colour0 >> 16), int((colour0 >> 8) & 255),
                                                        int(colour0 & 255), int(colour1 >> 16),
                                                        int((colour1 >> 8) & 255), int(colour1 & 255)});
    std::vector<std::uint8_t> bytes(r.begin(), r.end());
    std::mt19937 random(seed);
    AppendPicture(bytes, random);
    return bytes;
}

// The value byte ranges of the window's controls, where they are narrower
// than a byte: the sines 1-10, the points 1-100, the distance 1-50, the
// periods 1-100, the passes 1-255, the envmap types 0-1; a block size is one
// the Sub page offers.
struct ControlRange {
    Opcode opcode;
    int byte;  // 1-8
    int low, high;
    bool powerOfTwo = false;
};
constexpr ControlRange kControlRanges[] = {
    {Opcode::Plasma, 2, 1, 10},       {Opcode::Plasma, 3, 1, 10},      {Opcode::Cells, 3, 1, 100},
    {Opcode::Envmap, 2, 0, 1},        {Opcode::Subplasma, 3, 4, 128, true},
    {Opcode::SineDistort, 2, 1, 10},  {Opcode::SineDistort, 3, 1, 10}, {Opcode::Blur, 2, 1, 255},
    {Opcode::DirectionBlur, 4, 1, 50}, {Opcode::SineColour, 3, 1, 100},
};

int ControlValue(std::mt19937& random, Opcode opcode, int byte)
{
    for (const ControlRange& c : kControlRanges)
        if (c.opcode == opcode && c.byte == byte) {
            if (c.powerOfTwo) {
                int choices = 0;
                for (int v = c.low; v <= c.high; v *= 2)
                    ++choices;
                return c.low << (random() % unsigned(choices));
            }
            return c.low + int(random() % unsigned(c.high - c.low + 1));
        }
    return int(random() % 256);
}

bool IsHighGain(Opcode opcode) { return opcode == Opcode::Contrast || opcode == Opcode::SineColour; }

// A record of the row with every byte drawn within its control's range.
std::vector<std::uint8_t> RandomRecord(std::mt19937& random, const OperationRow& row)
{
    FilterRecord record = RecordTemplate(row.opcode);
    for (int b = 0; b < 8; ++b)
        switch (row.bytes[b].kind) {
        case ByteKind::Layer: record[b + 1] = std::uint8_t(random() % 4); break;
        case ByteKind::Channel: record[b + 1] = std::uint8_t(random() % 3); break;
        case ByteKind::Value: record[b + 1] = std::uint8_t(ControlValue(random, row.opcode, b + 1)); break;
        case ByteKind::Seed:
        case ByteKind::Colour:
            for (int k = 0; k < (row.bytes[b].kind == ByteKind::Seed ? 4 : 3); ++k)
                record[b + 1 + k] = std::uint8_t(random());
            break;
        case ByteKind::Unused: break;
        }
    std::vector<std::uint8_t> bytes(record.begin(), record.end());
    if (IsPicture(record[0]))
        AppendPicture(bytes, random);
    return bytes;
}

// Brings a distortion's values within the ones that do not fold.
void Soften(std::vector<std::uint8_t>& record)
{
    if (record[0] == OpcodeByte(Opcode::SineDistort))
        for (int axis = 0; axis < 2; ++axis)
            record[4 + axis] = std::uint8_t(record[4 + axis] % (64 / record[2 + axis] + 1));
    else if (record[0] == OpcodeByte(Opcode::Twirl))
        record[2] = std::uint8_t(64 + record[2] % 129);
    else if (record[0] == OpcodeByte(Opcode::MapDistort))
        for (const int amplitude : {4, 7})
            record[amplitude] = std::uint8_t(record[amplitude] % 49);
    else if (record[0] == OpcodeByte(Opcode::Subplasma))
        // A block of 4 changes by up to 60 levels a texel: as a map it folds
        // the layer at amplitudes the others take gently.
        record[3] = std::uint8_t(std::max<int>(record[3], 8));
}

}  // namespace

const char* TargetName(Target target)
{
    switch (target) {
    case Target::Generator: return ">= 50 dB, MAE <= 0.5, 25 % off";
    case Target::Colour: return ">= 50 dB, MAE <= 0.5";
    case Target::FineLattice: return ">= 42 dB";
    case Target::Exact: return "exact";
    case Target::Distortion: return ">= 48 dB";
    case Target::Blur: return ">= 50 dB, |bias| <= 0.5";
    case Target::DirectionBlur: return ">= 42 dB";
    case Target::Relief: return ">= 46 dB";
    case Target::None: return "none";
    case Target::Folding: return "none: folds";
    }
    return "";
}

std::vector<std::uint8_t> CaseFile(const OperationCase& c)
{
    std::vector<std::uint8_t> body;
    int count = 0;
    for (int layer = 0; layer < kLayerCount; ++layer) {
        const FilterRecord base[] = {SubplasmaRecord(layer, 0, 32, 0x5A17u + 0x1111u * layer),
                                     PlasmaRecord(layer, 1, 3, 5, 17 * layer, 40 * layer),
                                     FractalRecord(layer, 2, 19680u + 977u * layer)};
        for (const FilterRecord& r : base)
            body.insert(body.end(), r.begin(), r.end());
        count += 3;
    }
    RecordWalk walk(c.records);
    while (walk.Next())
        ++count;
    body.insert(body.end(), c.records.begin(), c.records.end());
    const auto header = TextureFileHeader(count);
    std::vector<std::uint8_t> file(header.begin(), header.end());
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

std::vector<OperationCase> OperationCases()
{
    std::vector<OperationCase> cases;
    auto add = [&](std::string name, std::vector<std::uint8_t> records, int layer, std::uint32_t channels, Target target,
                   bool differs = false) {
        cases.push_back({std::move(name), std::move(records), layer, channels, target, differs});
    };
    auto one = [](Opcode opcode, std::initializer_list<int> parameters) { return Bytes({MakeRecord(opcode, parameters)}); };

    // Generators, into a channel of layer 0 over the base.
    add("plasma 1x1", Bytes({PlasmaRecord(0, 0, 1, 1, 0, 0)}), 0, kRed, Target::Generator, true);
    add("plasma 3x5 shift 17,200", Bytes({PlasmaRecord(0, 1, 3, 5, 17, 200)}), 0, kGreen, Target::Generator, true);
    add("plasma 10x10", Bytes({PlasmaRecord(0, 2, 10, 10, 0, 0)}), 0, kBlue, Target::Generator, true);
    for (const int block : {128, 64, 32, 16, 8})
        add("subplasma block " + std::to_string(block), Bytes({SubplasmaRecord(0, 0, block, 0x0A0B0C0Du)}), 0, kRed,
            Target::Generator, true);
    add("subplasma block 4", Bytes({SubplasmaRecord(0, 0, 4, 0x0A0B0C0Du)}), 0, kRed, Target::FineLattice);
    for (const int block : {2, 1})
        add("subplasma block " + std::to_string(block), Bytes({SubplasmaRecord(0, 0, block, 0x0A0B0C0Du)}), 0, kRed,
            Target::None);
    add("fractalplasma seed 0", Bytes({FractalRecord(0, 1, 0)}), 0, kGreen, Target::Generator, true);
    add("fractalplasma seed 8520026", Bytes({FractalRecord(0, 2, 8520026u)}), 0, kBlue, Target::Generator, true);
    add("cells 14 points strength 100", Bytes({CellsRecord(0, 0, 14, 100, 0)}), 0, kRed, Target::Generator, true);
    add("cells 100 points strength 255", Bytes({CellsRecord(0, 1, 100, 255, 77)}), 0, kGreen, Target::Generator, true);
    add("cells 3 points strength 30", Bytes({CellsRecord(0, 2, 3, 30, 5)}), 0, kBlue, Target::Generator, true);
    add("envmap normal", one(Opcode::Envmap, {0, 0, 0, 0}), 0, kAll, Target::Generator, true);
    add("envmap size 0", one(Opcode::Envmap, {0, 1, 0, 0}), 0, kRed, Target::Generator, true);
    add("envmap size 128", one(Opcode::Envmap, {0, 1, 1, 128}), 0, kGreen, Target::Generator, true);
    // The smallest spot covers less than a quarter of the layer: the rest is 0 at every side.
    add("envmap size 255", one(Opcode::Envmap, {0, 1, 2, 255}), 0, kBlue, Target::Generator);
    add("picture", PictureRecords(0, 0x203040, 0xF0E0D0, 3), 0, kAll, Target::Exact);

    // Distortions and blurs of layer 0.
    add("sinedistort 2,3 amp 20,10 shift 5,9", one(Opcode::SineDistort, {0, 2, 3, 20, 10, 5, 9}), 0, kAll,
        Target::Distortion);
    add("sinedistort 1,2 amp 30,20", one(Opcode::SineDistort, {0, 1, 2, 30, 20, 0, 0}), 0, kAll, Target::Distortion);
    add("sinedistort 3,2 amp 6,6", one(Opcode::SineDistort, {0, 3, 2, 6, 6, 0, 0}), 0, kAll, Target::Distortion);
    // Amplitude times 2 pi sines / 256 is the most the wave stretches the
    // layer, in texels a texel: past 1 the wave folds it.
    add("sinedistort 10,10 amp 255,255", one(Opcode::SineDistort, {0, 10, 10, 255, 255, 0, 0}), 0, kAll,
        Target::Folding);
    add("sinedistort 4,4 amp 40,40", one(Opcode::SineDistort, {0, 4, 4, 40, 40, 0, 0}), 0, kAll, Target::Distortion);
    add("sinedistort 2,2 amp 100,100", one(Opcode::SineDistort, {0, 2, 2, 100, 100, 0, 0}), 0, kAll, Target::Distortion);
    add("sinedistort 10,10 amp 40,40", one(Opcode::SineDistort, {0, 10, 10, 40, 40, 0, 0}), 0, kAll, Target::Folding);
    // The twirl shears the disc by up to 128 pi^2 |strength| / 256 texels a
    // texel, 20 at amounts 0 and 255.
    for (const int amount : {128, 160, 200, 220, 90, 40})
        add("twirl " + std::to_string(amount), one(Opcode::Twirl, {0, amount}), 0, kAll, Target::Distortion);
    for (const int amount : {240, 255, 0})
        add("twirl " + std::to_string(amount), one(Opcode::Twirl, {0, amount}), 0, kAll, Target::Folding);
    add("mapdistort 30,30", one(Opcode::MapDistort, {0, 1, 0, 30, 2, 1, 30}), 0, kAll, Target::Distortion);
    add("mapdistort 100,100", one(Opcode::MapDistort, {0, 2, 0, 100, 2, 1, 100}), 0, kAll, Target::Distortion);
    // Layer 2's subplasma of block 32 changes by up to about 16 levels a
    // texel: at amplitude 160 it moves neighbours 10 texels apart.
    add("mapdistort 160,160", one(Opcode::MapDistort, {0, 2, 0, 160, 2, 1, 160}), 0, kAll, Target::Folding);
    add("mapdistort 255,255", one(Opcode::MapDistort, {0, 2, 0, 255, 2, 1, 255}), 0, kAll, Target::Folding);
    add("mapdistort 2,0 uniform", Bytes({MakeRecord(Opcode::Clear, {3}), MakeRecord(Opcode::Envmap, {3, 1, 0, 0}),
                                         MakeRecord(Opcode::MapDistort, {0, 3, 0, 2, 3, 0, 0})}),
        0, kAll, Target::Distortion);
    add("offset 64,32", one(Opcode::Offset, {0, 64, 32}), 0, kAll, Target::Exact);
    add("offset 1,255", one(Opcode::Offset, {0, 1, 255}), 0, kAll, Target::Exact);
    for (const int passes : {1, 2, 3, 10, 30, 100, 255})
        add("blur " + std::to_string(passes), one(Opcode::Blur, {0, passes}), 0, kAll, Target::Blur);
    for (const int distance : {1, 3, 10, 50})
        add("directionblur " + std::to_string(distance), one(Opcode::DirectionBlur, {0, 1, 0, distance}), 0, kAll,
            Target::DirectionBlur);
    add("directionblur 10 by its own B", one(Opcode::DirectionBlur, {0, 0, 2, 10}), 0, kAll, Target::DirectionBlur);
    add("emboss", one(Opcode::Emboss, {0}), 0, kAll, Target::Relief);
    for (const int a : {3, 40, 200})
        add("differenceemboss " + std::to_string(a), one(Opcode::DifferenceEmboss, {0, a}), 0, kAll, Target::Relief);

    // Point operations.
    add("clear", one(Opcode::Clear, {0}), 0, kAll, Target::Exact);
    add("invert", one(Opcode::Invert, {0}), 0, kAll, Target::Colour);
    add("brightness 100", one(Opcode::Brightness, {0, 100}), 0, kAll, Target::Colour);
    add("brightness 200", one(Opcode::Brightness, {0, 200}), 0, kAll, Target::Colour);
    add("scale 40..200", one(Opcode::Scale, {0, 1, 40, 200}), 0, kAll, Target::Colour);
    add("hsv 64,30", one(Opcode::Hsv, {0, 64, 30}), 0, kAll, Target::Colour);
    add("colorize", one(Opcode::Colorize, {0, 0, 0, 255, 40, 200, 255, 0}), 0, kAll, Target::Colour);
    add("channeltogrey G", one(Opcode::ChannelToGrey, {0, 1}), 0, kAll, Target::Colour);
    add("mix 100", one(Opcode::Mix, {0, 1, 100}), 0, kAll, Target::Colour);
    add("mixmap", one(Opcode::MixByMap, {0, 2, 1, 1}), 0, kAll, Target::Colour);
    add("copy", one(Opcode::Copy, {0, 1, 2, 0}), 0, kAll, Target::Colour);
    add("exchange", one(Opcode::Exchange, {0, 0, 2, 2}), 0, kAll, Target::Colour);
    add("multiply", one(Opcode::Multiply, {0, 3}), 0, kAll, Target::Colour);
    add("multiply by itself", one(Opcode::Multiply, {0, 0}), 0, kAll, Target::Colour);
    add("add", one(Opcode::Add, {0, 1}), 0, kAll, Target::Colour);
    add("max", one(Opcode::Max, {0, 2}), 0, kAll, Target::Colour);
    add("shade", one(Opcode::Shade, {0, 1, 1}), 0, kAll, Target::Colour);
    for (const int amount : {16, 64, 255})
        add("contrast " + std::to_string(amount), one(Opcode::Contrast, {0, amount}), 0, kAll, Target::None);
    for (const int count : {1, 3, 100})
        add("sinecolour " + std::to_string(count), one(Opcode::SineColour, {0, 0, count}), 0, kAll, Target::None);
    return cases;
}

bool ExactOnTexels(const OperationCase& c, int side)
{
    OperationCase base = c;
    base.records.clear();
    Engine before, after;
    if (!LoadTextureBytes(before, CaseFile(base)).ok || !LoadTextureBytes(after, CaseFile(c)).ok)
        return false;
    LayersAt t(side);
    const int s = t.scale;
    for (int layer = 0; layer < kLayerCount; ++layer)
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                t.pixels(layer)[std::size_t(y) * side + x] = before.pixels(layer)[(y / s) * kSide + x / s];
    RecordWalk walk(c.records);
    while (walk.Next())
        if (RunnableRow(walk.record()))
            RunRecordAt(t, walk.record(), walk.picture());
    for (int layer = 0; layer < kLayerCount; ++layer)
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                if (t.pixels(layer)[std::size_t(y) * side + x] != after.pixels(layer)[(y / s) * kSide + x / s])
                    return false;
    return true;
}

CaseResult MeasureCase(const OperationCase& c, int side)
{
    CaseResult result;
    const std::optional<FileFigures> figures = MeasureFile(CaseFile(c), side, c.channels);
    if (!figures) {
        result.why = "not a texture";
        return result;
    }
    result.figures = figures->layers[c.layer];
    const Likeness& l = result.figures.likeness;
    result.psnr = std::numeric_limits<double>::infinity();
    for (int channel = 0; channel < 3; ++channel)
        if ((c.channels >> (16 - 8 * channel)) & 255) {
            result.psnr = std::min(result.psnr, l.Psnr(channel));
            result.absolute = std::max(result.absolute, l.absolute[channel]);
            result.bias = std::max(result.bias, std::abs(l.signedMean[channel]));
        }
    result.tiles = TilesAsWell(result.figures.seams, result.figures.seams256);
    auto fail = [&](const char* why) {
        if (result.why.empty())
            result.why = why;
    };
    double least = 0;
    switch (c.target) {
    case Target::Generator:
    case Target::Colour: least = 50; break;
    case Target::FineLattice:
    case Target::DirectionBlur: least = 42; break;
    case Target::Distortion: least = 48; break;
    case Target::Blur: least = 50; break;
    case Target::Relief: least = 46; break;
    case Target::Exact:
    case Target::None:
    case Target::Folding: break;
    }
    if (result.psnr < least)
        fail("PSNR");
    if ((c.target == Target::Generator || c.target == Target::Colour) && result.absolute > 0.5)
        fail("mean absolute difference");
    if (c.target == Target::Blur && result.bias > 0.5)
        fail("bias");
    if (c.target == Target::Exact && !ExactOnTexels(c, side))
        fail("not exact");
    if (c.differsFromUpscale && result.figures.differing < 0.25)
        fail("upscale");
    if (Targeted(c.target) && !result.tiles)
        fail("seams");
    result.meets = result.why.empty();
    return result;
}

std::vector<int> RandomFileOperations(bool highGain)
{
    std::vector<int> operations;
    const auto rows = Operations();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (highGain || !IsHighGain(rows[i].opcode))
            operations.push_back(int(i));
    return operations;
}

std::vector<std::uint8_t> RandomTextureFile(std::mt19937& random, int first, int steps, RandomFileKind kind)
{
    const Opcode generators[] = {Opcode::Plasma, Opcode::FractalPlasma, Opcode::Subplasma, Opcode::Cells};
    std::vector<std::uint8_t> body;
    int count = 0;
    for (int fill = 0; fill < kLayerCount * 3; ++fill, ++count) {
        std::vector<std::uint8_t> record = RandomRecord(random, OperationFor(generators[random() % 4]));
        record[1] = std::uint8_t(fill / 3);  // the layer
        const bool plasma = record[0] == OpcodeByte(Opcode::Plasma);
        record[plasma ? 8 : 2] = std::uint8_t(fill % 3);  // the channel
        if (record[0] == OpcodeByte(Opcode::Cells))
            record[4] = std::uint8_t(std::max<int>(record[4], 40));  // a channel with some light in it
        if (kind.gentleDistortions)
            Soften(record);
        body.insert(body.end(), record.begin(), record.end());
    }
    const std::vector<int> operations = RandomFileOperations(kind.highGain);
    const auto rows = Operations();
    for (int i = 0; i < steps; ++i, ++count) {
        std::vector<std::uint8_t> record =
            RandomRecord(random, rows[std::size_t(operations[std::size_t(first + i) % operations.size()])]);
        if (kind.gentleDistortions)
            Soften(record);
        body.insert(body.end(), record.begin(), record.end());
    }
    const auto header = TextureFileHeader(count);
    std::vector<std::uint8_t> file(header.begin(), header.end());
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

bool UsesHighGain(const std::vector<std::uint8_t>& file)
{
    const std::optional<TextureHeader> header = ReadTextureHeader(file);
    if (!header)
        return false;
    RecordWalk walk(header->body);
    for (int i = 0; i < header->count && walk.Next(); ++i) {
        const FilterRecord& r = walk.record();
        if (IsHighGain(Opcode(r[0])) || (r[0] == OpcodeByte(Opcode::Subplasma) && (r[3] == 1 || r[3] == 2)))
            return true;
    }
    return false;
}

}  // namespace zirvane
