// Pictures for the Picture page from image files as well as .raw files: an
// image is scaled to 256 x 256 and turned into the 8192 bytes of a 1-bit
// picture, so that its record and the texture file are exactly those of a
// .raw import.
#pragma once

#include <QImage>
#include <QString>

#include <optional>

#include "engine/formats/picture_file.h"
#include "engine/formats/picture_import.h"

namespace zirvane::ui {

class Dialogs;

// The open dialog's file types: everything the import reads first, then the
// .raw files alone, then the images alone.
inline constexpr const char* kPictureFilter =
    "Pictures (*.raw *.png *.bmp *.jpg *.gif *.pbm *.pgm)|*.RAW;*.PNG;*.BMP;*.JPG;*.JPEG;*.GIF;*.PBM;*.PGM";
inline constexpr const char* kRawFilter = "Raw files (*.raw)|*.RAW";
inline constexpr const char* kImageFilter =
    "Images (*.png *.bmp *.jpg *.jpeg *.gif *.pbm *.pgm)|*.PNG;*.BMP;*.JPG;*.JPEG;*.GIF;*.PBM;*.PGM";
// The name under which the dialogs keep the type last chosen in it.
inline constexpr const char* kPictureDialog = "Picture";
inline constexpr const char* kNotAPicture = "File is not a picture that can be read!";

// The picture an image gives: scaled to 256 x 256 (ignoring its proportions)
// and turned into bits by the engine's picture importer (PictureFromPixels:
// laid over black, a set bit, colour 1, where the luma is at least 128).
PictureBytes PictureFromImage(const QImage& image, Halftone halftone);

// What a picture file holds. A .raw file, or a file of another name that Qt
// cannot read as an image, must be exactly 8192 bytes ("File is not 8192
// bytes!"); a file named as an image (.png, .jpg, …) that will not decode as
// one, or that only looks like an image, is "File is not a picture that can
// be read!". Both with the title "File error".
struct PictureRead {
    std::optional<PictureBytes> picture;
    QString failure;  // the message text when there is no picture
};
PictureRead ReadPictureFile(const QString& path, Halftone halftone);

// The same, reporting a failure in a message box with OK and Cancel.
std::optional<PictureBytes> ReadPictureFile(Dialogs& dialogs, const QString& path, Halftone halftone);

// Whether a path names a file the picture import reads (a .raw or an image type).
bool IsPictureFileName(const QString& path);

}  // namespace zirvane::ui
