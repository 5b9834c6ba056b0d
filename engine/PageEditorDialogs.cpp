/*
 * Asks the user for a file to save to, a picture to insert or the size of a table, and returns the
 * answer without acting on it. Each function blocks until its dialog closes; cancelling gives an
 * empty string or no value. The folder of the last chosen picture is the only state kept between
 * calls.
 */
#include "engine/PageEditorDialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

QString askPageFile(QWidget* window, const QString& suggested) {
    // A page that had a file (its lecture was deleted) already carries the extension in its name.
    const QString suffix = QFileInfo(suggested).suffix().toLower();
    // Avoids a doubled extension: "Lecture.MHT" is suggested as it is, "Lecture" as "Lecture.mht".
    const bool isArchiveName = suffix == QStringLiteral("mht") || suffix == QStringLiteral("mhtml");
    QString path =
        QFileDialog::getSaveFileName(window, QStringLiteral("Сохранить страницу"),
                                     isArchiveName ? suggested : suggested + QStringLiteral(".mht"),
                                     QStringLiteral("Веб-архив (*.mht *.mhtml)"));
    // The user may type a name without an extension; an empty path means cancelled and must stay
    // empty.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) {
        path += QStringLiteral(".mht");
    }
    return path;
}

namespace {
// Where the last picture put into a page came from, for every window; the home directory until then.
QString lastPictureDirectory;
} // namespace

QString askPictureFileName(QWidget* window) {
    const QString file = QFileDialog::getOpenFileName(
        window, QStringLiteral("Вставить рисунок"),
        lastPictureDirectory.isEmpty() ? QDir::homePath() : lastPictureDirectory,
        QStringLiteral("Рисунки (*.png *.jpg *.jpeg *.gif *.bmp);;Все файлы (*)"));
    // A cancelled dialog leaves the remembered folder alone.
    if (!file.isEmpty()) {
        lastPictureDirectory = QFileInfo(file).absolutePath();
    }
    return file;
}

std::optional<TableSize> askTableSizeOf(QWidget* window) {
    QDialog dialog(window);
    dialog.setWindowTitle(QStringLiteral("Вставить таблицу"));
    auto* layout = new QFormLayout(&dialog);
    auto* rows = new QSpinBox(&dialog);
    rows->setRange(1, 100);
    rows->setValue(3);
    rows->setAccessibleName(QStringLiteral("Строк"));
    auto* columns = new QSpinBox(&dialog);
    columns->setRange(1, 20);
    columns->setValue(3);
    columns->setAccessibleName(QStringLiteral("Столбцов"));
    auto* rowsLabel = new QLabel(QStringLiteral("&Строк:"), &dialog);
    // The ampersand in the label marks its shortcut letter, which moves the focus to the buddy.
    rowsLabel->setBuddy(rows);
    auto* columnsLabel = new QLabel(QStringLiteral("С&толбцов:"), &dialog);
    columnsLabel->setBuddy(columns);
    layout->addRow(rowsLabel, rows);
    layout->addRow(columnsLabel, columns);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Вставить"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    // Runs after the captions are set, so assistive tools get the same words as the screen shows.
    for (QAbstractButton* button : buttons->buttons()) {
        button->setAccessibleName(button->text());
    }
    layout->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    dialog.setMinimumWidth(320);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // Read while the dialog still owns the boxes; their ranges keep the result within 1 to 100
    // rows and 1 to 20 columns.
    return TableSize{rows->value(), columns->value()};
}
