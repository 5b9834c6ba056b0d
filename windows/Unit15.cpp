/*
 * Puts a picture and a text side by side, both read from the program's Qt resources. The text is
 * loaded while the controls are built, but the picture waits for showEvent, so the label has no
 * pixmap until then.
 */
#include "windows/Unit15.h"

#include "windows/FormRegistry.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>

namespace {
QString aboutText() {
    QFile text(QStringLiteral(":/about/about.txt"));
    // If the resource does not open, readAll returns nothing and the memo stays empty.
    text.open(QIODevice::ReadOnly);
    QString lines = QString::fromUtf8(text.readAll());
    // A closing newline would show as an empty last line in the memo. One is removed: "a\nb\n"
    // becomes "a\nb".
    if (lines.endsWith(QLatin1Char('\n'))) {
        lines.chop(1);
    }
    return lines;
}
} // namespace

TForm15::TForm15(FormRegistry& owner)
    : Form(owner, QStringLiteral("Form15"), QStringLiteral("Об авторе"), QSize(441, 228))
    , program(owner) {}

void TForm15::buildControls() {
    createControls();
    placeControls();
}

void TForm15::createControls() {
    Image1 = makeLabel("Image1", QString());
    Image1->setFixedSize(201, 201);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setAccessibleName(QStringLiteral("Рисунок учебника «Ларвента»"));
    sMemo1 = makeMemo("sMemo1", nullptr, true);
    sMemo1->setFixedSize(233, 201);
    sMemo1->setAccessibleName(QStringLiteral("Об авторе"));
    sMemo1->setPlainText(aboutText());
    closeOnEscape();
}

void TForm15::showEvent(QShowEvent* event) {
    // Decoding the picture is a start-up's worth of work for a window few open: it waits for the first
    // showing.
    if (Image1->pixmap().isNull()) {
        // Scaling to the label's fixed 201 by 201 keeps the proportions, so a 402 by 300 picture
        // becomes 201 by 150.
        Image1->setPixmap(QPixmap(QStringLiteral(":/about/about.jpg"))
                              .scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    Form::showEvent(event);
}

void TForm15::placeControls() {
    auto* layout = new QHBoxLayout(client());
    layout->addWidget(Image1, 0, Qt::AlignTop);
    layout->addWidget(sMemo1, 0, Qt::AlignTop);
    layout->addStretch(1);
}
