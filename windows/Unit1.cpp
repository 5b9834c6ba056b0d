/*
 * Runs the main window: a lecture list beside a browser pane, buttons that step through the
 * lectures, and a menu that opens the other windows through the FormRegistry. FormActivate() fills
 * the list from Form5's table and sets LectureCount, which the stepping relies on; the list and
 * the stepping buttons all load a page through ListBox1Click(). Menu items for teachers are
 * created hidden, and N13Click() hides them again once the teacher's windows are closed and the
 * session is signed out. Question files are read by a QuestionFileReading object, which reports
 * back through a callback.
 */
#include "windows/Unit1.h"

#include "core/Error.h"
#include "core/WorkingDirectoryLayout.h"
#include "course/BankSnapshot.h"
#include "course/LecturePages.h"
#include "course/ResultsExport.h"
#include "course/exchange/QuestionFile.h"
#include "data/RowCount.h"
#include "platform/Services.h"
#include "platform/browser/BrowserPane.h"
#include "platform/os/Paths.h"
#include "platform/os/Rounding.h"
#include "platform/ui/Controls.h"
#include "windows/FormRegistry.h"
#include "windows/ImportReportWindow.h"
#include "windows/ItemAnalysisWindow.h"
#include "windows/QuestionFileReading.h"
#include "windows/ResultsExportDialog.h"
#include "windows/Unit10.h"
#include "windows/Unit11.h"
#include "windows/Unit12.h"
#include "windows/Unit13.h"
#include "windows/Unit15.h"
#include "windows/Unit16.h"
#include "windows/Unit2.h"
#include "windows/Unit3.h"
#include "windows/Unit5.h"
#include "windows/Unit6.h"
#include "windows/Unit7.h"

#include <QLineEdit>
#include <QMenuBar>
#include <initializer_list>

// Both tables are constructed on ADOConnection1, so the connection must be declared before them in
// the class: members are constructed in the order of their declaration, whatever the order written
// here.
TForm1::TForm1(FormRegistry& owner)
    : Form(owner, QStringLiteral("Form1"), QStringLiteral("Главное окно  ") + ResultsExport::courseTitle(),
           QSize(785, 581))
    , ADOConnection1(databaseFileName)
    , ADOTable1(ADOConnection1, QStringLiteral("skins"))
    , ADOTable2(ADOConnection1, QStringLiteral("present"))
    , program(owner) {
    // connectHandlers() uses the buttons and menu items that the two calls before it create, so it
    // can't move up.
    createControls();
    createMenu();
    connectHandlers();
    FormCreate();
}

void TForm1::createControls() {
    ListBox1 = makeListBox("ListBox1");
    ListBox1->setAccessibleName(QStringLiteral("Лекции"));
    ListBox1->move(0, 0);
    WebBrowser1 = new BrowserPane(services, client());
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    StatusBar1 = new StatusBar(client());
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    // Panels are addressed by position elsewhere: N13Click() writes to panel 1 and FormActivate()
    // to panel 2. A panel inserted in front of these would shift the texts.
    StatusBar1->addPanel(50, Qt::AlignHCenter, QStringLiteral("Уровень"));
    StatusBar1->addPanel(150, Qt::AlignHCenter, QStringLiteral("Пользователь"));
    StatusBar1->addPanel(400, Qt::AlignLeft);
    StatusBar1->addPanel(50, Qt::AlignLeft);

    sBitBtn1 = makeButton("sBitBtn1", QStringLiteral("Главная"));
    sBitBtn2 = makeButton("sBitBtn2", QStringLiteral("Предыдущая"));
    sBitBtn3 = makeButton("sBitBtn3", QStringLiteral("Следующая"));
    sBitBtn5 = makeButton("sBitBtn5", QStringLiteral("Тестироваться"));
    sBitBtn4 = makeButton("sBitBtn4", QStringLiteral("Выход"));
    for (QPushButton* button : {sBitBtn1, sBitBtn2, sBitBtn3, sBitBtn5, sBitBtn4}) {
        button->resize(button->width(), 25);
    }
    // Only the left edge of 16 lasts: FormResize() keeps the x of this button and works out the
    // places of the next three from it.
    sBitBtn1->move(16, 0);
}

