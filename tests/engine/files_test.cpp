// Texture files and Targa export, including every bad file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/clear_layer.h"
#include "engine/formats/recovery_file.h"
#include "engine/formats/targa.h"
#include "engine/formats/texture_file.h"
#include "engine/undo/reset_and_undo.h"
#include "generators/generators.h"
#include "layerops/layerops.h"
#include "support/files.h"
#include "support/records.h"

namespace zirvane {
namespace {

using testing::FileBytes;
using testing::FileRecord;
using testing::PictureRecord;
using testing::Pxw;
using testing::TempPath;

// An engine holding a picture and some other records, its layer 1 not black.
void MakeTexture(Engine& e)
{
    std::array<std::uint8_t, kPictureBytes> picture;
    for (int i = 0; i < kPictureBytes; ++i)
        picture[i] = std::uint8_t(i ^ (i >> 5));
    ClearLayer(e, 0);
    e.PictureColour0 = 0x203040;
    e.PictureColour1 = 0xF0E0D0;
    GeneratePicture(e, 1, picture.data(), e.PictureColour0, e.PictureColour1);
    ChannelToGrey(e, 1, 1);
    DifferenceEmboss(e, 1, 3);
}

TEST(TextureFile, SavesHeaderAndListAndLoadsBackTheSamePixels)
{
    Engine e;
    MakeTexture(e);
    const std::string path = TempPath("roundtrip.pxw");
    ASSERT_TRUE(WriteTextureFile(e, path).ok);
    const auto bytes = FileBytes(path);
    ASSERT_EQ(bytes.size(), 4u + 9 + 8201 + 9 + 9);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 3), "PXW");
    EXPECT_EQ(bytes[3], 4);

    Engine loaded;
    ASSERT_TRUE(LoadTextureFile(loaded, path).ok);
    for (int layer = 0; layer < kLayerCount; ++layer)
        EXPECT_EQ(loaded.pixels(layer), e.pixels(layer)) << layer;
    EXPECT_EQ(TextureFileBytes(loaded), bytes);
    UndoLast(loaded);  // the file's last record goes
    EXPECT_EQ(loaded.FilterCount, 3);
}

TEST(TextureFile, EmptyTextureIsFourBytesAndLoadsAsZeroFilters)
{
    Engine e;
    EXPECT_EQ(TextureFileBytes(e), (std::vector<std::uint8_t>{'P', 'X', 'W', 0}));
    Engine other;
    MakeTexture(other);
    const FileReport report = LoadTextureBytes(other, TextureFileBytes(e));
    EXPECT_FALSE(report.ok);
    EXPECT_EQ(report.text, "Texture has 0 filters!");
    EXPECT_EQ(report.title, "Error");
    EXPECT_EQ(other.FilterCount, 0);
    EXPECT_EQ(other.FilterListLength, 0);
    EXPECT_EQ(other.pixels(1), Layer{});
}

TEST(TextureFile, BadFilesAreRefusedAndChangeNothing)
{
    std::vector<std::uint8_t> tooLong = Pxw(1, {FileRecord(Opcode::Clear, {0})});
    tooLong.resize(4 + kListCapacity + 1, 0);
    std::vector<std::uint8_t> picturesPastTheList = Pxw(8, {});
    for (int i = 0; i < 8; ++i) {
        const auto r = PictureRecord(0, 0, 0xFFFFFF, 1);
        picturesPastTheList.insert(picturesPastTheList.end(), r.begin(), r.end());
    }
    auto cutPicture = Pxw(2, {FileRecord(Opcode::Clear, {1}), PictureRecord(0, 0, 0xFFFFFF, 3)});
    cutPicture.pop_back();
    auto thirdByteDiffers = Pxw(1, {FileRecord(Opcode::Clear, {0})});
    thirdByteDiffers[2] = 'X';
    auto cutRecord = Pxw(1, {FileRecord(Opcode::Clear, {1})});
    cutRecord.resize(4 + 4);
    struct Case { const char* what; std::vector<std::uint8_t> file; const char* message; };
    const Case cases[] = {
        {"empty", {}, "File is not an PXW!"},
        {"three bytes", {'P', 'X', 'W'}, "File is not an PXW!"},
        {"third byte differs", thirdByteDiffers, "File is not an PXW!"},
        {"longer than the list", tooLong, "File is too long: its filters do not fit in a texture (65,536 bytes at most)!"},
        {"eight pictures", picturesPastTheList, "File is too long: its filters do not fit in a texture (65,536 bytes at most)!"},
        {"count past the records", Pxw(3, {FileRecord(Opcode::Clear, {1}), FileRecord(Opcode::Clear, {2})}),
         "File is damaged: it ends before its last filter!"},
        {"record cut short", cutRecord, "File is damaged: it ends before its last filter!"},
        {"picture cut short", cutPicture, "File is damaged: it ends before its last filter!"},
    };
    for (const Case& c : cases) {
        Engine e;
        MakeTexture(e);
        const auto before = TextureFileBytes(e);
        const Layer layer1 = e.pixels(1);
        const FileReport report = LoadTextureBytes(e, c.file);
        EXPECT_FALSE(report.ok) << c.what;
        EXPECT_EQ(report.text, c.message) << c.what;
        EXPECT_EQ(report.title, "File error") << c.what;
        EXPECT_EQ(TextureFileBytes(e), before) << c.what;
        EXPECT_EQ(e.pixels(1), layer1) << c.what;
    }
    Engine e;
    const FileReport missing = LoadTextureFile(e, TempPath("no such file.pxw"));
    EXPECT_EQ(missing.text, "File is not an PXW!");
}

