// The About box: title, credits and contact, and the terms for textures made here.
#pragma once

#include <QDialog>

class QPushButton;

namespace zirvane::ui {

class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPushButton* Button1;
};

}  // namespace zirvane::ui
