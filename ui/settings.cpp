#include "ui/settings.h"

#include <QCoreApplication>

#include <algorithm>

namespace zirvane::ui {
namespace {

constexpr const char* kRecentKey = "recentFiles";
constexpr const char* kHeightKey = "normalMap/height";
constexpr const char* kStrengthKey = "normalMap/strength";
constexpr const char* kDirectXKey = "normalMap/directX";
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

void Settings::addRecentFile(const QString& path)
{
    QStringList files = recentFiles();
    files.removeAll(path);
    files.prepend(path);
    settings_.setValue(kRecentKey, files.mid(0, kRecentFiles));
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
            settings_.value(kDirectXKey, fallback.directX).toBool()};
}

void Settings::setNormalMap(const NormalMap& normalMap)
{
    settings_.setValue(kHeightKey, normalMap.height);
    settings_.setValue(kStrengthKey, normalMap.strength);
    settings_.setValue(kDirectXKey, normalMap.directX);
}

int Settings::tiledZoom() const
{
    const int zoom = settings_.value(kZoomKey, 1).toInt();
    return zoom >= 0 && zoom <= 2 ? zoom : 1;
}

void Settings::setTiledZoom(int zoom) { settings_.setValue(kZoomKey, zoom); }

}  // namespace zirvane::ui
