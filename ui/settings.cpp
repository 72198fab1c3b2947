#include "ui/settings.h"

#include <QCoreApplication>

#include <algorithm>

#include "engine/core/layers_at.h"

namespace zirvane::ui {
namespace {

constexpr const char* kRecentKey = "recentFiles";
constexpr const char* kHeightKey = "normalMap/height";
constexpr const char* kStrengthKey = "normalMap/strength";
constexpr const char* kDirectXKey = "normalMap/directX";
constexpr const char* kSixteenBitsKey = "normalMap/sixteenBits";
constexpr const char* kExportSizeKey = "export/size";
constexpr const char* kPackSourceKeys[] = {"packChannels/red", "packChannels/green", "packChannels/blue",
                                           "packChannels/alpha"};
constexpr const char* kPackFormatKey = "packChannels/format";
constexpr const char* kPackDdsKey = "packChannels/dds";
constexpr const char* kPackSrgbKey = "packChannels/srgb";
// What the DDS encoding is kept as when none is named.
constexpr const char* kDefaultEncoding = "default";
constexpr const char* kZoomKey = "tiledView/zoom";

QString FolderKey(const QString& dialog) { return "lastFolders/" + QString(dialog).replace('/', ' '); }
QString FileTypeKey(const QString& dialog) { return "fileTypes/" + QString(dialog).replace('/', ' '); }

}  // namespace

void NameApplication()
{
    QCoreApplication::setOrganizationName(kOrganisationName);
    QCoreApplication::setApplicationName(kApplicationName);
}

Settings::Settings() : settings_(kOrganisationName, kApplicationName) {}

QStringList Settings::recentFiles() const
{
    QStringList files = settings_.value(kRecentKey).toStringList();
    files.removeAll(QString());
    files.removeDuplicates();
    return files.mid(0, kRecentFiles);
}

bool Settings::addRecentFile(const QString& path)
{
    QStringList files = recentFiles();
    files.removeAll(path);
    files.prepend(path);
    files = files.mid(0, kRecentFiles);
    if (settings_.value(kRecentKey).toStringList() == files)
        return false;
    settings_.setValue(kRecentKey, files);
    return true;
}

void Settings::removeRecentFile(const QString& path)
{
    QStringList files = recentFiles();
    files.removeAll(path);
    settings_.setValue(kRecentKey, files);
}

QString Settings::lastFolder(const QString& dialog) const { return settings_.value(FolderKey(dialog)).toString(); }

void Settings::setLastFolder(const QString& dialog, const QString& folder) { settings_.setValue(FolderKey(dialog), folder); }

int Settings::lastFileType(const QString& dialog) const
{
    return std::max(0, settings_.value(FileTypeKey(dialog), 0).toInt());
}

void Settings::setLastFileType(const QString& dialog, int type) { settings_.setValue(FileTypeKey(dialog), type); }

Settings::NormalMap Settings::normalMap(const NormalMap& fallback) const
{
    return {std::clamp(settings_.value(kHeightKey, fallback.height).toInt(), 0, 3),
            std::clamp(settings_.value(kStrengthKey, fallback.strength).toInt(), 1, 255),
            settings_.value(kDirectXKey, fallback.directX).toBool(),
            settings_.value(kSixteenBitsKey, fallback.sixteenBits).toBool()};
}

void Settings::setNormalMap(const NormalMap& normalMap)
{
    settings_.setValue(kHeightKey, normalMap.height);
    settings_.setValue(kStrengthKey, normalMap.strength);
    settings_.setValue(kDirectXKey, normalMap.directX);
    settings_.setValue(kSixteenBitsKey, normalMap.sixteenBits);
}

// Each part is kept as the text the command line takes ("1.R", "png", "bc3"),
// read back by the engine's own parsers.
ImageExport Settings::packChannels(const ImageExport& fallback) const
{
    ImageExport choice = fallback;
    choice.grey = false;
    const auto text = [&](const char* key) { return settings_.value(key).toString().toStdString(); };
    LayerChannel* sources[] = {&choice.packing.red, &choice.packing.green, &choice.packing.blue};
    for (int c = 0; c < 3; ++c)
        if (const auto source = ParseChannelSource(text(kPackSourceKeys[c])))
            *sources[c] = *source;
    if (settings_.contains(kPackSourceKeys[3])) {
        const std::string alpha = text(kPackSourceKeys[3]);
        if (alpha.empty())
            choice.packing.alpha.reset();
        else if (const auto source = ParseChannelSource(alpha))
            choice.packing.alpha = *source;
    }
    if (const auto format = OutputFormatNamed(text(kPackFormatKey)))
        choice.format = *format;
    const std::string dds = text(kPackDdsKey);
    if (dds == kDefaultEncoding)
        choice.dds.reset();
    else if (const auto encoding = ParseDdsFormat(dds))
        choice.dds = *encoding;
    choice.srgb = settings_.value(kPackSrgbKey, fallback.srgb).toBool();
    return choice;
}

void Settings::setPackChannels(const ImageExport& choice)
{
    const LayerChannel* sources[] = {&choice.packing.red, &choice.packing.green, &choice.packing.blue};
    for (int c = 0; c < 3; ++c)
        settings_.setValue(kPackSourceKeys[c], QString::fromStdString(ChannelSourceText(*sources[c])));
    settings_.setValue(kPackSourceKeys[3],
                       choice.packing.alpha ? QString::fromStdString(ChannelSourceText(*choice.packing.alpha)) : QString());
    settings_.setValue(kPackFormatKey, QString(OutputFormatExtension(choice.format) + 1));
    settings_.setValue(kPackDdsKey, choice.dds ? DdsFormatName(*choice.dds) : kDefaultEncoding);
    settings_.setValue(kPackSrgbKey, choice.srgb);
}

int Settings::tiledZoom() const
{
    const int zoom = settings_.value(kZoomKey, 1).toInt();
    return zoom >= 0 && zoom <= 2 ? zoom : 1;
}

void Settings::setTiledZoom(int zoom) { settings_.setValue(kZoomKey, zoom); }

int Settings::exportSize() const
{
    const int side = settings_.value(kExportSizeKey, kSide).toInt();
    return IsRenderSide(side) ? side : kSide;
}

void Settings::setExportSize(int side) { settings_.setValue(kExportSizeKey, side); }

}  // namespace zirvane::ui
