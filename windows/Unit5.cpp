/*
 * Maintains the lecture titles and the Word page that belongs to each. A page is found by the
 * position of its title: the list is filled in table order, and a double click turns the list
 * index into a path. Adding saves the page through Word before the record is inserted; adding and
 * deleting go through LecturePages, which reports moved files so that services can follow them.
 * Add, change and delete take the title from the memo, and a successful write refills the list.
 */
#include "windows/Unit5.h"

#include "course/LecturePages.h"
#include "data/RowCount.h"
#include "data/Schema.h"
#include "platform/Services.h"
#include "platform/ui/Controls.h"
#include "platform/word/WordAutomation.h"
#include "windows/FormRegistry.h"
#include "windows/Unit4.h"
#include "windows/Unit7.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <exception>

namespace {
// The table and its title column share this name.
const QString lection = QStringLiteral("lection");
} // namespace

TForm5::TForm5(FormRegistry& owner)
    : Form(owner, QStringLiteral("Form5"), QStringLiteral("Лекции"), QSize(337, 316))
    , ADOConnection1(databaseFileName)
    , ADOTable1(ADOConnection1, lection)
    , program(owner) {}

void TForm5::buildControls() {
    createControls();
    placeControls();
    connectHandlers();
}

void TForm5::createControls() {
    ListBox1 = makeListBox("ListBox1");
    ListBox1->setAccessibleName(QStringLiteral("Лекции"));
    sBitBtn1 = makeButton("sBitBtn1", QStringLiteral("Добавить"));
    sBitBtn3 = makeButton("sBitBtn3", QStringLiteral("Изменить"));
    sBitBtn2 = makeButton("sBitBtn2", QStringLiteral("Удалить"));
    sBitBtn4 = makeButton("sBitBtn4", QStringLiteral("Закрыть"));
    sBitBtn5 = makeButton("sBitBtn5", QStringLiteral("Найти"));
    sMemo1 = makeMemo("sMemo1");
    // The memo has no label beside it: its name and the text it shows while empty say what it holds.
    sMemo1->setAccessibleName(QStringLiteral("Название лекции"));
    sMemo1->setPlaceholderText(QStringLiteral("Название лекции"));
    // A title has no use for a tab character; Tab moves on, as in every other control.
    sMemo1->setTabChangesFocus(true);
    Label1 = makeLabel("Label1", QStringLiteral("0"));
    Label1->hide();
    setDefaultButton(sBitBtn3);
    setTabOrder(ListBox1, sBitBtn1);
    setTabOrder(sBitBtn1, sBitBtn2);
    setTabOrder(sBitBtn2, sBitBtn3);
    setTabOrder(sBitBtn3, sMemo1);
    setTabOrder(sMemo1, sBitBtn4);
    setTabOrder(sBitBtn4, sBitBtn5);
}

