/*
 * Joins the result files with a snapshot of the question bank and shows how each question
 * performed, along with the stored grades that differ from a recount. Opening the window or
 * pressing «Показать» rereads both sources, and analyseSelection then turns the chosen attempts
 * into `analysis` and `findings`, the shared state the tables, charts, export and printing draw
 * on. The question table sits behind a sorting proxy, so a row on screen must be mapped before it
 * indexes the model's list. A change of the current row fills the memo and the options chart, and
 * a click on the scatter chart takes the same path.
 */
#include "windows/ItemAnalysisWindow.h"

#include "platform/Services.h"
#include "platform/spreadsheet/TableWriter.h"
#include "platform/ui/Controls.h"
#include "platform/ui/SaveAs.h"
#include "windows/AnalysisCharts.h"
#include "windows/FormRegistry.h"
#include "windows/QuestionTableModel.h"
#include "windows/Unit12.h"
#include "windows/Unit13.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// The kinds the question table is saved as, in the order the file dialog offers them.
enum class TableKind { Workbook, Csv };

// Formats in the application's default locale, so 12.34 with one decimal reads "12,3" where the
// locale uses a decimal comma.
QString decimal(double value, int decimals) {
    return QLocale().toString(value, 'f', decimals);
}

// The chart as drawn on screen, at a resolution fit for paper.
QImage printedChart(AnalysisChart* chart) {
    // The chart is drawn again at three times its size instead of having its screen pixels
    // enlarged: a viewport of 400 by 240 gives an image of 1200 by 720.
    constexpr int scale = 3;
    QImage image(chart->viewport()->size() * scale, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so whatever the chart leaves unpainted would print
    // as noise without this fill.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Source and target have the same proportions, both sides being multiplied by the same scale,
    // so the drawing fills the image without distortion.
    chart->render(&painter, QRectF(image.rect()), chart->viewport()->rect());
    return image;
}

// One score as a cell of the check table: 30 points, 75 percent and grade 4 give "30 б., 75 %,
// оценка 4". The stored score and the recounted one both pass through here, so the two columns
// compare at a glance.
QString figures(const Grading::Score& score) {
    return QStringLiteral("%1 б., %2 %, оценка %3").arg(score.points).arg(score.percentage).arg(score.grade);
}
} // namespace

// The three steps depend on their order: placing needs the controls to exist, and connecting needs
// the selection model that the question table gets with its model. No results are read here; that
// waits for open.
ItemAnalysisWindow::ItemAnalysisWindow(FormRegistry& owner)
    : Form(owner, QStringLiteral("ItemAnalysisWindow"), QStringLiteral("Анализ вопросов"), QSize(1240, 780))
    , program(owner)
    , connection(databaseFileName) {
    createControls();
    placeControls();
    connectHandlers();
}

ItemAnalysisWindow::~ItemAnalysisWindow() = default;