void TForm1::createMenu() {
    // The last argument sets whether the item can be seen at the start. Items created with false
    // wait for a teacher's login; an item added for teachers needs false here and a place in
    // showTeacherCommands() or N13Click(), or it would stay visible after signing out.
    const auto item = [](QMenu* menu, const char* name, const QString& caption, bool visible) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setVisible(visible);
        return action;
    };
    const auto submenu = [this](const char* name, const QString& caption) {
        QMenu* menu = menuBar()->addMenu(caption);
        menu->setObjectName(QLatin1String(name));
        return menu;
    };
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    N1 = submenu("N1", QStringLiteral("Файл"));
    N7 = item(N1, "N7", QStringLiteral("Закрыть"), true);
    N2 = submenu("N2", QStringLiteral("Администрирование"));
    N3 = item(N2, "N3", QStringLiteral("Лекции"), false);
    N4 = item(N2, "N4", QStringLiteral("Пользователи"), false);
    N5 = item(N2, "N5", QStringLiteral("Скины"), true);
    N8 = item(N2, "N8", QStringLiteral("Создать копию"), false);
    N6 = item(N2, "N6", QStringLiteral("Тестер"), false);
    importQuestionsItem = item(N2, "importQuestionsItem", QStringLiteral("Импорт вопросов…"), false);
    exportQuestionsItem = item(N2, "exportQuestionsItem", QStringLiteral("Экспорт вопросов…"), false);
    // "Войти" and "Выйти" are a pair of which one is to be visible at a time; N13Click() swaps
    // them back.
    N12 = item(N2, "N12", QStringLiteral("Войти"), true);
    N13 = item(N2, "N13", QStringLiteral("Выйти"), false);
    N9 = submenu("N9", QStringLiteral("Тестирование"));
    N10 = item(N9, "N10", QStringLiteral("Начать"), true);
    N11 = item(N9, "N11", QStringLiteral("Результаты"), true);
    exportResults = item(N9, "exportResults", QStringLiteral("Экспорт результатов…"), false);
    printResults = item(N9, "printResults", QStringLiteral("Печать результатов…"), false);
    itemAnalysisItem = item(N9, "itemAnalysisItem", QStringLiteral("Анализ вопросов"), false);
    N14 = submenu("N14", QStringLiteral("Помощь"));
    N15 = item(N14, "N15", QStringLiteral("Об авторе"), true);
    N16 = item(N14, "N16", QStringLiteral("Руководство пользователя"), true);
}

void TForm1::connectHandlers() {
    connectHandler(ListBox1, &ListBox::userClicked, &TForm1::ListBox1Click);
    connectHandler(sBitBtn1, &QPushButton::clicked, &TForm1::sBitBtn1Click);
    connectHandler(sBitBtn2, &QPushButton::clicked, &TForm1::sBitBtn2Click);
    connectHandler(sBitBtn3, &QPushButton::clicked, &TForm1::sBitBtn3Click);
    connectHandler(sBitBtn5, &QPushButton::clicked, &TForm1::sBitBtn5Click);
    // This button gets no handler of its own here; makeCloseButton() sets it up.
    makeCloseButton(sBitBtn4);
    connectHandler(N3, &QAction::triggered, &TForm1::N3Click);
    connectHandler(N4, &QAction::triggered, &TForm1::N4Click);
    connectHandler(N5, &QAction::triggered, &TForm1::N5Click);
    connectHandler(N6, &QAction::triggered, &TForm1::N6Click);
    connectHandler(N7, &QAction::triggered, &TForm1::N7Click);
    connectHandler(N10, &QAction::triggered, &TForm1::N10Click);
    connectHandler(N11, &QAction::triggered, &TForm1::N11Click);
    connectHandler(N12, &QAction::triggered, &TForm1::N12Click);
    connectHandler(N8, &QAction::triggered, &TForm1::N8Click);
    connectHandler(N13, &QAction::triggered, &TForm1::N13Click);
    connectHandler(N15, &QAction::triggered, &TForm1::N15Click);
    connectHandler(N16, &QAction::triggered, &TForm1::N16Click);
    connectHandler(itemAnalysisItem, &QAction::triggered, &TForm1::itemAnalysisItemClick);
    connectHandler(exportResults, &QAction::triggered, &TForm1::exportResultsClick);
    connectHandler(printResults, &QAction::triggered, &TForm1::printResultsClick);
    connectHandler(importQuestionsItem, &QAction::triggered, &TForm1::importQuestionsItemClick);
    connectHandler(exportQuestionsItem, &QAction::triggered, &TForm1::exportQuestionsItemClick);
}