TEST(TextureFile, BytesAfterTheCountedRecordsAreNotReplayedAndDropAtSave)
{
    auto file = Pxw(1, {FileRecord(Opcode::ChannelToGrey, {0}), FileRecord(Opcode::Clear, {3})});
    Engine e;
    ASSERT_TRUE(LoadTextureBytes(e, file).ok);
    EXPECT_EQ(e.FilterCount, 1);
    file.resize(4 + 9);
    EXPECT_EQ(TextureFileBytes(e), file);
}

TEST(TextureFile, RecordsWithOutOfRangeBytesDropOutOnLoad)
{
    const auto file = Pxw(4, {FileRecord(Opcode::Clear, {7}), PictureRecord(5, 0, 0xFFFFFF, 0xFF),
                              FileRecord(Opcode::ChannelToGrey, {0, 9}), FileRecord(Opcode::Clear, {2})});
    Engine e;
    ASSERT_TRUE(LoadTextureBytes(e, file).ok);
    EXPECT_EQ(TextureFileBytes(e), Pxw(1, {FileRecord(Opcode::Clear, {2})}));
    EXPECT_EQ(e.PictureCount, 0);
}

TEST(TextureFile, FailedSaveLeavesTheOldFile)
{
    Engine e;
    MakeTexture(e);
    const FileReport noFolder = WriteTextureFile(e, TempPath("missing folder/x.pxw"));
    EXPECT_EQ(noFolder.text, "File creation failed!");
    EXPECT_EQ(noFolder.title, "File error");

    // A target that cannot be replaced (a non-empty folder) keeps what it holds.
    const std::string folder = TempPath("occupied.pxw");
    std::filesystem::create_directories(folder + "/inside");
    EXPECT_FALSE(WriteTextureFile(e, folder).ok);
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/inside"));
    for (const auto& entry : std::filesystem::directory_iterator(testing::ScratchFolder()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST(RecoveryFile, KeepsTheTextureAndItsNamesByteForByte)
{
    const std::vector<std::uint8_t> picture = PictureRecord(2, 0x010203, 0xFFFEFD, 0xA5);
    const Recovery cases[] = {
        {Pxw(0, {}), "", ""},
        {Pxw(2, {FileRecord(Opcode::Clear, {1}), picture}), "/home/me/textures/stone.pxw", "stone.pxw"},
        // A listing opened as a texture keeps no file, only its name.
        {Pxw(1, {FileRecord(Opcode::Invert, {3})}), "", "bricks \xC3\xA9.pxt"},
    };
    for (const Recovery& c : cases) {
        const std::vector<std::uint8_t> bytes = RecoveryFileBytes(c);
        EXPECT_EQ(bytes.size(), 17 + 2 + c.file.size() + 2 + c.name.size() + c.texture.size());
        const std::optional<Recovery> read = ReadRecoveryBytes(bytes);
        ASSERT_TRUE(read) << c.name;
        EXPECT_EQ(read->texture, c.texture);
        EXPECT_EQ(read->file, c.file);
        EXPECT_EQ(read->name, c.name);
    }
    // A path longer than its length field is dropped, the texture is kept.
    const Recovery longPath{Pxw(0, {}), std::string(70000, 'a'), "a"};
    const std::optional<Recovery> read = ReadRecoveryBytes(RecoveryFileBytes(longPath));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->file, "");
    EXPECT_EQ(read->name, "a");
}

TEST(RecoveryFile, RefusesBytesThatDoNotAddUp)
{
    const std::vector<std::uint8_t> good =
        RecoveryFileBytes({Pxw(1, {FileRecord(Opcode::Clear, {0})}), "/t/a.pxw", "a.pxw"});
    const auto cut = [&](std::size_t size) { return std::vector<std::uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(size)); };
    const auto changed = [&](std::size_t at, std::uint8_t value) {
        std::vector<std::uint8_t> bytes = good;
        bytes[at] = value;
        return bytes;
    };
    const std::size_t nameAt = 17 + 2 + 8, textureAt = nameAt + 2 + 5;
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"magic only", cut(17)},
        {"other magic", changed(0, 'z')},
        {"cut in the file's length", cut(18)},
        {"cut in the file's path", cut(20)},
        {"a file length past the end", changed(17, 0xFF)},
        {"cut in the name", cut(nameAt + 3)},
        {"no texture", cut(textureAt)},
        {"texture without PXW", changed(textureAt, 'Q')},
        {"texture cut short", cut(good.size() - 1)},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(ReadRecoveryBytes(c.bytes)) << c.what;
    EXPECT_TRUE(ReadRecoveryBytes(good));
}

TEST(Targa, HeaderRowOrderAndPixelBytes)
{
    Engine e;
    Layer& layer = e.pixels(2);
    layer[255 * 256 + 0] = 0x123456;
    layer[0 * 256 + 255] = 0xABCDEF;
    layer[7 * 256 + 9] = 0x010203;
    const std::string path = TempPath("layer.tga");
    ASSERT_TRUE(ExportTarga(e, 2, path).ok);
    ASSERT_TRUE(ExportTarga(e, 2, path).ok);  // the second export replaces the first completely
    const auto bytes = FileBytes(path);
    ASSERT_EQ(bytes.size(), 196626u);
    const std::vector<std::uint8_t> header{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0x18, 0x00};
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 18), header);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 18, bytes.begin() + 21), (std::vector<std::uint8_t>{0x56, 0x34, 0x12}));
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.end() - 3, bytes.end()), (std::vector<std::uint8_t>{0xEF, 0xCD, 0xAB}));
    const std::size_t at = 18 + std::size_t(255 - 7) * 768 + 9 * 3;
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + at, bytes.begin() + at + 3), (std::vector<std::uint8_t>{3, 2, 1}));
}

}  // namespace
}  // namespace zirvane