// Makes the controls and their models but leaves them empty; analyseSelection fills them. The
// filter is an optional because its controls are built here, after the Form base is ready, and the
// later methods dereference it without a check.
void ItemAnalysisWindow::createControls() {
    filter.emplace(*this, GroupDateFilter::GroupEntry::Typed);
    for (QLineEdit* date : {filter->fromEdit, filter->toEdit}) {
        date->setPlaceholderText(QStringLiteral("ДД.ММ.ГГГГ"));
        date->setToolTip(QStringLiteral("ДД.ММ.ГГГГ, пусто — без границы"));
        date->setMaximumWidth(110);
    }
    showButton = makeButton("showButton", QStringLiteral("Пока&зать"));
    setDefaultButton(showButton);
    filesLabel = makeLabel("filesLabel", QString());

    tabs = new QTabWidget(client());
    tabs->setObjectName(QStringLiteral("tabs"));
    // No pane of its own: the pages lie on the window's background, whatever the skin paints there.
    tabs->setDocumentMode(true);
    summaryLabel = makeLabel("summaryLabel", QString());
    summaryLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    histogram = new HistogramChart(client());
    histogram->setObjectName(QStringLiteral("histogram"));
    histogram->setAccessibleName(QStringLiteral("Баллы попыток"));

    tableLabel = makeLabel("tableLabel", QStringLiteral("&Вопросы"), true);
    questionModel = new QuestionTableModel(this);
    sortedQuestions = new QSortFilterProxyModel(this);
    sortedQuestions->setSourceModel(questionModel);
    // Sorting uses the model's own sort role instead of the display role a proxy compares by
    // default, so the order need not follow the text in the cells.
    sortedQuestions->setSortRole(QuestionTableModel::sortRole);
    questionTable = new QTableView(client());
    questionTable->setObjectName(QStringLiteral("questionTable"));
    questionTable->setAccessibleName(QStringLiteral("Вопросы"));
    questionTable->setModel(sortedQuestions);
    questionTable->setSortingEnabled(true);
    // Enabling sorting sorts at once by whatever the header indicates, so the starting order, by
    // ascending id, is set after it.
    questionTable->sortByColumn(QuestionTableModel::Id, Qt::AscendingOrder);
    questionTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    questionTable->setSelectionMode(QAbstractItemView::SingleSelection);
    questionTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    questionTable->verticalHeader()->hide();
    questionTable->setWordWrap(false);
    // The text takes the room the other columns leave, so that the flags stay in view.
    questionTable->horizontalHeader()->setSectionResizeMode(QuestionTableModel::Text, QHeaderView::Stretch);
    // The options' correlations would push the flags out of view; the export and the setup tool's
    // table carry them.
    for (int option = 0; option < 5; ++option) {
        // Relies on the five correlation columns standing next to each other in the model's column
        // enumeration, A to E. printedAnalysis skips hidden columns, so hiding them here keeps
        // them off paper too.
        questionTable->setColumnHidden(QuestionTableModel::CorrelationA + option, true);
    }
    // The buddy gives the label's mnemonic a target: Alt with the underlined letter moves the
    // focus to the table.
    tableLabel->setBuddy(questionTable);
    scatter = new ScatterChart(client());
    scatter->setObjectName(QStringLiteral("scatter"));
    scatter->setAccessibleName(QStringLiteral("Лёгкость и различение"));

    questionLabel = makeLabel("questionLabel", QStringLiteral("Выбранный вопр&ос"), true);
    questionMemo = makeMemo("questionMemo", questionLabel, true);
    options = new OptionsChart(client());
    options->setObjectName(QStringLiteral("options"));
    options->setAccessibleName(QStringLiteral("Выбор ответов в группах"));
    exportButton = makeButton("exportButton", QStringLiteral("&Экспорт таблицы…"));
    printButton = makeButton("printButton", QStringLiteral("Пе&чать…"));

    checkNote = makeLabel("checkNote", AnswerCheck::caveat());
    checkNote->setWordWrap(true);
    checkModel = new QStandardItemModel(this);
    checkTable = new QTableView(client());
    checkTable->setObjectName(QStringLiteral("checkTable"));
    checkTable->setAccessibleName(QStringLiteral("Проверка оценок"));
    checkTable->setModel(checkModel);
    checkTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    checkTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    checkTable->verticalHeader()->hide();
    // The last column holds the remark about missing questions, the longest text of a row, so it
    // takes the spare width.
    checkTable->horizontalHeader()->setStretchLastSection(true);
    checkNote->setBuddy(checkTable);
}

