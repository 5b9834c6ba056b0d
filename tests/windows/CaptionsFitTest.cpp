/*
 * Measures whether the captions of buttons, check boxes and labels fit their controls, in the
 * plain look and under each style sheet of the skins folder. looks() supplies the parameter, and
 * the test applies that sheet before it walks through the windows. For each control the width its
 * text needs is set against the width the style leaves for it. Captions that are too wide are
 * collected, so one run reports them all.
 */
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "tests/support/RunningProgram.h"
#include "tests/support/TestDirectory.h"
#include "windows/Unit8.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionButton>
#include <gtest/gtest.h>

namespace {

// The width a caption needs, the widest of its lines without their trailing blanks, in the control's
// own font.
int captionWidth(const QWidget* control, const QString& caption) {
    int widest = 0;
    for (QString line : caption.split(QLatin1Char('\n'))) {
        // Trailing blanks draw nothing, so they may run past the edge without counting.
        while (line.endsWith(QLatin1Char(' '))) {
            line.chop(1);
        }
        widest = std::max(widest, control->fontMetrics().horizontalAdvance(line));
    }
    return widest;
}

// The width the control gives its caption.
int captionSpace(QWidget* control) {
    if (auto* button = qobject_cast<QPushButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect contents =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        return contents.width();
    }
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        return box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).width();
    }
    // Callers must pass a push button, a check box or a label, as the label is used here without a
    // null check.
    auto* label = qobject_cast<QLabel*>(control);
    // A negative indent counts as none. With a contents width of 100, a margin of 2 and an indent
    // of 5, 91 remain.
    const int indent = label->indent() > 0 ? label->indent() : 0;
    return label->contentsRect().width() - 2 * label->margin() - indent;
}

QStringList captionsThatDoNotFit(Program& program) {
    QStringList clipped;
    for (const auto& window : program.windows()) {
        // The window is shown and settled first, so that layout and style have given the controls
        // their final sizes.
        window->show();
        RunningProgram::settle();
        for (QWidget* control : window->findChildren<QWidget*>()) {
            const bool captioned = qobject_cast<QPushButton*>(control) || qobject_cast<QCheckBox*>(control) ||
                                   qobject_cast<QLabel*>(control);
            if (!captioned || !control->isVisibleTo(window.get())) {
                continue;
            }
            const auto* label = qobject_cast<QLabel*>(control);
            // Wrapped text has no single needed width, and a picture has no caption.
            if (label && (label->wordWrap() || !label->pixmap().isNull())) {
                continue;
            }
            // A captioned control that is no label is a push button or a check box, so the cast to
            // their common base holds.
            const QString caption = label ? label->text() : static_cast<QAbstractButton*>(control)->text();
            if (caption.isEmpty()) {
                continue;
            }
            const int needed = captionWidth(control, caption);
            const int space = captionSpace(control);
            if (needed > space) {
                clipped << QStringLiteral("%1.%2 «%3»: %4 px in %5 px")
                               .arg(window->objectName(), control->objectName(), caption)
                               .arg(needed)
                               .arg(space);
            }
        }
        window->hide();
    }
    return clipped;
}

class CaptionsFitTest : public ::testing::TestWithParam<QString> {};

TEST_P(CaptionsFitTest, EveryCaptionOfEveryWindowFitsItsSpace) {
    TestDirectory folder;
    RunningProgram program;
    const QString skin = GetParam();
    // An empty parameter stands for the plain look, with no sheet set.
    if (!skin.isEmpty()) {
        QFile sheet(QDir(QStringLiteral(LARVENTA_SKINS)).filePath(skin));
        ASSERT_TRUE(sheet.open(QIODevice::ReadOnly)) << skin.toStdString();
        qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
    }
    // The widest captions the windows take from code: the last question button in bold, the level
    // panel with the longest level.
    TForm8& testing = *program->Form8;
    setBold(testing.questionButtons[39], true);
    testing.questionButtons[39]->setPressed(true);
    const QStringList clipped = captionsThatDoNotFit(*program);
    // The sheet belongs to the whole application, so it is taken off before the result is judged
    // and cannot reach the next test.
    qApp->setStyleSheet(QString());
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QLatin1Char('\n')).toStdString();
}

QStringList looks() {
    QStringList sheets{QString()};
    sheets
        << QDir(QStringLiteral(LARVENTA_SKINS)).entryList({QStringLiteral("*.qss")}, QDir::Files, QDir::Name);
    return sheets;
}

INSTANTIATE_TEST_SUITE_P(Looks, CaptionsFitTest, ::testing::ValuesIn(looks()),
                         [](const ::testing::TestParamInfo<QString>& look) {
                             // The test's name is the file name up to its first dot, so a sheet
                             // "Dark.qss" would give "Dark". GoogleTest needs these names to be
                             // unique and made of letters, digits and underscores.
                             return look.param.isEmpty() ? std::string("Plain")
                                                         : QFileInfo(look.param).baseName().toStdString();
                         });

} // namespace
