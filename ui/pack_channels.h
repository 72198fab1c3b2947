// The Pack channels… window of the File page: where each channel of one image
// comes from (any layer's R, G, B or luma; alpha may come from none), the
// file format and, for DDS, the encoding and the sRGB mark, as the command
// line's pack takes them. Save… closes it only on a choice that can be
// written and says why otherwise; the window then asks for the file's name.
#pragma once

#include <QDialog>

#include <array>

#include "engine/formats/image_export.h"

class QCheckBox;
class QComboBox;

namespace zirvane::ui {

class Dialogs;

class PackChannelsWindow : public QDialog {
    Q_OBJECT
public:
    PackChannelsWindow(Dialogs& dialogs, QWidget* parent);

    // What the controls say: a packing with its format, DDS encoding (none
    // for "BC1, BC3 with alpha") and sRGB mark where the encoding has one.
    ImageExport choice() const;
    void setChoice(const ImageExport& choice);

    void accept() override;

private:
    // The DDS controls count only for DDS, the sRGB mark only where the encoding has one.
    void follow();

    Dialogs& dialogs_;
    std::array<QComboBox*, 4> layers_{};    // red, green, blue, alpha ("None" first)
    std::array<QComboBox*, 4> channels_{};
    QComboBox* format_ = nullptr;
    QComboBox* dds_ = nullptr;
    QCheckBox* srgb_ = nullptr;
};

}  // namespace zirvane::ui
