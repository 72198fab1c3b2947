// The File page: the designed controls first, top to bottom as the design has
// them (Load, Save, Save .TGA with its layer chooser, Reset (new texture),
// About and the label), and every addition below them in the page's free
// space (BuildFileAdditions). The page only lays its controls out; the window
// wires the buttons to its file handlers, which read the choosers.
#pragma once

#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace zirvane::ui {

class PageKit;
class RadioGroup;

// The example textures the page offers, sorted by name: the .pxw files in
// ../share/zirvane/examples beside the program once installed, else in the
// source tree's examples/textures.
QStringList ExampleTextures();
// What the Examples list calls an example: the title its listing (NAME.pxt
// beside it) gives on its first line, "# Clouds: ..." giving "Clouds", as the
// README's gallery does; else its file name without the extension.
QString ExampleTitle(const QString& texture);

struct FilePage {
    // The designed controls, in the design's order.
    QPushButton* Loadpxwknop;
    QPushButton* Button1;  // "Save"
    QPushButton* Savetgaknop;
    RadioGroup* Savetgakiezer;
    QPushButton* newpxwknop;
    QPushButton* Button2;  // "About"
    QLabel* Lovelabel;
    // The additions in the free space below them.
    QLabel* Documentlabel;  // the texture's name, "*" after it when modified
    QPushButton* Operationsknop;  // opens the operations window
    QComboBox* Examplekiezer;
    QComboBox* Recentkiezer;  // the recent files, most recent first
    QPushButton* Exportallknop;
    QPushButton* Normalmapknop;
    QPushButton* Packchannelsknop;  // opens the Pack channels… window
    RadioGroup* Normalmapchannelkiezer;
    QSpinBox* Normalmapstrengthkiezer;
    QCheckBox* Normalmapdirectx;
    QCheckBox* Normalmap16bit;  // a PNG normal map in 16 bits a channel
    QComboBox* Exportsizekiezer;  // the side every export renders at; item data: the side
};

FilePage BuildFilePage(PageKit& kit);

}  // namespace zirvane::ui
