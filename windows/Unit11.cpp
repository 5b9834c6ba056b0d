/*
 * Shows the recorded attempts and serves details, search, ordering and deletion for them.
 * FormActivate is the hub: it rebuilds the index through ResultsIndex, fills three parallel list
 * boxes and sets ResultCount, which the list click, the sorts and both deletions check before
 * acting. Details come from the vremen cursor once a locate has found the record, not from the
 * lists. Row i of the two hidden lists holds the sort keys of row i of the visible one, so the
 * three must be reordered together. Both deletions end in FormActivate, so that lists and index
 * follow the directory.
 */
#include "windows/Unit11.h"

#include "core/ShortDate.h"
#include "course/ResultFile.h"
#include "course/ResultsIndex.h"
#include "course/StableOrder.h"
#include "data/Errors.h"
#include "platform/Services.h"
#include "platform/os/DirectoryListing.h"
#include "platform/os/Trash.h"
#include "platform/ui/Controls.h"
#include "windows/FormRegistry.h"
#include "windows/Unit1.h"

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The error box names this many of the files it could not list, and counts the rest.
constexpr int namedLeftOut = 20;
} // namespace

// The members are built in the order the class declares them, so the connection exists before the
// two cursors that are constructed on it.
TForm11::TForm11(FormRegistry& owner)
    : Form(owner, QStringLiteral("Form11"), QStringLiteral("Результаты"), QSize(545, 292))
    , ADOConnection1(databaseFileName)
    , ADOTable1(ADOConnection1, QStringLiteral("vremen"))
    , ADOTable2(ADOConnection1, QStringLiteral("test"))
    , program(owner) {}

// The controls must exist first: placing and connecting both use the pointers that createControls
// fills in.
void TForm11::buildControls() {
    createControls();
    placeControls();
    connectHandlers();
}

void TForm11::createControls() {
    sListBox1 = makeListBox("sListBox1");
    sListBox1->setAccessibleName(QStringLiteral("Результаты"));
    sRadioGroup1 = new QGroupBox(QStringLiteral("От сортировать"), client());
    sRadioGroup1->setObjectName(QStringLiteral("sRadioGroup1"));
    sCheckBox1 = makeCheckBox("sCheckBox1", QStringLiteral("По дате"));
    sCheckBox2 = makeCheckBox("sCheckBox2", QStringLiteral("По имени"));
    sCheckBox4 = makeCheckBox("sCheckBox4", QStringLiteral("По баллам"));
    sEdit1 = makeEdit("sEdit1");
    sBitBtn1 = makeButton("sBitBtn1", QStringLiteral("Поиск по ФИ"));
    // The search edit has no label of its own: the button beside it names it.
    sEdit1->setAccessibleName(sBitBtn1->text());
    sLabelFX4 = makeLabel("sLabelFX4", QStringLiteral("Фамилия Имя"), true);
    sEdit2 = makeEdit("sEdit2", sLabelFX4, true);
    sLabelFX5 = makeLabel("sLabelFX5", QStringLiteral("Группа"), true);
    sEdit6 = makeEdit("sEdit6", sLabelFX5, true);
    sLabelFX1 = makeLabel("sLabelFX1", QStringLiteral("Баллы"), true);
    sEdit3 = makeEdit("sEdit3", sLabelFX1, true);
    sLabelFX2 = makeLabel("sLabelFX2", QStringLiteral("Процент"), true);
    sEdit4 = makeEdit("sEdit4", sLabelFX2, true);
    sLabelFX3 = makeLabel("sLabelFX3", QStringLiteral("Оценка"), true);
    sEdit5 = makeEdit("sEdit5", sLabelFX3, true);
    sBitBtn3 = makeButton("sBitBtn3", QStringLiteral("Удалить"));
    sBitBtn4 = makeButton("sBitBtn4", QStringLiteral("Удалить все"));
    sBitBtn2 = makeButton("sBitBtn2", QStringLiteral("Закрыть"));
    // Deletion starts hidden; only FormActivate shows these two buttons, after it has read the
    // role.
    sBitBtn3->hide();
    sBitBtn4->hide();
    ListBox1 = makeListBox("ListBox1");
    ListBox2 = makeListBox("ListBox2");
    ListBox3 = makeListBox("ListBox3");
    for (ListBox* hidden : {ListBox1, ListBox2, ListBox3}) {
        hidden->hide();
        hidden->setFocusPolicy(Qt::NoFocus);
    }
    setDefaultButton(sBitBtn3);
    // Enter in the search edit searches: pressing the default button there would delete the attempt
    // shown, without a question, while the teacher only meant to look one up.
    setEnterButton(sEdit1, sBitBtn1);
    setCancelButton(sBitBtn2);
}