// Applies the stored skin: the row of the skins table whose metka is 1 names it. The folder and
// the name are set before switchOn(), so that the skin is known when skinning starts.
void TForm1::FormCreate() {
    sSkinManager1.setSkinDirectory(os::workPath(QLatin1Char('/') + skinsFolderName));
    ADOTable1.locate(QStringLiteral("metka"), QStringLiteral("1"));
    sSkinManager1.setSkinName(ADOTable1.fieldText(QStringLiteral("skinname")));
    sSkinManager1.switchOn();
}

// Reads the lectures anew, so that changes made in Form5 appear when this runs again. It uses
// Form5's own table cursor, so Form5 must exist by the time of the first call.
void TForm1::FormActivate() {
    TableCursor& lectures = program.Form5->ADOTable1;
    StatusBar1->setPanelText(2, QStringLiteral("Расположение: ") + os::currentDirectory());
    // The count comes first, because it tells walkFieldTexts() how many records to read and later
    // marks the last lecture for sBitBtn3Click().
    LectureCount = countRecords(lectures);
    ListBox1->clear();
    ListBox1->appendEntries(walkFieldTexts(lectures, QStringLiteral("lection"), LectureCount));
}

// Lays out the window by hand from its outer size. For 785 by 581 the list is 196 wide (785 / 4 =
// 196.25) and 481 high, and the browser starts at x = 197 with a width of 785 - 196 - 10 = 579.
// The buttons stand at y = 485 and end at 510, just above the status bar at 512.
void TForm1::FormResize() {
    const int W = outerWidth();
    const int H = outerHeight();
    ListBox1->resize(os::roundHalfEven(W / 4.0), H - 100);
    WebBrowser1->setGeometry(ListBox1->width() + 1, 0, W - ListBox1->width() - 10, H - 100);
    StatusBar1->setGeometry(0, ListBox1->height() + 31, W - 10, 23);
    const int buttonTop = ListBox1->height() + 4;
    const int buttonWidth = os::roundHalfEven(W / 8.0);
    // Each button is placed from the new geometry of the one before it, so the calls must run from
    // left to right. With a width of 98 (785 / 8 = 98.125) they start at 16, 134, 252 and 370; the
    // exit button is measured from the right edge instead and starts at 785 - 98 - 40 = 647.
    sBitBtn1->setGeometry(sBitBtn1->x(), buttonTop, buttonWidth, 25);
    sBitBtn2->setGeometry(sBitBtn1->x() + sBitBtn1->width() + 20, buttonTop, buttonWidth, 25);
    sBitBtn3->setGeometry(sBitBtn2->x() + sBitBtn2->width() + 20, buttonTop, buttonWidth, 25);
    sBitBtn5->setGeometry(sBitBtn3->x() + sBitBtn3->width() + 20, buttonTop, buttonWidth, 25);
    sBitBtn4->setGeometry(W - buttonWidth - 40, buttonTop, buttonWidth, 25);
}

