#include "ui/qt_dialogs.h"

#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include <algorithm>

#include "ui/settings.h"

namespace zirvane::ui {

QString QtFilter(const QString& designFilter)
{
    const QStringList parts = designFilter.split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        // The description's own "(*.pxw)" is only text; the patterns come from the second field.
        if (const qsizetype open = description.lastIndexOf('('); open > 0 && description.endsWith(')'))
            description = description.left(open).trimmed();
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(';', Qt::SkipEmptyParts)) {
            for (const QString& variant : {pattern.trimmed().toLower(), pattern.trimmed().toUpper()})
                if (!patterns.contains(variant))
                    patterns << variant;
        }
        filters << description + " (" + patterns.join(' ') + ")";
    }
    return filters.join(";;");
}

void QtDialogs::message(const QString& text, const QString& title, Buttons buttons)
{
    QMessageBox box(QMessageBox::NoIcon, title, text,
                    buttons == Buttons::OkCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok,
                    parent_);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

bool QtDialogs::ask(const QString& text, const QString& title, bool yesIsDefault)
{
    return QMessageBox::question(parent_, title, text, QMessageBox::Yes | QMessageBox::No,
                                 yesIsDefault ? QMessageBox::Yes : QMessageBox::No) == QMessageBox::Yes;
}

Dialogs::SaveAnswer QtDialogs::askToSave(const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                    parent_);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return SaveAnswer::Save;
    case QMessageBox::Discard:
        return SaveAnswer::Discard;
    default:
        return SaveAnswer::Cancel;
    }
}

std::optional<QString> QtDialogs::openFile(const QString& filter)
{
    const std::optional<SaveChoice> chosen = runFileDialog(QFileDialog::AcceptOpen, {{filter, QString()}});
    return chosen ? std::optional<QString>(chosen->name) : std::nullopt;
}

std::optional<Dialogs::OpenChoice> QtDialogs::openFileOfTypes(const QStringList& filters, int initialType)
{
    std::vector<FileType> types;
    for (const QString& filter : filters)
        types.push_back({filter, QString()});
    return runFileDialog(QFileDialog::AcceptOpen, types, initialType);
}

int QtDialogs::lastFileType(const QString& dialog) const { return Settings().lastFileType(dialog); }

void QtDialogs::rememberFileType(const QString& dialog, int type) { Settings().setLastFileType(dialog, type); }

std::optional<QString> QtDialogs::saveFile(const QString& filter, const QString& defaultSuffix)
{
    const std::optional<SaveChoice> chosen = runFileDialog(QFileDialog::AcceptSave, {{filter, defaultSuffix}});
    return chosen ? std::optional<QString>(chosen->name) : std::nullopt;
}

std::optional<Dialogs::SaveChoice> QtDialogs::saveFileOfTypes(const std::vector<FileType>& types)
{
    return runFileDialog(QFileDialog::AcceptSave, types);
}

QString QtDialogs::fileDialogName(int mode, const QString& firstFilter)
{
    return (mode == QFileDialog::AcceptOpen ? "Open " : "Save ") + QtFilter(firstFilter).section(" (", 0, 0);
}

std::optional<Dialogs::SaveChoice> QtDialogs::runFileDialog(int mode, const std::vector<FileType>& types,
                                                            int initialType)
{
    QStringList filters;
    for (const FileType& type : types)
        filters << QtFilter(type.filter);
    const QString name = fileDialogName(mode, types.front().filter);
    Settings settings;
    QFileDialog dialog(parent_, QString(), settings.lastFolder(name), filters.join(";;"));
    dialog.setAcceptMode(QFileDialog::AcceptMode(mode));
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (initialType > 0 && initialType < filters.size())
        dialog.selectNameFilter(filters[initialType]);
    // The default suffix follows the file type chosen in the dialog.
    dialog.setDefaultSuffix(types[std::size_t(std::clamp<qsizetype>(initialType, 0, filters.size() - 1))].defaultSuffix);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        if (const qsizetype chosen = filters.indexOf(filter); chosen >= 0)
            dialog.setDefaultSuffix(types[chosen].defaultSuffix);
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString file = dialog.selectedFiles().constFirst();
    settings.setLastFolder(name, QFileInfo(file).absolutePath());
    return SaveChoice{file, int(std::max<qsizetype>(0, filters.indexOf(dialog.selectedNameFilter())))};
}

std::optional<QColor> QtDialogs::chooseColour(const QColor& initial)
{
    const QColor colour = QColorDialog::getColor(initial, parent_);
    if (!colour.isValid())
        return std::nullopt;
    return colour;
}

}  // namespace zirvane::ui