// Builds the filter row above two tab pages. Controls created on the client area move to a page
// when that page's layout takes them in, so their first parent does not decide where they appear.
void ItemAnalysisWindow::placeControls() {
    auto* layout = new QVBoxLayout(client());
    auto* filters = new QHBoxLayout;
    for (QWidget* control :
         std::initializer_list<QWidget*>{filter->groupLabel, filter->groupBox, filter->fromLabel,
                                         filter->fromEdit, filter->toLabel, filter->toEdit, showButton}) {
        filters->addWidget(control);
    }
    filter->groupBox->setMinimumWidth(160);
    filters->addStretch(1);
    filters->addWidget(filesLabel);
    layout->addLayout(filters);
    layout->addWidget(tabs, 1);

    // Made without a parent because addTab below hands the page to the tab widget, which then owns
    // it and everything laid out on it.
    auto* questionsPage = new QWidget;
    auto* page = new QVBoxLayout(questionsPage);
    // The charts of the whole selection above the table, so that the table has the window's width.
    auto* top = new QHBoxLayout;
    summaryLabel->setMinimumWidth(300);
    summaryLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    top->addWidget(summaryLabel);
    // The summary has no stretch, so the two charts share the remaining width 4 to 5: of 900 spare
    // pixels the histogram gets 400 and the scatter chart 500, minimum sizes permitting.
    top->addWidget(histogram, 4);
    histogram->setMinimumHeight(240);
    top->addWidget(scatter, 5);
    scatter->setMinimumWidth(330);
    page->addLayout(top);

    auto* tableTitle = new QHBoxLayout;
    tableTitle->addWidget(tableLabel);
    tableTitle->addStretch(1);
    tableTitle->addWidget(exportButton);
    tableTitle->addWidget(printButton);
    page->addLayout(tableTitle);
    page->addWidget(questionTable, 1);

    auto* bottom = new QHBoxLayout;
    auto* memoColumn = new QVBoxLayout;
    memoColumn->addWidget(questionLabel);
    memoColumn->addWidget(questionMemo, 1);
    bottom->addLayout(memoColumn, 1);
    bottom->addWidget(options, 1);
    options->setMinimumHeight(210);
    questionMemo->setMinimumHeight(150);
    page->addLayout(bottom);
    tabs->addTab(questionsPage, QStringLiteral("Вопросы"));

    auto* checkPage = new QWidget;
    auto* check = new QVBoxLayout(checkPage);
    check->addWidget(checkNote);
    check->addWidget(checkTable, 1);
    // Added second and therefore at index 1, the number showFindings uses to put the count of
    // findings in the tab's title. A page inserted before it would have to change that index as
    // well.
    tabs->addTab(checkPage, QStringLiteral("Проверка оценок"));
}

void ItemAnalysisWindow::connectHandlers() {
    connectHandler(showButton, &QPushButton::clicked, &ItemAnalysisWindow::showButtonClick);
    // The selection model belongs to the model set in createControls. Setting another model on the
    // table would replace it and leave this connection on the old one, so the memo would stop
    // following the current row.
    connectHandler(questionTable->selectionModel(), &QItemSelectionModel::currentRowChanged,
                   &ItemAnalysisWindow::questionTableCurrentChanged);
    // A double click, or Enter on the current row; Enter in a table never presses «Показать».
    connectHandler(questionTable, &QTableView::activated, &ItemAnalysisWindow::questionTableActivated);
    setEnterButton(questionTable, nullptr);
    setEnterButton(checkTable, nullptr);
    connectHandler(exportButton, &QPushButton::clicked, &ItemAnalysisWindow::exportButtonClick);
    connectHandler(printButton, &QPushButton::clicked, &ItemAnalysisWindow::printButtonClick);
    // The signal carries the id of the clicked question, which the lambda passes on; the handler
    // itself runs inside guarded.
    connect(scatter, &ScatterChart::questionClicked, this,
            [this](qint64 id) { guarded([this, id] { scatterPointClick(id); }); });
    // The window only reads: closing it loses nothing, as with the results window.
    closeOnEscape();
}

// The tab bar's sheet holds literal colour values taken from the palette, so it does not follow a
// change of skin by itself and is rebuilt here, after the base class has handled the event.
void ItemAnalysisWindow::changeEvent(QEvent* event) {
    Form::changeEvent(event);
    if (event->type() == QEvent::StyleChange) {
        useSkinColoursOnTabs();
    }
}

// The skins style the window and its controls but not tab bars, which the toolkit would draw in its
// own light colours under the skin's text colour: the tabs take the window's colours instead.
void ItemAnalysisWindow::useSkinColoursOnTabs() {
    const QColor background = palette().color(QPalette::Window);
    const QColor text = palette().color(QPalette::WindowText);
    const QColor chosen = palette().color(QPalette::Highlight);
    const QColor chosenText = palette().color(QPalette::HighlightedText);
    // The border is the text colour at alpha 90 of 255, about a third opaque. It has to be written
    // with HexArgb below, since the plain name() drops the alpha and would give a solid line.
    QColor border = text;
    border.setAlpha(90);
    const QString sheet = QStringLiteral("QTabBar::tab { background: %1; color: %2; border: 1px solid %3; "
                                         "padding: 4px 12px; margin-right: 2px; } "
                                         "QTabBar::tab:selected { background: %4; color: %5; }")
                              .arg(background.name(), text.name(), border.name(QColor::HexArgb),
                                   chosen.name(), chosenText.name());
    // Setting a style sheet makes the toolkit parse it and restyle the tab bar even if the text is
    // the same, so an unchanged one is not set again.
    if (tabs->tabBar()->styleSheet() != sheet) {
        tabs->tabBar()->setStyleSheet(sheet);
    }
}

