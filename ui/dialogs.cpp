#include "ui/dialogs.h"

#include <QDialog>

namespace zirvane::ui {

void Dialogs::showModal(QDialog& dialog) { dialog.exec(); }

}  // namespace zirvane::ui
