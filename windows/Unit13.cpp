#include "windows/Unit13.h"

#include "core/Error.h"
#include "data/TableCursor.h"
#include "platform/Services.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "windows/FormRegistry.h"
#include "windows/GridBinding.h"
#include "windows/Unit12.h"
#include "windows/Unit14.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm13::TForm13(FormRegistry& owner)
    : Form(owner, QStringLiteral("Form13"), QStringLiteral("Тесты"), QSize(553, 364))
    , program(owner) {}

void TForm13::buildControls() {
    createControls();
    placeControls();
    connectHandlers();
}

void TForm13::createControls() {
    DBGrid1 = new DataGrid(services, client());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(QStringLiteral("Вопросы"));
    bindGrid(*DBGrid1, program.Form12->DataSource1, services);
    sBitBtn1 = makeButton("sBitBtn1", QStringLiteral("Найти"));
    sBitBtn2 = makeButton("sBitBtn2", QStringLiteral("Вначало"));
    sBitBtn3 = makeButton("sBitBtn3", QStringLiteral("Назад"));
    sBitBtn4 = makeButton("sBitBtn4", QStringLiteral("Следующая"));
    sBitBtn5 = makeButton("sBitBtn5", QStringLiteral("Вконец"));
    sBitBtn6 = makeButton("sBitBtn6", QStringLiteral("Добавить"));
    sBitBtn7 = makeButton("sBitBtn7", QStringLiteral("Изменить"));
    sBitBtn8 = makeButton("sBitBtn8", QStringLiteral("Удалить"));
}

void TForm13::placeControls() {
    auto* layout = new QVBoxLayout(client());
    layout->addWidget(DBGrid1, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button :
         {sBitBtn1, sBitBtn2, sBitBtn3, sBitBtn4, sBitBtn5, sBitBtn6, sBitBtn7, sBitBtn8}) {
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    // The question gets the room; answers are short, the right one a single letter. A cell's whole
    // text is its tooltip.
    for (int column = 1; column <= 5; ++column) {
        DBGrid1->setColumnWidth(column, 70);
    }
    DBGrid1->fitColumnToTitle(6);
    DBGrid1->setSpareWidthColumn(0, 220);
}

void TForm13::connectHandlers() {
    connectHandler(sBitBtn1, &QPushButton::clicked, &TForm13::sBitBtn1Click);
    connectHandler(sBitBtn2, &QPushButton::clicked, &TForm13::sBitBtn2Click);
    connectHandler(sBitBtn3, &QPushButton::clicked, &TForm13::sBitBtn3Click);
    connectHandler(sBitBtn4, &QPushButton::clicked, &TForm13::sBitBtn4Click);
    connectHandler(sBitBtn5, &QPushButton::clicked, &TForm13::sBitBtn5Click);
    connectHandler(sBitBtn6, &QPushButton::clicked, &TForm13::sBitBtn6Click);
    connectHandler(sBitBtn7, &QPushButton::clicked, &TForm13::sBitBtn7Click);
    connectHandler(sBitBtn8, &QPushButton::clicked, &TForm13::sBitBtn8Click);
}

TableCursor& TForm13::questions() {
    return program.Form12->ADOTable1;
}

void TForm13::sBitBtn1Click() {
    program.Form14->show();
}

void TForm13::sBitBtn2Click() {
    questions().first();
}

void TForm13::sBitBtn3Click() {
    questions().prior();
}

void TForm13::sBitBtn4Click() {
    questions().next();
}

void TForm13::sBitBtn5Click() {
    // The grid takes every row up to the last: on a large bank that is a moment's wait.
    const BusyCursor busy;
    questions().last();
}

void TForm13::sBitBtn6Click() {
    TForm12& editor = *program.Form12;
    editor.Label1->setText(QStringLiteral("1"));
    editor.show();
    editor.setWindowTitle(QStringLiteral("Добавить вопрос"));
    editor.sMemo1->clear();
    for (QLineEdit* answer : editor.answerEdits()) {
        answer->clear();
    }
}

void TForm13::sBitBtn7Click() {
    TForm12& editor = *program.Form12;
    editor.Label1->setText(QStringLiteral("2"));
    editor.setWindowTitle(QStringLiteral("Изменить вопрос"));
    editor.show();
    editor.sMemo1->setPlainText(questions().fieldText(QStringLiteral("vopros")));
    const QString letters = QStringLiteral("ABCDE");
    for (int i = 0; i < 5; ++i) {
        editor.answerEdits()[size_t(i)]->setText(questions().fieldText(letters.mid(i, 1)));
    }
    editor.sComboBox1->setEditText(questions().fieldText(QStringLiteral("otvet")));
}

void TForm13::sBitBtn8Click() {
    questions().deleteRecord();
}

bool TForm13::FormCloseQuery() {
    // A change typed into the grid is posted when its row moves; closing the window is its last move.
    // Without this the change would wait for a move that may never come before the program ends.
    DBGrid1->commitTypedText();
    if (!questions().isEditing() && !questions().isInserting()) {
        return true;
    }
    try {
        questions().post();
        return true;
    } catch (const Error& error) {
        services.errorBox(error.message());
    }
    // A refused write (a locked base) must not hold the window open for good: the user chooses.
    if (!services.questionBox(QStringLiteral("Изменения не сохранены. Закрыть без сохранения?"))) {
        return false;
    }
    questions().cancel();
    return true;
}