// The window is shown before anything is analysed: fitQuestionColumns measures the table, and the
// layout gives it its real size on showing.
void ItemAnalysisWindow::open() {
    useSkinColoursOnTabs();
    show();
    readCourse();
    // The group list comes from the attempts just read, so it is filled after readCourse and
    // before the filter is evaluated.
    filter->fillGroups(Attempts::groups(results.attempts));
    const std::optional<AttemptSelection> selection = typedSelection();
    // A date that cannot be read does not stop the opening: typedSelection has refused the field,
    // and a default selection is analysed so that the tables and charts are still filled from this
    // reading.
    analyseSelection(selection.value_or(AttemptSelection{}));
}

void ItemAnalysisWindow::showButtonClick() {
    // The filter is checked first, so a wrong date costs no reading and leaves the analysis on
    // screen as it was. It is also read before the group list is refilled, so the refilling cannot
    // alter what was asked for.
    const std::optional<AttemptSelection> selection = typedSelection();
    if (!selection) {
        return;
    }
    readCourse();
    filter->fillGroups(Attempts::groups(results.attempts));
    analyseSelection(*selection);
}

// Replaces both halves of the data together, so that the analysis and the answer check in
// analyseSelection work from one state of the bank and one set of files.
void ItemAnalysisWindow::readCourse() {
    const BusyCursor busy;
    bank = BankSnapshot::read(connection);
    results = Attempts::read();
    // Refused files are not in this count but after it: 58 attempts read and 2 files refused give
    // "Файлов результатов: 58, пропущено: 2", and the tooltip names each refused file with its
    // reason.
    QString files = QStringLiteral("Файлов результатов: %1").arg(results.attempts.size());
    QStringList refused;
    for (const RefusedFile& file : results.refused) {
        refused << file.fileName + QStringLiteral(": ") + file.reason;
    }
    if (!refused.isEmpty()) {
        files += QStringLiteral(", пропущено: %1").arg(refused.size());
    }
    filesLabel->setText(files);
    filesLabel->setToolTip(refused.join(u'\n'));
}

// Turns the filter's text into a selection. If a bound is not a valid date, the matching field is
// refused and nothing is returned, which callers must tell apart from an empty filter: that is
// still a selection.
std::optional<AttemptSelection> ItemAnalysisWindow::typedSelection() {
    const SelectionReading typed =
        Attempts::readSelection({filter->group(), filter->fromText(), filter->toText()});
    if (typed.wrongDate) {
        filter->refuseDate(typed.wrongDate->bound == SelectionReading::Bound::From ? filter->fromEdit
                                                                                   : filter->toEdit);
        return std::nullopt;
    }
    return typed.selection;
}

void ItemAnalysisWindow::analyseSelection(const AttemptSelection& selection) {
    const BusyCursor busy;
    const std::vector<Attempt> chosen = Attempts::select(results.attempts, selection);
    // Kept beside the analysis because the filter fields can be edited afterwards; export and
    // printing have to name the selection the figures belong to, not what is typed now.
    analysedSelection = selection;
    analysis = ItemAnalysis::analyse(chosen, bank);
    findings = AnswerCheck::check(chosen, bank);
    // The questions go in before the columns are fitted, as the widths are measured from the new
    // contents.
    questionModel->setQuestions(analysis.questions);
    fitQuestionColumns();
    scatter->setQuestions(analysis.questions);
    histogram->setHistogram(analysis.summary.histogram);
    showSummary();
    showFindings();
    if (sortedQuestions->rowCount() > 0) {
        // Row 0 of the proxy is the first question in the order on screen. The change of current
        // row fills the memo and the options chart; an empty table has no such change, so the
        // other branch calls the handler to clear them.
        questionTable->setCurrentIndex(sortedQuestions->index(0, 0));
    } else {
        questionTableCurrentChanged();
    }
}