void TForm1::FormClose() {
    // Closing the main window ends the program; nothing is asked and nothing is saved.
}

void TForm1::ListBox1Click() {
    // The page is found by the position in the list alone, so the order in which FormActivate()
    // fills the list decides which page belongs to which title.
    WebBrowser1->navigate(LecturePages::path(ListBox1->itemIndex()));
}

void TForm1::sBitBtn1Click() {
    // An empty first entry is taken as an empty list, and there is nothing to open.
    if (ListBox1->itemText(0).isEmpty()) {
        return;
    }
    ListBox1->setItemIndex(0);
    // The handler is called directly after the index is set, since it is connected to the user's
    // clicks.
    ListBox1Click();
}

void TForm1::sBitBtn2Click() {
    if (ListBox1->itemText(0).isEmpty()) {
        return;
    }
    const int s = ListBox1->itemIndex();
    // Stops at the first lecture, and also at a negative index, which means that no lecture is
    // selected.
    if (s <= 0) {
        return;
    }
    ListBox1->setItemIndex(s - 1);
    ListBox1Click();
}

void TForm1::sBitBtn3Click() {
    if (ListBox1->itemText(0).isEmpty()) {
        return;
    }
    const int s = ListBox1->itemIndex();
    // With 12 lectures the last index is 11, and the step ends there. An index of -1 passes the
    // test and leads to the first lecture, whereas the button for the previous one does nothing
    // then.
    if (s >= LectureCount - 1) {
        return;
    }
    ListBox1->setItemIndex(s + 1);
    ListBox1Click();
}

void TForm1::sBitBtn5Click() {
    // The button and the menu item share one handler, so a change to how a test starts belongs in
    // N10Click().
    N10Click();
}

void TForm1::N3Click() {
    program.Form5->show();
}

void TForm1::N4Click() {
    program.Form2->show();
}

void TForm1::N5Click() {
    program.Form6->show();
}

void TForm1::N6Click() {
    program.Form13->show();
}

void TForm1::N7Click() {
    close();
}

void TForm1::N8Click() {
    startBackupCommand(services);
}

void TForm1::N10Click() {
    // Form10 is shown before this window hides, so that the program is not left without a window
    // in between.
    program.Form10->show();
    hide();
}

void TForm1::N11Click() {
    program.Form11->show();
    // Selects the first result and then runs the list's click handler by hand, as if the user had
    // clicked it.
    program.Form11->sListBox1->setItemIndex(0);
    program.Form11->sListBox1Click();
}

void TForm1::N12Click() {
    TForm3& login = *program.Form3;
    login.show();
    // Both fields are emptied at each opening, so nothing typed at an earlier login is left in
    // them.
    login.sEdit1->clear();
    login.sEdit2->clear();
    // The tab order starts at "Закрыть"; the teacher types the name first.
    login.sEdit1->setFocus();
}

void TForm1::N13Click() {
    // The teacher's windows go with the teacher's rights, each closing as its own close does (saving a
    // pending change, offering the copy); one that stays open (its close failed) keeps the teacher in.
    for (Form* teachers :
         std::initializer_list<Form*>{program.Form12, program.Form13, program.Form5, program.Form2}) {
        if (teachers->isVisible()) {
            teachers->close();
            if (teachers->isVisible()) {
                // Leaving here skips the sign-out and the menu changes below, so the teacher keeps
                // the session and the commands. Windows that the loop has closed before this one
                // stay closed.
                return;
            }
        }
    }
    // On a server the session goes back to the lab role, so the next user of this PC is no teacher.
    if (StoreAccounts* accounts = ADOConnection1.accounts()) {
        // A store without accounts gives a null pointer; signing out then comes down to the menu
        // changes below.
        accounts->signOut();
    }
    StatusBar1->setPanelText(1, QStringLiteral("Пользователь"));
    N3->setVisible(false);
    N4->setVisible(false);
    N6->setVisible(false);
    showTeacherCommands(false);
    N8->setVisible(false);
    N12->setVisible(true);
    N13->setVisible(false);
}

