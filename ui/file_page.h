// The File page: load, the examples, save, layer exports, the normal map, a
// new texture and the About box. The page only lays its controls out; the
// window wires the buttons to its file handlers, which read the choosers.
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

struct FilePage {
    QPushButton* Loadpxwknop;
    QComboBox* Examplekiezer;
    QPushButton* Button1;  // "Save"
    QPushButton* Savetgaknop;
    RadioGroup* Savetgakiezer;
    QPushButton* Exportallknop;
    RadioGroup* Normalmapchannelkiezer;
    QSpinBox* Normalmapstrengthkiezer;
    QCheckBox* Normalmapdirectx;
    QPushButton* Normalmapknop;
    QPushButton* newpxwknop;
    QPushButton* Button2;  // "About"
    QLabel* Lovelabel;
};

FilePage BuildFilePage(PageKit& kit);

}  // namespace zirvane::ui