void TForm11::placeControls() {
    auto* boxes = new QHBoxLayout(sRadioGroup1);
    boxes->addWidget(sCheckBox1);
    boxes->addWidget(sCheckBox2);
    boxes->addWidget(sCheckBox4);
    boxes->addStretch(1);

    auto* search = new QHBoxLayout;
    search->addWidget(sEdit1, 1);
    search->addWidget(sBitBtn1);

    auto* details = new QGridLayout;
    details->addWidget(sLabelFX4, 0, 0);
    details->addWidget(sEdit2, 0, 1, 1, 5);
    details->addWidget(sLabelFX5, 1, 0);
    details->addWidget(sEdit6, 1, 1, 1, 5);
    details->addWidget(sLabelFX1, 2, 0);
    details->addWidget(sEdit3, 2, 1);
    details->addWidget(sLabelFX2, 2, 2);
    details->addWidget(sEdit4, 2, 3);
    details->addWidget(sLabelFX3, 2, 4);
    details->addWidget(sEdit5, 2, 5);
    // Columns 1, 3 and 5 hold the edits and 0, 2 and 4 their labels, so spare width goes to the
    // edits.
    for (int column : {1, 3, 5}) {
        details->setColumnStretch(column, 1);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(sBitBtn3);
    buttons->addWidget(sBitBtn4);
    buttons->addStretch(1);
    buttons->addWidget(sBitBtn2);

    auto* right = new QVBoxLayout;
    right->addWidget(sRadioGroup1);
    right->addLayout(search);
    right->addLayout(details);
    right->addStretch(1);
    right->addLayout(buttons);

    auto* layout = new QHBoxLayout(client());
    layout->addWidget(sListBox1, 2);
    layout->addLayout(right, 3);
}

void TForm11::connectHandlers() {
    connectHandler(sListBox1, &ListBox::userClicked, &TForm11::sListBox1Click);
    // A check box's click runs whenever its mark changes, by the user or by another box's handler.
    connectHandler(sCheckBox1, &QCheckBox::toggled, &TForm11::sCheckBox1Click);
    connectHandler(sCheckBox2, &QCheckBox::toggled, &TForm11::sCheckBox2Click);
    connectHandler(sCheckBox4, &QCheckBox::toggled, &TForm11::sCheckBox4Click);
    connectHandler(sBitBtn1, &QPushButton::clicked, &TForm11::sBitBtn1Click);
    connectHandler(sBitBtn3, &QPushButton::clicked, &TForm11::sBitBtn3Click);
    connectHandler(sBitBtn4, &QPushButton::clicked, &TForm11::sBitBtn4Click);
    makeCloseButton(sBitBtn2);
}

// The role is read from the status bar on each activation, so a change of login takes effect the
// next time the window is activated. The name ordering and both deletions also call this as a full
// refresh, which empties the search text and the details along with reloading the lists.
void TForm11::FormActivate() {
    const QString level = program.Form1->StatusBar1->panelText(1);
    const bool teacher = level == QStringLiteral("Администратор") || level == QStringLiteral("Модератор");
    sBitBtn3->setVisible(teacher);
    sBitBtn4->setVisible(teacher);
    ListBox1->clear();
    for (QLineEdit* edit : {sEdit1, sEdit2, sEdit3, sEdit4, sEdit5, sEdit6}) {
        edit->clear();
    }
    // Zeroed before the listing: if listResults throws, the handlers that test the count find
    // nothing to work on.
    ResultCount = 0;
    const ResultsListing listing = listResults();
    showOpenAttempts(listing.open);
    reportChangedLeftOut(listing);
    // While attempts are open the caption says testing goes on: nobody tested yet is no news then.
    if (ResultCount == 0 && listing.open == 0) {
        services.messageBox(QStringLiteral("Протестированных нету!"));
    }
}

// On failure the three lists are emptied before the exception goes on, so no rows of an earlier
// listing stay on screen. ResultCount is set only after success and otherwise keeps the zero
// FormActivate gave it.
ResultsListing TForm11::listResults() {
    // Thousands of files take a moment to read.
    const BusyCursor busy;
    ResultsListing listing;
    try {
        listing = ResultsIndex::rebuild(ADOConnection1, ADOTable1, {}, &resultsKnown);
    } catch (...) {
        showListing({});
        throw;
    }
    showListing(listing);
    ResultCount = qint32(listing.names.size());
    return listing;
}

// With three attempts open the caption ends in "Идёт тестирование: 3"; with none it returns to the
// plain title, which removes a count left by an earlier activation.
void TForm11::showOpenAttempts(qint32 open) {
    const QString caption = QStringLiteral("Результаты");
    setWindowTitle(open > 0 ? caption + QStringLiteral(" — Идёт тестирование: %1").arg(open) : caption);
}

// leftOut and leftOutStamps run in parallel: index i means the same entry in both. If the stamps a
// and b were remembered and the listing now brings b and c, only the entry of c is reported, and
// the remembered set becomes b and c.
void TForm11::reportChangedLeftOut(const ResultsListing& listing) {
    QStringList changed;
    for (qsizetype i = 0; i < listing.leftOut.size(); ++i) {
        if (!leftOutNamed.contains(listing.leftOutStamps[i])) {
            changed << listing.leftOut[i];
        }
    }
    // An entry mended and later damaged again is named again.
    leftOutNamed = QSet<QString>(listing.leftOutStamps.begin(), listing.leftOutStamps.end());
    if (!changed.isEmpty()) {
        reportLeftOut(changed);
    }
}

void TForm11::showListing(const ResultsListing& listing) {
    // Coming back over unchanged files keeps the entries the lists already hold.
    sListBox1->replaceEntries(listing.names);
    ListBox2->replaceEntries(listing.dates);
    ListBox3->replaceEntries(listing.points);
}

// With 25 entries the box names the first 20 and adds "… и ещё 5"; with exactly 20 there is no
// closing line.
void TForm11::reportLeftOut(const QStringList& leftOut) {
    QStringList named = leftOut.mid(0, namedLeftOut);
    if (leftOut.size() > namedLeftOut) {
        named << QStringLiteral("… и ещё %1").arg(leftOut.size() - namedLeftOut);
    }
    services.errorBox(QStringLiteral("Эти файлы из папки usersfile не попали в список результатов:\n") +
                      named.join(QLatin1Char('\n')));
}

// The list shows names without the file extension while listname is searched with it, so it is
// appended for the lookup. The name put into sEdit2 is also what sBitBtn3Click later deletes by.
void TForm11::sListBox1Click() {
    if (ResultCount <= 0) {
        return;
    }
    sEdit2->setText(sListBox1->itemText(sListBox1->itemIndex()));
    if (!ADOTable1.locate(QStringLiteral("listname"), sEdit2->text() + ResultFile::extension())) {
        // No record of this name: another attempt's summary must not show under it.
        for (QLineEdit* edit : {sEdit6, sEdit3, sEdit4, sEdit5}) {
            edit->clear();
        }
        return;
    }
    showRecord(false);
}

// Reads whatever record the cursor stands on, so a successful locate has to come first. A list
// click passes false to keep the entry's own text in sEdit2; the search has no such text and
// composes the name from fam and nam.
void TForm11::showRecord(bool withName) {
    if (withName) {
        sEdit2->setText(ADOTable1.fieldText(QStringLiteral("fam")) + QLatin1Char(' ') +
                        ADOTable1.fieldText(QStringLiteral("nam")));
    }
    sEdit6->setText(ADOTable1.fieldText(QStringLiteral("group")));
    sEdit3->setText(ADOTable1.fieldText(QStringLiteral("ball")));
    sEdit4->setText(ADOTable1.fieldText(QStringLiteral("procent")));
    sEdit5->setText(ADOTable1.fieldText(QStringLiteral("ocenka")));
}

// The early return for an unmarked box ends the recursion. Say points is marked and the user marks
// date: clearing points runs sCheckBox4Click, which returns from here at once and sorts by points;
// then control comes back and sortByDate runs last. The final order is by date, with equal dates
// in order of points, because the sort is stable.
void TForm11::clearOtherBoxes(QCheckBox* chosen) {
    if (!chosen->isChecked()) {
        return;
    }
    // Clearing a marked box runs its handler, and with it that box's ordering, there and then.
    for (QCheckBox* other : {sCheckBox1, sCheckBox2, sCheckBox4}) {
        if (other != chosen) {
            other->setChecked(false);
        }
    }
}

// Other boxes are cleared first so that their handlers finish before this ordering is applied. The
// sort runs when the mark is removed as well as when it is set.
void TForm11::sCheckBox1Click() {
    clearOtherBoxes(sCheckBox1);
    sortByDate();
}

// There is no sort by name here: a full activation reloads the lists in the order the rebuild
// delivers, and clears the details and the search text too.
void TForm11::sCheckBox2Click() {
    clearOtherBoxes(sCheckBox2);
    FormActivate();
}

void TForm11::sCheckBox4Click() {
    clearOtherBoxes(sCheckBox4);
    sortByPoints();
}

// All the dates are converted before anything moves, so a text that is not a date throws while the
// three lists are still in their previous order.
void TForm11::sortByDate() {
    if (ResultCount <= 0) {
        return;
    }
    std::vector<QDate> keys;
    keys.reserve(size_t(ResultCount));
    for (int i = 0; i < ResultCount; ++i) {
        const QString text = ListBox2->itemText(i);
        const QDate date = shortdate::fromText(text);
        if (!date.isValid()) {
            throw ConversionError(QStringLiteral("«%1» не является датой.").arg(text));
        }
        keys.push_back(date);
    }
    reorderLists(stableAscendingOrder(keys));
}

// The points are compared as numbers, so 9 comes before 10, which a comparison of the texts would
// reverse. As with the dates, a bad entry throws before the lists are touched.
void TForm11::sortByPoints() {
    if (ResultCount <= 0) {
        return;
    }
    std::vector<qint32> keys;
    keys.reserve(size_t(ResultCount));
    for (int i = 0; i < ResultCount; ++i) {
        const QString text = ListBox3->itemText(i);
        bool isNumber = false;
        keys.push_back(text.toInt(&isNumber));
        if (!isNumber) {
            throw ConversionError(QStringLiteral("«%1» не является целым числом.").arg(text));
        }
    }
    reorderLists(stableAscendingOrder(keys));
}

// order[p] is the old row that moves to position p. With the order 2, 0, 1 the rows x, y, z become
// z, x, y, and a selection on old row 0 moves to row 1.
void TForm11::reorderLists(const std::vector<int>& order) {
    const int selected = sListBox1->itemIndex();
    for (ListBox* list : {sListBox1, ListBox2, ListBox3}) {
        QStringList texts;
        texts.reserve(qsizetype(order.size()));
        for (const int from : order) {
            texts << list->itemText(from);
        }
        // The texts were all copied out above, since clearing the list would lose the rows still
        // to be moved.
        list->clear();
        list->appendEntries(texts);
    }
    // The chosen entry stays chosen where it moved to, beside the details it shows.
    for (size_t position = 0; position < order.size(); ++position) {
        if (order[position] == selected) {
            sListBox1->setItemIndex(int(position));
        }
    }
}

// Searches the index by the start of listname, not the visible list, so the selection there stays
// where it was while the details show the record found.
void TForm11::sBitBtn1Click() {
    if (!ADOTable1.locateByBeginning(QStringLiteral("listname"), sEdit1->text())) {
        services.messageBox(QStringLiteral("Запись отсутствует!"));
        return;
    }
    showRecord(true);
}

// Deletes by the name in sEdit2 rather than by the list selection, so an attempt found by the
// search can be deleted too. The message must come before FormActivate, which clears sEdit2, and
// it appears only if the move to the trash succeeded. The refresh runs either way.
void TForm11::sBitBtn3Click() {
    if (ResultCount <= 0) {
        return;
    }
    const QString wanted = sEdit2->text() + ResultFile::extension();
    const QString directory = ResultFile::directory();
    // Only names the directory holds are removed, so no text of an edit ever becomes a path.
    for (const QString& file : os::listFiles(directory, ResultFile::extension())) {
        if (file == wanted && os::moveToTrash(directory + file)) {
            services.messageBox(sEdit2->text() + QStringLiteral(" удален!"));
        }
    }
    FormActivate();
}

// Counts only the files that were really moved, so one that could not be moved lowers the number
// reported. The inner block ends the busy cursor before the refresh and the message. As the
// refresh comes first, its own notice that no results are left can appear ahead of the count.
void TForm11::sBitBtn4Click() {
    if (ResultCount <= 0) {
        return;
    }
    const QString directory = ResultFile::directory();
    int removed = 0;
    {
        const BusyCursor busy;
        for (const QString& file : os::listFiles(directory, ResultFile::extension())) {
            if (os::moveToTrash(directory + file)) {
                ++removed;
            }
        }
    }
    FormActivate();
    services.messageBox(QStringLiteral("Удалено %1 результатов").arg(removed));
}
