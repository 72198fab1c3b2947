#include "ui/picture_import.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <vector>

#include "engine/formats/file_io.h"
#include "engine/formats/listing.h"
#include "engine/formats/texture_file.h"
#include "ui/dialogs.h"

namespace zirvane::ui {

PictureBytes PictureFromImage(const QImage& image, Halftone halftone)
{
    if (image.isNull())
        return PictureBytes{};
    QImage square = image;
    // Scaled with premultiplied colours, so transparent pixels lend their
    // colour to no neighbour.
    if (square.size() != QSize(kSide, kSide))
        square = image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                     .scaled(kSide, kSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    square = square.convertToFormat(QImage::Format_ARGB32);
    std::vector<std::uint32_t> pixels(kPixels);
    for (int y = 0; y < kSide; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(square.constScanLine(y));
        std::copy(line, line + kSide, pixels.begin() + y * kSide);
    }
    return PictureFromPixels(std::span<const std::uint32_t, kPixels>(pixels.data(), kPixels), halftone);
}

namespace {

const QStringList& ImageSuffixes()
{
    static const QStringList suffixes = {"png", "bmp", "jpg", "jpeg", "gif", "pbm", "pgm"};
    return suffixes;
}

}  // namespace

PictureRead ReadPictureFile(const QString& path, Halftone halftone)
{
    // Read as the engine reads any file: only a regular one, never waiting on
    // a FIFO or device, and no longer than a listing may be.
    std::vector<std::uint8_t> bytes;
    const FileRead read = ReadFileBytes(QFile::encodeName(path).toStdString(), bytes, kLongestListing);
    if (read.result == ReadResult::Failed)
        return {std::nullopt, QString(kNot8192) + "\n" + QString::fromStdString(read.reason)};
    const QString suffix = QFileInfo(path).suffix();
    if (read.result == ReadResult::Read && suffix.compare("raw", Qt::CaseInsensitive) != 0) {
        QByteArray data(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        if (reader.canRead()) {
            const QImage image = reader.read();
            if (image.isNull())
                return {std::nullopt, kNotAPicture};
            return {PictureFromImage(image, halftone), {}};
        }
        // Named as an image, it is one or nothing: never a raw picture by its size.
        if (ImageSuffixes().contains(suffix, Qt::CaseInsensitive))
            return {std::nullopt, kNotAPicture};
    }
    // A .raw file, and any file that is no image, keeps the exact-size rule.
    if (read.result == ReadResult::Read)
        if (std::optional<PictureBytes> raw = DecodeRawPicture(bytes))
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
    const QString suffix = QFileInfo(path).suffix();
    return suffix.compare("raw", Qt::CaseInsensitive) == 0 || ImageSuffixes().contains(suffix, Qt::CaseInsensitive);
}

}  // namespace zirvane::ui