// Every column in view at the window's size: the figures, the counts and the key as wide as their
// contents; the flags too, unless the text would keep less than a short line, and then elided (their
// tooltip and the chosen question's memo give them whole); the text what is left.
void ItemAnalysisWindow::fitQuestionColumns() {
    QHeaderView* header = questionTable->horizontalHeader();
    questionTable->resizeColumnsToContents();
    int others = 0;
    for (int column = 0; column < header->count(); ++column) {
        if (column != QuestionTableModel::Text && column != QuestionTableModel::Flags) {
            // A hidden section has size 0, so the correlation columns add nothing to the sum.
            others += header->sectionSize(column);
        }
    }
    // The scroll bar is counted in, as it will show once the table has more rows than room.
    const int width =
        questionTable->maximumViewportSize().width() - questionTable->verticalScrollBar()->sizeHint().width();
    const int textRoom = questionTable->fontMetrics().averageCharWidth() * 24;
    const int flags = header->sectionSize(QuestionTableModel::Flags);
    // With 1200 pixels of width, 500 taken by the other columns and 168 kept for the text, flags
    // that want 600 get 532, and flags that want 300 keep 300. The header's own hint is the lower
    // limit, even if the room left is smaller or negative.
    header->resizeSection(QuestionTableModel::Flags,
                          std::max(header->sectionSizeHint(QuestionTableModel::Flags),
                                   std::min(flags, width - others - textRoom)));
}

// Writes the summary as plain lines. printedAnalysis splits the label's text at the line breaks to
// build the printed heading, so each line has to make sense by itself.
void ItemAnalysisWindow::showSummary() {
    const ItemAnalysis::Summary& summary = analysis.summary;
    QStringList lines;
    lines << QStringLiteral("Попыток: %1").arg(summary.attempts);
    if (summary.attempts > 0) {
        lines << QStringLiteral("Средний балл: %1").arg(decimal(summary.mean, 1))
              << QStringLiteral("Медиана: %1").arg(decimal(summary.median, 1))
              << QStringLiteral("Стандартное отклонение (выборочное): %1")
                     .arg(summary.standardDeviation ? decimal(*summary.standardDeviation, 1)
                                                    : QStringLiteral("—"));
        // A figure with no value is shown as a dash, so that it is not mistaken for a true zero.
        const auto shown = [](std::optional<double> value) {
            return value ? decimal(*value, 2) : QStringLiteral("—");
        };
        lines << QStringLiteral("Альфа (формы из 40 случайных вопросов): %1").arg(shown(summary.alpha))
              << QStringLiteral("Ошибка измерения: %1").arg(shown(summary.measurementError))
              << QStringLiteral("Асимметрия: %1, эксцесс: %2")
                     .arg(shown(summary.skewness), shown(summary.kurtosis));
    }
    // The array runs from the best grade down: index 0 counts the fives and index 3 the twos. The
    // line is shown without attempts too, unlike the averages above.
    lines << QStringLiteral("Оценки: «5» — %1, «4» — %2, «3» — %3, «2» — %4")
                 .arg(summary.grades[0])
                 .arg(summary.grades[1])
                 .arg(summary.grades[2])
                 .arg(summary.grades[3]);
    // A top group of 0 means the attempts were not split. That is said in words only if there are
    // attempts, since with none the first line already explains it.
    if (analysis.topGroup > 0) {
        lines << QStringLiteral("Верхняя группа: %1 попыток, нижняя: %2")
                     .arg(analysis.topGroup)
                     .arg(analysis.bottomGroup);
    } else if (summary.attempts > 0) {
        lines << QStringLiteral("Баллы не делятся на верхнюю и нижнюю группы");
    }
    if (const QString note = ItemAnalysis::unknownQuestionsNote(analysis); !note.isEmpty()) {
        lines << note;
    }
    summaryLabel->setText(lines.join(u'\n'));
}

