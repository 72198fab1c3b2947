#include "ui/picture_import.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <array>

#include "engine/formats/texture_file.h"
#include "ui/dialogs.h"

namespace zirvane::ui {
namespace {

// Luminance in thousandths of a channel step: 0.299 R + 0.587 G + 0.114 B.
constexpr int kWhite = 255000;
// 50 %: half of 255, so grey 128 is light and grey 127 dark.
constexpr int kHalf = kWhite / 2;

void SetBit(PictureBytes& picture, int x, int y) { picture[y * 32 + (x >> 3)] |= std::uint8_t(1u << (x & 7)); }

}  // namespace

PictureBytes PictureFromImage(const QImage& image, Halftone halftone)
{
    PictureBytes picture{};
    if (image.isNull())
        return picture;
    // Premultiplied colours are the image laid over black.
    QImage square = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (square.size() != QSize(kSide, kSide))
        square = square.scaled(kSide, kSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    // The error still to come for this row and the next, one spare entry at
    // each end so the neighbours off the picture need no test.
    std::array<int, kSide + 2> here{}, below{};
    for (int y = 0; y < kSide; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(square.constScanLine(y));
        for (int x = 0; x < kSide; ++x) {
            const QRgb p = line[x];
            const int value = 299 * qRed(p) + 587 * qGreen(p) + 114 * qBlue(p) + here[x + 1];
            const bool light = value >= kHalf;
            if (light)
                SetBit(picture, x, y);
            if (halftone == Halftone::FloydSteinberg) {
                // 7/16 right, 3/16 below left, 5/16 below, 1/16 below right;
                // the last share takes the rounding so no error is lost.
                const int error = value - (light ? kWhite : 0);
                const int right = error * 7 / 16, belowLeft = error * 3 / 16, straightBelow = error * 5 / 16;
                here[x + 2] += right;
                below[x] += belowLeft;
                below[x + 1] += straightBelow;
                below[x + 2] += error - right - belowLeft - straightBelow;
            }
        }
        here = below;
        below.fill(0);
    }
    return picture;
}

PictureRead ReadPictureFile(const QString& path, Halftone halftone)
{
    if (QFileInfo(path).suffix().compare("raw", Qt::CaseInsensitive) != 0) {
        QImageReader reader(path);
        if (reader.canRead()) {
            const QImage image = reader.read();
            if (image.isNull())
                return {std::nullopt, kNotAPicture};
            return {PictureFromImage(image, halftone), {}};
        }
    }
    // A .raw file, and any file that is no image, keeps the exact-size rule.
    if (std::optional<PictureBytes> raw = ReadRawPicture(QFile::encodeName(path).toStdString()))
        return {raw, {}};
    return {std::nullopt, kNot8192};
}

std::optional<PictureBytes> ReadPictureFile(Dialogs& dialogs, const QString& path, Halftone halftone)
{
    PictureRead read = ReadPictureFile(path, halftone);
    if (!read.picture)
        dialogs.message(read.failure, kFileError, Dialogs::Buttons::OkCancel);
    return read.picture;
}

bool IsPictureFileName(const QString& path)
{
    static const QStringList suffixes = {"raw", "png", "bmp", "jpg", "jpeg", "gif", "pbm", "pgm"};
    return suffixes.contains(QFileInfo(path).suffix(), Qt::CaseInsensitive);
}

}  // namespace zirvane::ui
