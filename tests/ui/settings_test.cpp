// What the program keeps between runs: the Recent list, the normal map's
// settings, the tiled view's zoom and the folder of each file dialog, each
// found again by a window started after the first.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>

#include <sys/stat.h>

#include "ui/qt_dialogs.h"
#include "ui/seamless_view.h"
#include "ui/settings.h"
#include "ui_fixture.h"

namespace zirvane::ui::testing {
namespace {

class KeptSettings : public FormTest {
protected:
    QStringList recentItems()
    {
        QStringList items;
        auto* list = find<QComboBox>("Recentkiezer");
        for (int i = 0; i < list->count(); ++i)
            items << list->itemText(i);
        return items;
    }
    // A texture file of one clear.
    QString textureFile(const QString& name)
    {
        WriteFile(path(name), QByteArray("PXW\1\6\0\0\0\0\0\0\0\0", 13));
        return path(name);
    }
};

TEST_F(KeptSettings, TheNormalMapsSettingsTheExportSizeAndTheTiledViewsZoomSurviveARestart)
{
    auto* size = find<QComboBox>("Exportsizekiezer");
    EXPECT_EQ(size->currentData().toInt(), 256);
    size->setCurrentIndex(size->findData(2048));
    EXPECT_EQ(find<RadioGroup>("Normalmapchannelkiezer")->itemIndex(), 3);
    EXPECT_EQ(find<QSpinBox>("Normalmapstrengthkiezer")->value(), 4);
    EXPECT_EQ(form->openSeamlessView(1).zoom(), SeamlessView::Zoom::One);
    choose("Normalmapchannelkiezer", 1);
    count("Normalmapstrengthkiezer", 9);
    find<QCheckBox>("Normalmapdirectx")->setChecked(true);
    EXPECT_FALSE(find<QCheckBox>("Normalmap16bit")->isChecked());
    find<QCheckBox>("Normalmap16bit")->setChecked(true);
    form->openSeamlessView(1).findChild<QAbstractButton*>("Seamless2x")->click();

    freshWindow();
    EXPECT_EQ(find<QComboBox>("Exportsizekiezer")->currentData().toInt(), 2048);
    EXPECT_EQ(find<RadioGroup>("Normalmapchannelkiezer")->itemIndex(), 1);
    EXPECT_EQ(find<QSpinBox>("Normalmapstrengthkiezer")->value(), 9);
    EXPECT_TRUE(find<QCheckBox>("Normalmapdirectx")->isChecked());
    EXPECT_TRUE(find<QCheckBox>("Normalmap16bit")->isChecked());
    EXPECT_EQ(form->openSeamlessView(3).zoom(), SeamlessView::Zoom::Two);
    form->openSeamlessView(3).findChild<QAbstractButton*>("Seamlessfit")->click();
    freshWindow();
    EXPECT_EQ(form->openSeamlessView(2).zoom(), SeamlessView::Zoom::Fit);

    // A settings file edited by hand puts no control out of its range.
    {
        QSettings settings(kOrganisationName, kApplicationName);
        settings.setValue("normalMap/height", 7);
        settings.setValue("normalMap/strength", 1000);
        settings.setValue("tiledView/zoom", -3);
        settings.setValue("export/size", 300);
    }
    freshWindow();
    EXPECT_EQ(find<QComboBox>("Exportsizekiezer")->currentData().toInt(), 256);
    EXPECT_EQ(find<RadioGroup>("Normalmapchannelkiezer")->itemIndex(), 3);
    EXPECT_EQ(find<QSpinBox>("Normalmapstrengthkiezer")->value(), 255);
    EXPECT_EQ(form->openSeamlessView(0).zoom(), SeamlessView::Zoom::One);
}

TEST_F(KeptSettings, TheRecentListKeepsTheTenLastFilesOpenedOrSavedAndDropsThoseThatAreGone)
{
    auto* list = find<QComboBox>("Recentkiezer");
    EXPECT_FALSE(list->isEnabled());
    EXPECT_EQ(list->placeholderText(), "No recent files");

    click("ClearButton");
    dialogs.saveAnswers = {path("a.pxw")};
    click("Button1");
    dialogs.openAnswers = {textureFile("b.pxw")};
    click("Loadpxwknop");
    WriteFile(path("c.pxt"), "clear layer=1\n");
    EXPECT_TRUE(drop(path("c.pxt")));
    pick("Examplekiezer", 0);  // examples are not files of the user's
    EXPECT_EQ(recentItems(), (QStringList{"c.pxt", "b.pxw", "a.pxw"}));

    freshWindow();
    list = find<QComboBox>("Recentkiezer");
    EXPECT_EQ(recentItems(), (QStringList{"c.pxt", "b.pxw", "a.pxw"}));
    EXPECT_TRUE(list->isEnabled());
    EXPECT_EQ(list->placeholderText(), "Recent");
    EXPECT_EQ(list->currentIndex(), -1);
    EXPECT_EQ(list->itemData(2, Qt::ToolTipRole).toString(), QDir::toNativeSeparators(path("a.pxw")));

    // A pick loads the file as the Load dialog would and puts it first.
    click("ClearButton");
    pick("Recentkiezer", 2);
    EXPECT_EQ(engine().FilterCount, 1);
    EXPECT_EQ(form->document().file, path("a.pxw"));
    EXPECT_EQ(dialogs.saveQuestions.size(), 1u);
    EXPECT_EQ(recentItems(), (QStringList{"a.pxw", "c.pxt", "b.pxw"}));
    EXPECT_EQ(list->currentIndex(), -1);

    // Opening the file that is first already leaves the settings file alone
    // (each write of it is a new file that waits for the disk).
    QCoreApplication::processEvents();
    const auto written = [] {
        struct stat file {};
        return stat(QFile::encodeName(QSettings().fileName()).constData(), &file) == 0 ? file.st_ino : 0;
    };
    const auto before = written();
    ASSERT_NE(before, 0u);
    pick("Recentkiezer", 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->document().file, path("a.pxw"));
    EXPECT_EQ(recentItems(), (QStringList{"a.pxw", "c.pxt", "b.pxw"}));
    EXPECT_EQ(written(), before);

    // One that is gone leaves the list, with a message, and nothing else changes.
    ASSERT_TRUE(QFile::remove(path("c.pxt")));
    pick("Recentkiezer", 1);
    expectMessages({{"The file " + QDir::toNativeSeparators(path("c.pxt")) +
                         " is not there any more. It is taken off the Recent list.",
                     "File error", Dialogs::Buttons::Ok}});
    EXPECT_EQ(recentItems(), (QStringList{"a.pxw", "b.pxw"}));
    EXPECT_EQ(form->document().file, path("a.pxw"));

    // Ten at most, the oldest going first; two of one name show their folders.
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(drop(textureFile(QString("t%1.pxw").arg(i))));
    ASSERT_TRUE(QDir(folder.path()).mkdir("other"));
    EXPECT_TRUE(drop(textureFile("other/t9.pxw")));
    const QStringList items = recentItems();
    ASSERT_EQ(items.size(), 10);
    EXPECT_EQ(items[0], "t9.pxw (" + QDir::toNativeSeparators(path("other")) + ")");
    EXPECT_EQ(items[1], "t9.pxw (" + QDir::toNativeSeparators(folder.path()) + ")");
    EXPECT_EQ(items[9], "t1.pxw");
}

// Real file dialogs, answered by a test timer as soon as they show.
class FileDialogFolders : public FormTest {
protected:
    // Runs `open` while a timer answers its dialog with `choose`, after
    // `first` has looked at the dialog and done what else the user does in
    // it; the folder it opened in.
    QString folderOf(const std::function<void()>& open, const QString& choose,
                     const std::function<void(QFileDialog&)>& first = {})
    {
        QString seen;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            poll.stop();
            seen = dialog->directory().absolutePath();
            if (first)
                first(*dialog);
            // Typed into its name box, as a user would.
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            if (!name) {
                ADD_FAILURE() << "no file name box";
                dialog->reject();
                return;
            }
            name->setText(choose);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        poll.start();
        open();
        return seen;
    }
};

TEST_F(FileDialogFolders, EachDialogOpensInTheFolderItLastUsedAfterARestart)
{
    ASSERT_TRUE(QDir(folder.path()).mkpath("textures"));
    ASSERT_TRUE(QDir(folder.path()).mkpath("images"));
    const QString texture = path("textures/a.pxw");
    WriteFile(texture, QByteArray("PXW\0", 4));
    const QString pxw = "Pxw files (*.pxw)|*.PXW";
    const QString tga = "Targa files (*.tga)|*.TGA";
    const QString png = "PNG files (*.png)|*.PNG";
    {
        QtDialogs first;
        std::optional<QString> opened;
        folderOf([&] { opened = first.openFileOfTypes({pxw, "Listings (*.pxt)|*.PXT"}); }, texture);
        EXPECT_EQ(opened, texture);
        std::optional<Dialogs::SaveChoice> exported;
        folderOf([&] { exported = first.saveFileOfTypes({{tga, "tga"}, {png, "png"}}); }, path("images/layer.tga"));
        ASSERT_TRUE(exported);
        EXPECT_EQ(exported->name, path("images/layer.tga"));
    }
    QtDialogs restarted;
    std::optional<QString> opened;
    EXPECT_EQ(folderOf([&] { opened = restarted.openFile(pxw); }, texture), path("textures"));
    EXPECT_EQ(folderOf([&] { restarted.saveFileOfTypes({{tga, "tga"}, {png, "png"}}); }, path("images/x.tga")),
              path("images"));
    // The Save dialog is a dialog of its own, not yet used.
    EXPECT_NE(folderOf([&] { restarted.saveFile(pxw, "pxw"); }, path("textures/b.pxw")), path("textures"));
    EXPECT_EQ(QtDialogs::fileDialogName(QFileDialog::AcceptOpen, pxw), "Open Pxw files");
    EXPECT_EQ(QtDialogs::fileDialogName(QFileDialog::AcceptSave, tga), "Save Targa files");
}

// A dialog of several file types opens on the one given, which the settings
// keep as the last chosen, and says which one the user chose.
TEST_F(FileDialogFolders, OpenDialogsStartOnTheFileTypeLastChosenAfterARestart)
{
    const QStringList filters{"Pictures (*.raw *.png)|*.RAW;*.PNG", "Raw files (*.raw)|*.RAW",
                              "Images (*.png)|*.PNG"};
    const QString picture = path("p.raw");
    WriteFile(picture, QByteArray(8192, '\0'));
    {
        QtDialogs first;
        EXPECT_EQ(first.lastFileType("Picture"), 0);
        first.rememberFileType("Picture", 2);
    }
    QtDialogs restarted;
    ASSERT_EQ(restarted.lastFileType("Picture"), 2);
    QString openedOn;
    std::optional<Dialogs::OpenChoice> chosen;
    folderOf([&] { chosen = restarted.openFileOfTypes(filters, 2); }, picture, [&](QFileDialog& dialog) {
        openedOn = dialog.selectedNameFilter();
        dialog.selectNameFilter(QtFilter(filters[1]));
    });
    EXPECT_EQ(openedOn, QtFilter(filters[2]));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->name, picture);
    EXPECT_EQ(chosen->type, 1);
}

}  // namespace
}  // namespace zirvane::ui::testing
