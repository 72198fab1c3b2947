// What the window keeps between runs, in QSettings under the organisation
// "Zirvane" and the application "zirvane": the recent files, the folder each
// file dialog last used and the file type chosen in it, the normal map's
// settings, the last channel packing and the tiled view's zoom.
// The same names give the folder of the recovery files
// (QStandardPaths::AppLocalDataLocation). Values read back are held to their
// ranges, so a settings file edited by hand cannot put a control out of range.
#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>

#include "engine/formats/image_export.h"

namespace zirvane::ui {

inline constexpr const char* kOrganisationName = "Zirvane";
inline constexpr const char* kApplicationName = "zirvane";

// Gives the application the names above (the program and the test programs).
void NameApplication();

class Settings {
public:
    static constexpr int kRecentFiles = 10;

    Settings();

    // Most recent first, at most 10.
    QStringList recentFiles() const;
    // Puts the file first, once; whether the list changed. A list that
    // stays as it is is not written again: every write of the settings file
    // waits for the disk.
    bool addRecentFile(const QString& path);
    void removeRecentFile(const QString& path);

    // The folder a file dialog (named by what it does and its first file
    // type, "Open Pxw files") last took a file from; empty before the first.
    QString lastFolder(const QString& dialog) const;
    void setLastFolder(const QString& dialog, const QString& folder);

    // The file type (an index into its list) last chosen in a dialog that
    // offers several; 0 before the first.
    int lastFileType(const QString& dialog) const;
    void setLastFileType(const QString& dialog, int type);

    // The normal map's height source (an item of its chooser, 0-3), strength
    // (1-255), DirectX choice and 16-bit PNG choice; `fallback` for what was
    // never set.
    struct NormalMap {
        int height;
        int strength;
        bool directX;
        bool sixteenBits;
    };
    NormalMap normalMap(const NormalMap& fallback) const;
    void setNormalMap(const NormalMap& normalMap);

    // The Pack channels… window's last choice: its sources, format, DDS
    // encoding and sRGB mark (grey is never kept); `fallback` for each part
    // never set or not readable.
    ImageExport packChannels(const ImageExport& fallback) const;
    void setPackChannels(const ImageExport& choice);

    // The side exports render at: one of the render sides, 256 when never set
    // or not one of them.
    int exportSize() const;
    void setExportSize(int side);

    // 1 or 2 screen pixels per layer pixel in the tiled view, or 0: fitted to its window.
    int tiledZoom() const;
    void setTiledZoom(int zoom);

private:
    mutable QSettings settings_;
};

}  // namespace zirvane::ui