void ItemAnalysisWindow::showFindings() {
    // Clearing a QStandardItemModel drops its header labels along with the rows, which is why they
    // are set again each time.
    checkModel->clear();
    checkModel->setHorizontalHeaderLabels({QStringLiteral("Файл"), QStringLiteral("В файле"),
                                           QStringLiteral("По ответам"), QStringLiteral("Замечание")});
    for (const AnswerCheck::Finding& finding : findings) {
        QString note;
        if (!finding.missingQuestions.isEmpty()) {
            // The wording follows the number of ids: "вопроса 17 больше нет в базе" for one,
            // "вопросов 17, 23 больше нет в базе" for two. If no question is missing, the remark
            // stays empty.
            note = (finding.missingQuestions.size() == 1 ? QStringLiteral("вопроса %1 больше нет в базе")
                                                         : QStringLiteral("вопросов %1 больше нет в базе"))
                       .arg(finding.missingQuestions.join(QStringLiteral(", ")));
        }
        QList<QStandardItem*> row;
        for (const QString& text :
             {finding.fileName, figures(finding.stored), figures(finding.byAnswers), note}) {
            // The texts follow the order of the header labels above. The items are plain
            // allocations until appendRow, which makes the model their owner.
            row << new QStandardItem(text);
        }
        checkModel->appendRow(row);
    }
    checkTable->resizeColumnsToContents();
    checkNote->setText(findings.empty()
                           ? QStringLiteral("Расхождений нет: оценка каждого выбранного файла совпадает "
                                            "с пересчитанной по его ответам.")
                           : AnswerCheck::caveat());
    tabs->setTabText(1, findings.empty() ? QStringLiteral("Проверка оценок")
                                         : QStringLiteral("Проверка оценок (%1)").arg(findings.size()));
}

// Sorting moves only the proxy's rows, so the view's row is mapped back before it indexes the
// model's list; using it directly would pick another question after a sort. The pointer leads into
// that list and must not be kept past the next setQuestions.
const ItemAnalysis::Question* ItemAnalysisWindow::chosenQuestion() const {
    const QModelIndex current = questionTable->currentIndex();
    if (!current.isValid()) {
        return nullptr;
    }
    const int row = sortedQuestions->mapToSource(current).row();
    return &questionModel->questions()[size_t(row)];
}

// Searches the model's own list and maps the match to its sorted row, the reverse of
// chosenQuestion. Making the row current also updates the memo and the options chart through the
// selection signal; without a match the current row stays.
bool ItemAnalysisWindow::chooseQuestion(qint64 id) {
    const std::vector<ItemAnalysis::Question>& questions = questionModel->questions();
    for (size_t row = 0; row < questions.size(); ++row) {
        if (questions[row].id == id) {
            const QModelIndex index = sortedQuestions->mapFromSource(questionModel->index(int(row), 0));
            questionTable->setCurrentIndex(index);
            questionTable->scrollTo(index);
            return true;
        }
    }
    return false;
}

// Runs on a change of the current row and directly from analyseSelection when the table is empty.
// The chart is given the null question as well, so it does not keep showing the previous one.
void ItemAnalysisWindow::questionTableCurrentChanged() {
    const ItemAnalysis::Question* question = chosenQuestion();
    options->setQuestion(question);
    if (!question) {
        questionMemo->clear();
        return;
    }
    QStringList text{QStringLiteral("Вопрос %1").arg(question->id), question->text, QString()};
    for (int option = 0; option < 5; ++option) {
        const QString letter(QChar(u'A' + option));
        // All three strings go into one arg call, which replaces the markers in a single pass. In
        // a chain of calls an answer that itself contains "%3" would be taken for a marker and
        // altered.
        text << QStringLiteral("%1) %2%3")
                    .arg(letter, question->answers[size_t(option)],
                         question->key == letter ? QStringLiteral("   ← правильный ответ") : QString());
    }
    // A key such as "AB", "a" or an empty one matches none of the letters above, so no option was
    // marked and the key is shown as it stands. The length test is needed because contains alone
    // accepts both "AB" and an empty string.
    if (question->key.size() != 1 || !QStringLiteral("ABCDE").contains(question->key)) {
        text << QString() << QStringLiteral("Правильный ответ в базе: «%1»").arg(question->key);
    }
    const QStringList flags = ItemAnalysis::words(question->flags);
    if (!flags.isEmpty()) {
        text << QString() << QStringLiteral("Отметки: ") + flags.join(QStringLiteral(", "));
    }
    // Set as plain text so that characters like < in a question appear as typed instead of being
    // read as markup.
    questionMemo->setPlainText(text.join(u'\n'));
}

void ItemAnalysisWindow::questionTableActivated() {
    const ItemAnalysis::Question* question = chosenQuestion();
    if (!question) {
        return;
    }
    // The analysis works on a snapshot, so the question may have left the bank since. Form13 is
    // shown only after Form12's table has located the id; otherwise a message says the question is
    // gone.
    TableCursor& questions = program.Form12->ADOTable1;
    if (!questions.locate(QStringLiteral("id"), QString::number(question->id))) {
        services.messageBox(QStringLiteral("Вопроса %1 больше нет в базе вопросов.").arg(question->id));
        return;
    }
    program.Form13->show();
}