void TForm5::placeControls() {
    auto* layout = new QGridLayout(client());
    layout->addWidget(ListBox1, 0, 0, 4, 1);
    layout->addWidget(sBitBtn1, 0, 1);
    layout->addWidget(sBitBtn2, 1, 1);
    layout->addWidget(sBitBtn3, 2, 1);
    layout->setRowStretch(3, 1);
    const QMargins margins = sMemo1->contentsMargins();
    // Room for three lines of text: with a line spacing of 16, a document margin of 4 and top and
    // bottom margins of 1, the height is 48 + 8 + 1 + 1 = 58.
    sMemo1->setFixedHeight(3 * sMemo1->fontMetrics().lineSpacing() +
                           2 * int(sMemo1->document()->documentMargin()) + margins.top() + margins.bottom());
    layout->addWidget(sMemo1, 4, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(sBitBtn4);
    buttons->addWidget(sBitBtn5);
    layout->addLayout(buttons, 5, 0, 1, 2);
}

void TForm5::connectHandlers() {
    connectHandler(ListBox1, &ListBox::userClicked, &TForm5::ListBox1Click);
    connectHandler(ListBox1, &QListWidget::itemDoubleClicked, &TForm5::ListBox1DblClick);
    connectHandler(sBitBtn1, &QPushButton::clicked, &TForm5::sBitBtn1Click);
    connectHandler(sBitBtn3, &QPushButton::clicked, &TForm5::sBitBtn3Click);
    connectHandler(sBitBtn2, &QPushButton::clicked, &TForm5::sBitBtn2Click);
    makeCloseButton(sBitBtn4);
    // The search button is sBitBtn5, while its handler is named after sBitBtn4, the button that
    // closes the window.
    connectHandler(sBitBtn5, &QPushButton::clicked, &TForm5::sBitBtn4Click);
}

void TForm5::FormActivate() {
    LectionTotal = countRecords(ADOTable1);
    ListBox1->clear();
    // Other handlers use an index in this list as a position in the table, so the titles must stay
    // in the order of the walk; sorting the list would open the wrong pages.
    ListBox1->appendEntries(walkFieldTexts(ADOTable1, lection, LectionTotal));
}

void TForm5::ListBox1Click() {
    sMemo1->setPlainText(ListBox1->itemText(ListBox1->itemIndex()));
}

void TForm5::ListBox1DblClick() {
    // A double click that ends with no entry selected (Ctrl held) names no page.
    if (ListBox1->itemIndex() < 0) {
        return;
    }
    const std::unique_ptr<WordApplication> word = startWord();
    if (!word) {
        return;
    }
    word->setVisible(true);
    word->documents().open(LecturePages::path(ListBox1->itemIndex()));
    word->activeWindowZoom().setPercentage(75);
}

void TForm5::sBitBtn1Click() {
    const QString title = sMemo1->toPlainText();
    if (title.isEmpty()) {
        services.messageBox(QStringLiteral("Имя лекции пропущено!"));
        return;
    }
    // Checked before the word processor writes a page for a title the table would refuse.
    if (titleTooLong(title)) {
        return;
    }
    // The title is not empty here, so the empty text read from an empty table cannot pass for a
    // duplicate.
    ADOTable1.locate(lection, title);
    if (ADOTable1.fieldText(lection) == title) {
        services.messageBox(QStringLiteral("Такая запись уже существует!"));
    } else {
        const std::unique_ptr<WordApplication> word = startWord();
        if (!word) {
            return;
        }
        word->setVisible(true);
        word->documents().add();
        word->selection().typeText(title);
        // The saveAs call below gets a file name without its folder, so the folder is set first.
        word->changeFileOpenDirectory(LecturePages::directory());
        const LecturePages::NewPage page = LecturePages::claimNewPage(ADOTable1);
        services.followMovedFiles(page.moved);
        word->activeDocument().saveAs(LecturePages::fileName(page.position));
        word->activeWindowZoom().setPercentage(75);
        // The record comes last: if Word does not start or an exception interrupts the saving, no
        // record is inserted.
        ADOTable1.insert();
        ADOTable1.fillAndPost([&] { ADOTable1.setFieldText(lection, title); });
        FormActivate();
    }
    countChange();
}

void TForm5::sBitBtn3Click() {
    const QString title = sMemo1->toPlainText();
    if (titleTooLong(title)) {
        return;
    }
    const int selected = ListBox1->itemIndex();
    // A title the table does not hold is taken as a new name for the selected lecture. With Loops
    // selected and Cycles typed, locate fails, the cursor goes to the selected position, and the
    // title there is replaced. The page needs no change, because it belongs to the position and
    // not to the title.
    if (!ADOTable1.locate(lection, title) && selected >= 0) {
        LecturePages::moveTo(ADOTable1, selected);
    }
    ADOTable1.edit();
    ADOTable1.fillAndPost([&] { ADOTable1.setFieldText(lection, title); });
    FormActivate();
    countChange();
}

void TForm5::sBitBtn2Click() {
    const QString title = sMemo1->toPlainText();
    ADOTable1.locate(lection, title);
    // deleteCurrent works on the cursor's record, so the exact comparison keeps a failed locate
    // from deleting another lecture.
    if (ADOTable1.fieldText(lection) == title) {
        services.followMovedFiles(LecturePages::deleteCurrent(ADOTable1));
        FormActivate();
    } else {
        services.messageBox(QStringLiteral("Запись не найдена!"));
    }
    countChange();
}

void TForm5::sBitBtn4Click() {
    TForm4& search = *program.Form4;
    search.Label1->setText(QStringLiteral("1"));
    search.show();
    search.sLabelFX1->setText(QStringLiteral("Название"));
}

void TForm5::FormClose() {
    if (Label1->text() != QStringLiteral("0")) {
        program.Form7->show();
    }
    Label1->setText(QStringLiteral("0"));
}

// Turns a std::exception from the creation into a message and a null result, so callers need just
// a null test and show nothing themselves. The caller owns the returned object.
std::unique_ptr<WordApplication> TForm5::startWord() {
    try {
        return services.createWordApplication();
    } catch (const std::exception&) {
        services.messageBox(QStringLiteral("Не установлен Microsoft Word"));
        return nullptr;
    }
}

// A title of exactly the maximum length is accepted. size() counts UTF-16 units, so a character
// outside the basic plane counts as two. The message is shown here, and callers simply return on
// true.
bool TForm5::titleTooLong(const QString& title) {
    if (title.size() <= Schema::maxTextLength) {
        return false;
    }
    services.messageBox(QStringLiteral("Имя лекции длиннее %1 знаков: в нём %2.")
                            .arg(Schema::maxTextLength)
                            .arg(title.size()));
    return true;
}

void TForm5::countChange() {
    Label1->setText(QString::number(labelInteger(Label1) + 1));
}
