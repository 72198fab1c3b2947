// Pictures from image files: scaling, the luma threshold over black, Floyd-Steinberg
// dithering, the bit order of the 8192 bytes, which files take which road, and
// one picture for one PNG whether the window or a listing reads it.
#include <QBuffer>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <bit>
#include <numeric>

#include "engine/formats/listing.h"
#include "ui/picture_import.h"
#include "ui_fixture.h"

namespace zirvane::ui::testing {
namespace {

QImage Filled(QSize size, QColor colour, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, format);
    image.fill(colour);
    return image;
}

QImage WithPixel(int x, int y)
{
    QImage image = Filled({256, 256}, Qt::black);
    image.setPixelColor(x, y, Qt::white);
    return image;
}

// Left half white, right half black.
QImage Halves(QSize size)
{
    QImage image = Filled(size, Qt::black);
    QPainter(&image).fillRect(0, 0, size.width() / 2, size.height(), Qt::white);
    return image;
}

int SetBits(const PictureBytes& picture)
{
    return std::accumulate(picture.begin(), picture.end(), 0,
                           [](int sum, std::uint8_t b) { return sum + std::popcount(unsigned(b)); });
}

PictureBytes Bytes(std::initializer_list<std::pair<int, std::uint8_t>> set, std::uint8_t rest = 0)
{
    PictureBytes picture;
    picture.fill(rest);
    for (auto [at, value] : set)
        picture[at] = value;
    return picture;
}

TEST(PictureImport, ThresholdAndBitOrder)
{
    struct Case {
        const char* what;
        QImage image;
        PictureBytes expected;
    };
    const Case cases[] = {
        {"pixel (0, 0) is bit 0 of byte 0", WithPixel(0, 0), Bytes({{0, 0x01}})},
        {"pixel (7, 0) is bit 7", WithPixel(7, 0), Bytes({{0, 0x80}})},
        {"pixel (0, 1) starts byte 32", WithPixel(0, 1), Bytes({{32, 0x01}})},
        {"grey 127 is dark", Filled({256, 256}, QColor(127, 127, 127)), Bytes({})},
        {"grey 128 is light", Filled({256, 256}, QColor(128, 128, 128)), Bytes({}, 0xFF)},
        {"green weighs most", Filled({256, 256}, QColor(0, 255, 0)), Bytes({}, 0xFF)},
        {"red and blue together are dark", Filled({256, 256}, QColor(255, 0, 255)), Bytes({})},
        {"(255, 60, 255) is luma 140, light", Filled({256, 256}, QColor(255, 60, 255)), Bytes({}, 0xFF)},
        {"green 219 is luma 128, light", Filled({256, 256}, QColor(0, 219, 0)), Bytes({}, 0xFF)},
        {"green 218 is luma 127, dark", Filled({256, 256}, QColor(0, 218, 0)), Bytes({})},
        {"transparent counts as black", Filled({256, 256}, QColor(255, 255, 255, 0), QImage::Format_ARGB32),
         Bytes({})},
        {"white at alpha 128 is grey 128 over black",
         Filled({256, 256}, QColor(255, 255, 255, 128), QImage::Format_ARGB32), Bytes({}, 0xFF)},
        {"white at alpha 127 is grey 127", Filled({256, 256}, QColor(255, 255, 255, 127), QImage::Format_ARGB32),
         Bytes({})},
        {"grey 200 at alpha 163 rounds to 128", Filled({256, 256}, QColor(200, 200, 200, 163), QImage::Format_ARGB32),
         Bytes({}, 0xFF)},
        {"a small image fills the picture", Filled({3, 5}, Qt::white), Bytes({}, 0xFF)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(PictureFromImage(c.image, Halftone::Threshold) == c.expected) << c.what;

    // Scaled to 256 x 256 whatever its proportions: every row is the same halves.
    const PictureBytes halves = PictureFromImage(Halves({512, 96}), Halftone::Threshold);
    for (int y = 0; y < 256; ++y)
        for (int b = 0; b < 32; ++b)
            if (b < 15 || b > 16) {
                ASSERT_EQ(halves[y * 32 + b], b < 16 ? 0xFF : 0x00) << y << " " << b;
            }
}

TEST(PictureImport, FloydSteinbergKeepsTheGreyLevel)
{
    for (int grey : {64, 128, 192}) {
        const QImage image = Filled({256, 256}, QColor(grey, grey, grey));
        const double share = SetBits(PictureFromImage(image, Halftone::FloydSteinberg)) / 65536.0;
        EXPECT_NEAR(share, grey / 255.0, 0.005) << grey;
        EXPECT_EQ(SetBits(PictureFromImage(image, Halftone::Threshold)), grey < 128 ? 0 : 65536) << grey;
    }
    // The dither sees a pixel's luma only: a colour dithers exactly as the grey of its luma.
    const struct {
        QColor colour;
        int luma;
    } colours[] = {{QColor(255, 60, 255), 140}, {QColor(0, 219, 0), 128}, {QColor(200, 200, 200, 163), 128}};
    for (const auto& c : colours) {
        const PictureBytes colour = PictureFromImage(Filled({256, 256}, c.colour, QImage::Format_ARGB32),
                                                     Halftone::FloydSteinberg);
        EXPECT_TRUE(colour == PictureFromImage(Filled({256, 256}, QColor(c.luma, c.luma, c.luma)),
                                               Halftone::FloydSteinberg))
            << c.colour.name(QColor::HexArgb).toStdString();
    }
    // Black and white have no error to spread.
    EXPECT_EQ(SetBits(PictureFromImage(Filled({256, 256}, Qt::black), Halftone::FloydSteinberg)), 0);
    EXPECT_EQ(SetBits(PictureFromImage(Filled({256, 256}, Qt::white), Halftone::FloydSteinberg)), 65536);
}

class PictureFiles : public ::testing::Test {
protected:
    QString path(const QString& name) const { return folder.filePath(name); }
    void write(const QString& name, const QByteArray& bytes) const { WriteFile(path(name), bytes); }
    QTemporaryDir folder;
};

TEST_F(PictureFiles, EveryImageTypeGivesThePictureOfItsPixels)
{
    const QImage halves = Halves({256, 256});
    const PictureBytes expected = PictureFromImage(halves, Halftone::Threshold);
    for (const char* name : {"h.png", "h.bmp", "h.jpg", "h.jpeg", "h.pbm", "h.pgm", "H.PNG"}) {
        ASSERT_TRUE(halves.save(path(name), nullptr, 100)) << name;
        const PictureRead read = ReadPictureFile(path(name), Halftone::Threshold);
        ASSERT_TRUE(read.picture) << name << " " << read.failure.toStdString();
        EXPECT_TRUE(*read.picture == expected) << name;
    }
    // Qt reads GIF but does not write it: one white pixel, by hand.
    write("white.gif", QByteArray::fromHex("47494638396101000100800000ffffff0000002c00000000010001000002024401003b"));
    const PictureRead gif = ReadPictureFile(path("white.gif"), Halftone::Threshold);
    ASSERT_TRUE(gif.picture) << gif.failure.toStdString();
    EXPECT_EQ(SetBits(*gif.picture), 65536);
}

// The fault one importer mends: the same PNG gave other bits through a listing's file= than through the window.
TEST_F(PictureFiles, APngGivesOnePictureThroughTheListingAndTheWindow)
{
    QImage image(256, 256, QImage::Format_ARGB32);
    std::uint32_t state = 20240601;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            state = state * 1664525u + 1013904223u;
            // Half the pixels opaque, the rest of any alpha.
            const std::uint32_t colour = state >> 8, alpha = (state & 0x80) ? 255 : state & 0x7F;
            image.setPixel(x, y, alpha << 24 | colour);
        }
    ASSERT_TRUE(image.save(path("mix.png")));
    const BuiltTexture built = BuildTexture("picture file=mix.png", folder.path().toStdString());
    ASSERT_FALSE(built.error) << built.error->message;
    const PictureRead read = ReadPictureFile(path("mix.png"), Halftone::Threshold);
    ASSERT_TRUE(read.picture);
    ASSERT_EQ(built.file.size(), 4u + 9u + kPictureBytes);
    EXPECT_TRUE(std::equal(read.picture->begin(), read.picture->end(), built.file.begin() + 13));
    const int set = SetBits(*read.picture);
    EXPECT_GT(set, 10000);
    EXPECT_LT(set, 55536);
}

TEST_F(PictureFiles, RawFilesAndNonImagesKeepTheExactSizeRule)
{
    QByteArray raw(kPictureBytes, '\0');
    for (int i = 0; i < raw.size(); ++i)
        raw[i] = char(i * 37 + 11);
    QByteArray png;
    {
        QImage image = Filled({256, 256}, Qt::white);
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    struct Case {
        const char* name;
        QByteArray bytes;
        QString failure;  // empty when the bytes are the picture
    };
    const Case cases[] = {
        {"p.raw", raw, {}},
        {"P.RAW", raw, {}},
        {"noname", raw, {}},
        {"short.raw", raw.left(8191), "File is not 8192 bytes!"},
        {"long.raw", raw + "x", "File is not 8192 bytes!"},
        {"picture.raw", png, "File is not 8192 bytes!"},  // a .raw is never read as an image
        {"notes.txt", "hello", "File is not 8192 bytes!"},
        // Named as an image: an image or nothing, whatever its size.
        {"notes.png", "hello", "File is not a picture that can be read!"},
        {"sized.JPG", raw, "File is not a picture that can be read!"},
        {"broken.png", QByteArray::fromHex("89504e470d0a1a0a") + QByteArray(100, 'x'),
         "File is not a picture that can be read!"},
    };
    for (const Case& c : cases) {
        write(c.name, c.bytes);
        const PictureRead read = ReadPictureFile(path(c.name), Halftone::FloydSteinberg);
        EXPECT_EQ(read.failure, c.failure) << c.name;
        if (c.failure.isEmpty()) {
            ASSERT_TRUE(read.picture) << c.name;
            EXPECT_TRUE(std::equal(read.picture->begin(), read.picture->end(),
                                   reinterpret_cast<const std::uint8_t*>(raw.constData())))
                << c.name;
        }
    }
    const PictureRead missing = ReadPictureFile(path("missing.raw"), Halftone::Threshold);
    EXPECT_EQ(missing.failure, "File is not 8192 bytes!\nNo such file");

    FakeDialogs dialogs;
    EXPECT_FALSE(ReadPictureFile(dialogs, path("short.raw"), Halftone::Threshold));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "File is not 8192 bytes!");
    EXPECT_EQ(dialogs.messages[0].title, "File error");
    EXPECT_EQ(dialogs.messages[0].buttons, Dialogs::Buttons::OkCancel);
}

}  // namespace
}  // namespace zirvane::ui::testing