void TForm1::N15Click() {
    program.Form15->show();
}

void TForm1::N16Click() {
    program.Form16->WebBrowser1->navigate(os::workPath(QStringLiteral("\\"), manualFileName));
    program.Form16->show();
}

// The file is read and checked whole before the report shows, on a thread of its own; nothing is
// written until "Добавить", and a reading cancelled shows nothing.
void TForm1::importQuestionsItemClick() {
    const QString file = services.openFileName(QStringLiteral("Импорт вопросов"), exchange::importFilters());
    if (file.isEmpty()) {
        return;
    }
    // The earlier reading is destroyed before the new one is made. The assignment alone would
    // construct the new object while the old one still existed.
    questionReading.reset();
    // The callback may run after this function has returned, so it holds its own copy of the file
    // name.
    questionReading = std::make_unique<QuestionFileReading>(
        services, this, file, [this, file](QuestionFileReading::Outcome read) {
            guarded([&] {
                // An outcome is one of three: an exception caught during the reading, a refusal
                // with a text for the user, or the file that was read. The exception is thrown
                // again inside guarded(), so that it is handled there like an error raised in this
                // window.
                if (read.failure) {
                    std::rethrow_exception(read.failure);
                }
                if (!read.file) {
                    services.messageBox(read.refusal);
                    return;
                }
                program.importReport().showPlan(file, std::move(*read.file));
            });
        });
    questionReading->start();
}

// Defined here and not in the class because the unique_ptr needs the complete QuestionFileReading
// type to delete it, and this file includes it.
TForm1::~TForm1() = default;

bool TForm1::readingQuestions() const {
    // The pointer is null until the first import, and the object stays after its reading has
    // ended, so both tests are needed.
    return questionReading && questionReading->underWay();
}

void TForm1::exportQuestionsItemClick() {
    // exportFilters() gives one string with ";;" between the filters, while saveFileName() takes
    // them as a list.
    const QString file = services
                             .saveFileName(QStringLiteral("Экспорт вопросов"), QString(),
                                           exchange::exportFilters().split(QStringLiteral(";;")))
                             .path;
    if (file.isEmpty()) {
        return;
    }
    // Only the file name decides the format; the filter picked in the dialog is not used. An
    // unknown ending is refused before the question bank is read, so nothing is written under that
    // name.
    const std::optional<exchange::Format> format = exchange::formatOfFileName(file);
    if (!format) {
        services.messageBox(QStringLiteral(
            "Имя файла должно кончаться на .xml (Moodle XML), .gift (GIFT) или .txt (Aiken)."));
        return;
    }
    const exchange::ExportResult written =
        exchange::writeQuestionFile(file, *format, BankSnapshot::read(program.Form12->ADOConnection1).rows());
    services.messageBox(exchange::exportReport(file, *format, written));
}

void TForm1::itemAnalysisItemClick() {
    program.itemAnalysisWindow().open();
}

void TForm1::exportResultsClick() {
    program.resultsExportDialog().open(ResultsExportDialog::Purpose::Export);
}

void TForm1::printResultsClick() {
    program.resultsExportDialog().open(ResultsExportDialog::Purpose::Print);
}

// Switches the commands that go together for a teacher. N3, N4 and N8 are not among them, so
// whoever calls this must set those separately, as N13Click() does.
void TForm1::showTeacherCommands(bool shown) {
    N6->setVisible(shown);
    exportResults->setVisible(shown);
    printResults->setVisible(shown);
    importQuestionsItem->setVisible(shown);
    exportQuestionsItem->setVisible(shown);
    itemAnalysisItem->setVisible(shown);
}
