#include "ui/Unit2.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "zirvane/version.h"

namespace zirvane::ui {

namespace {
QLabel* Line(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    return label;
}
}  // namespace

TForm2::TForm2(QWidget* parent) : QDialog(parent, Qt::Tool)
{
    setObjectName("Form2");
    setWindowTitle("About");
    QFont font = this->font();
    font.setFamilies({"MS Sans Serif", "Microsoft Sans Serif", "DejaVu Sans", "Sans Serif"});
    font.setPixelSize(13);
    setFont(font);
    resize(482, 269);

    auto* column = new QVBoxLayout(this);
    QLabel* title = Line("Zirvane II", this);
    title->setObjectName("Titlelabel");
    QFont big = font;
    big.setPixelSize(32);
    title->setFont(big);
    column->addWidget(title);
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    column->addWidget(rule);
    column->addWidget(Line("Code, pixels and late nights by the Zirvane workshop crew.", this));
    column->addWidget(Line("Questions and textures to show off: zirvane@example.org", this));
    column->addSpacing(8);
    column->addWidget(Line("Textures made with Zirvane are yours to use in any production.", this));
    column->addWidget(Line("A line in your credits is welcome, never required.", this));
    column->addSpacing(8);
    QLabel* version = Line(QString("Version ") + ZIRVANE_VERSION_STRING, this);
    version->setObjectName("Versionlabel");
    column->addWidget(version);
    column->addStretch();
    Button1 = new QPushButton("Ok, ok", this);
    Button1->setObjectName("Button1");
    Button1->setToolTip("Closes this box");
    column->addWidget(Button1, 0, Qt::AlignHCenter);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

void TForm2::showEvent(QShowEvent* event)
{
    // Centred on the screen, not on the main window.
    if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + area.width() / 2 - frameGeometry().width() / 2,
             area.y() + area.height() / 2 - frameGeometry().height() / 2);
    }
    QDialog::showEvent(event);
}

}  // namespace zirvane::ui