// The result is ignored on purpose: a point without a row in the table leaves the current question
// as it is.
void ItemAnalysisWindow::scatterPointClick(qint64 id) {
    chooseQuestion(id);
}

void ItemAnalysisWindow::exportButtonClick() {
    if (analysis.summary.attempts == 0) {
        services.messageBox(Attempts::noneSelected(analysedSelection));
        return;
    }
    const std::optional<SavedFile> saved =
        askSaveAs(services, QStringLiteral("Экспорт анализа вопросов"), QStringLiteral("Анализ вопросов"),
                  {{QStringLiteral("Книга Excel (*.xlsx)"), QStringLiteral("xlsx")},
                   {QStringLiteral("Текст CSV для таблиц (*.csv)"), QStringLiteral("csv")}});
    if (!saved) {
        return;
    }
    const QString& path = saved->path;
    const BusyCursor busy;
    // Built from the analysis, not from the table on screen, so the columns hidden there and the
    // order chosen there do not affect the file.
    const TableWriter::Sheet sheet = ItemAnalysis::questionSheet(analysis);
    if (TableKind(saved->kind) == TableKind::Csv) {
        TableWriter::writeCsv(path, sheet);
    } else {
        TableWriter::writeXlsx(path, {sheet});
    }
    // The path is filled in last, so a folder name containing something like "%1" is not taken for
    // a marker.
    services.messageBox(QStringLiteral("Записано вопросов: %1.\nФайл: %2")
                            .arg(sheet.rows.size())
                            .arg(QDir::toNativeSeparators(path)));
}

// The analysis on paper as the window shows it: the summary, the question table with the columns and
// in the order on screen, then the three charts.
PagedTable ItemAnalysisWindow::printedAnalysis() const {
    PagedTable printed;
    printed.title << QStringLiteral("Анализ вопросов") << Attempts::describe(analysedSelection)
                  << summaryLabel->text().split(u'\n');
    // The table's model is the sorting proxy, so walking its rows in turn gives the order on
    // screen without any mapping.
    const QAbstractItemModel& shown = *questionTable->model();
    std::vector<int> columns;
    for (int column = 0; column < shown.columnCount(); ++column) {
        if (!questionTable->isColumnHidden(column)) {
            columns.push_back(column);
            printed.header << shown.headerData(column, Qt::Horizontal).toString();
            // The whole column takes the alignment of its first cell. In an empty table that index
            // is invalid and its data converts to 0, so the column is printed aligned left.
            printed.rightAligned.push_back(shown.index(0, column).data(Qt::TextAlignmentRole).toInt() &
                                           Qt::AlignRight);
            printed.narrowedFirst.push_back(column == QuestionTableModel::Text ||
                                            column == QuestionTableModel::Flags);
        }
    }
    for (int row = 0; row < shown.rowCount(); ++row) {
        QStringList cells;
        for (const int column : columns) {
            cells << shown.index(row, column).data().toString();
        }
        printed.rows.push_back(cells);
    }
    printed.summary = QStringLiteral("Вопросов: %1").arg(shown.rowCount());
    // The options chart is printed as it stands, that is, for the question current at the moment
    // of printing.
    for (AnalysisChart* chart : std::initializer_list<AnalysisChart*>{histogram, scatter, options}) {
        printed.figures.push_back(printedChart(chart));
    }
    return printed;
}

void ItemAnalysisWindow::printButtonClick() {
    if (analysis.summary.attempts == 0) {
        services.messageBox(Attempts::noneSelected(analysedSelection));
        return;
    }
    // Everything is gathered once before the preview, so however often the pages are painted they
    // show the same data. The callback holds it by reference and must not outlive this method.
    const PagedTable printed = printedAnalysis();
    services.printPreview(QStringLiteral("Печать анализа вопросов"), [&printed](QPagedPaintDevice& pages) {
        // The table's columns want the width of a landscape page.
        pages.setPageOrientation(QPageLayout::Landscape);
        PagedTables::paint(pages, printed);
    });
}
