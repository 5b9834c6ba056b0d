// The rules every window keeps alike: names for a screen reader, the focus a window opens with, Esc,
// and the stars of a password edit.
#include "platform/ui/DataGrid.h"
#include "platform/ui/Form.h"
#include "tests/support/Printers.h"
#include "tests/support/RunningProgram.h"
#include "tests/support/TestDirectory.h"
#include "windows/ItemAnalysisWindow.h"
#include "windows/ResultsExportDialog.h"
#include "windows/Unit1.h"
#include "windows/Unit10.h"
#include "windows/Unit11.h"
#include "windows/Unit12.h"
#include "windows/Unit13.h"
#include "windows/Unit14.h"
#include "windows/Unit15.h"
#include "windows/Unit16.h"
#include "windows/Unit2.h"
#include "windows/Unit3.h"
#include "windows/Unit4.h"
#include "windows/Unit5.h"
#include "windows/Unit6.h"
#include "windows/Unit7.h"
#include "windows/Unit8.h"
#include "windows/Unit9.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Every window of the program, shown the way a teacher meets it: logged in, with lectures, questions
// and accounts to show.
class WindowRules : public ::testing::Test {
protected:
    // The order is fixed: the folder is filled first, then the program starts on it, and then the
    // login looks up the account added above. This is a constructor, where ASSERT macros cannot be
    // used, so a failed login shows up only in the tests that need it.
    WindowRules() {
        folder.addLectures({QStringLiteral("Лекция 1"), QStringLiteral("Лекция 2")});
        folder.addQuestions(3);
        folder.addUser(QStringLiteral("admin"), QStringLiteral("secret"), QStringLiteral("Администратор"));
        folder.addSkin(QStringLiteral("Birch"), QStringLiteral("1"));
        program = std::make_unique<RunningProgram>();
        program->trigger(main().N12);
        program->type(windows().Form3->sEdit1, QStringLiteral("admin"));
        program->type(windows().Form3->sEdit2, QStringLiteral("secret"));
        program->pressKey(windows().Form3->sEdit2, Qt::Key_Return);
    }

    Program& windows() { return **program; }
    TForm1& main() { return *windows().Form1; }
    // Holds the sixteen numbered forms. The item analysis window and the export dialog are not
    // among them, so a test that needs those adds them itself.
    std::vector<Form*> every() {
        Program& w = windows();
        return {w.Form1, w.Form2,  w.Form3,  w.Form4,  w.Form5,  w.Form6,  w.Form7,  w.Form8,
                w.Form9, w.Form10, w.Form11, w.Form12, w.Form13, w.Form14, w.Form15, w.Form16};
    }

    // Outlives the program, because members are destroyed in reverse order.
    TestDirectory folder;
    std::unique_ptr<RunningProgram> program;
};

// What a screen reader reads as the control's name.
QString spokenName(QWidget* control) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    // A control without an accessible interface gives an empty name, which the caller reports as
    // unnamed.
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

// Gives the text a user could have entered or chosen. Buttons, lists and grids come back empty,
// and the naming test then skips its comparison with the value.
QString currentValue(QWidget* control) {
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        return edit->text();
    }
    if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
        return memo->toPlainText();
    }
    if (auto* box = qobject_cast<QComboBox*>(control)) {
        return box->currentText();
    }
    return {};
}

// The label that names the control, if one does.
QLabel* labelOf(QWidget* control) {
    // Qt links a label to its control and keeps no way back that a control could be asked for, so
    // all labels of the window are searched. The first match is taken.
    for (QLabel* label : control->window()->findChildren<QLabel*>()) {
        if (label->buddy() == control) {
            return label;
        }
    }
    return nullptr;
}

// Declared ahead because the function below calls it.
bool isControl(QWidget* widget);

// A combo box's own line edit and a grid's headers belong to the control they are part of.
bool isPartOfAControl(QWidget* widget) {
    // Climbs the parents and stops before the window. The line edit inside an editable combo box
    // meets the box on the way and counts as its part, while an edit lying on a plain panel meets
    // no control and stands for itself.
    for (QWidget* parent = widget->parentWidget(); parent && !parent->isWindow();
         parent = parent->parentWidget()) {
        if (isControl(parent)) {
            return true;
        }
    }
    return false;
}

// The kinds of widget the naming test demands a name from. Labels and panels are not among them; a
// new kind of input widget goes unchecked until it is added here.
bool isControl(QWidget* widget) {
    return qobject_cast<QLineEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget) ||
           qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractItemView*>(widget) ||
           qobject_cast<QAbstractButton*>(widget);
}

TEST_F(WindowRules, EveryControlIsNamedByItsLabelOrCaptionAndNeverByItsValue) {
    // Values that could be taken for a name if a control were named by what it holds.
    program->type(windows().Form2->sEdit1, QStringLiteral("Иванов"));
    windows().Form2->sComboBox1->setCurrentIndex(1);
    windows().Form12->sComboBox1->setEditText(QStringLiteral("C"));
    windows().Form8->sMemo1->setPlainText(QStringLiteral("Сколько бит в байте?"));
    int checked = 0;
    for (Form* window : every()) {
        window->show();
        RunningProgram::settle();
        const QString where = window->objectName();
        for (QWidget* control : window->findChildren<QWidget*>()) {
            // The search goes through all descendants, and those may include widgets living in a
            // separate window of their own, such as a popup. Comparing window() leaves them out.
            if (control->window() != window || !isControl(control) || isPartOfAControl(control)) {
                continue;
            }
            const std::string what = (where + QLatin1Char('.') + control->objectName()).toStdString();
            // Asks whether the control would show if its window did. This picks out controls
            // hidden on purpose, whatever the state of the window at this moment.
            if (!control->isVisibleTo(window)) {
                // Kept for the program's own use: Tab and a screen reader's focus never reach it.
                EXPECT_EQ(control->focusPolicy(), Qt::NoFocus) << what << " is hidden";
                continue;
            }
            ++checked;
            const QString name = spokenName(control);
            EXPECT_FALSE(name.isEmpty()) << what;
            // A label comes before a caption: a button with a label of its own must carry the
            // label's name. A control with neither only needs a name that is not empty.
            if (QLabel* label = labelOf(control)) {
                EXPECT_EQ(name, label->text()) << what << " takes its label's name";
            } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
                EXPECT_EQ(name, button->text()) << what << " takes its caption";
            }
            const QString value = currentValue(control);
            // An empty value could not be mistaken for a name, which is why the test puts texts
            // into several controls before the loop.
            if (!value.isEmpty()) {
                EXPECT_NE(name, value) << what << " is named by its value";
            }
        }
        window->close();
    }
    // A lower bound, so that the test cannot pass by finding hardly any controls to check.
    EXPECT_GT(checked, 60);
}

// A screen reader opens a combo box through its actions and reads its entries from its list child;
// the box itself is named by its label.
TEST_F(WindowRules, EveryComboBoxIsNamedByItsLabelAndOffersItsEntriesAndTheActionsThatOpenThem) {
    windows().Form2->sComboBox1->setCurrentIndex(1);
    std::vector<Form*> windowsWithBoxes = every();
    // Opens the analysis window by its menu item before it is added to the list; the export dialog
    // is treated the same way.
    program->trigger(main().itemAnalysisItem);
    windowsWithBoxes.push_back(&windows().itemAnalysisWindow());
    program->trigger(main().exportResults);
    windowsWithBoxes.push_back(&windows().resultsExportDialog());
    int checked = 0;
    for (Form* window : windowsWithBoxes) {
        window->show();
        RunningProgram::settle();
        for (QComboBox* box : window->findChildren<QComboBox*>()) {
            const std::string what =
                (window->objectName() + QLatin1Char('.') + box->objectName()).toStdString();
            if (!box->isVisibleTo(window)) {
                continue;
            }
            ++checked;
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
            // These pointers are used in the next lines, so a missing one has to end the test and
            // not merely be noted.
            ASSERT_NE(accessible, nullptr) << what;
            EXPECT_EQ(accessible->role(), QAccessible::ComboBox) << what;
            const QLabel* label = labelOf(box);
            ASSERT_NE(label, nullptr) << what;
            EXPECT_EQ(accessible->text(QAccessible::Name), label->text()) << what;
            EXPECT_EQ(accessible->text(QAccessible::Value), box->currentText()) << what;

            ASSERT_GE(accessible->childCount(), 1) << what << " has no list";
            // The child order is part of what is checked: the list is child 0, and an editable box
            // has its line edit as child 1.
            QAccessibleInterface* list = accessible->child(0);
            ASSERT_NE(list, nullptr) << what;
            EXPECT_EQ(list->role(), QAccessible::List) << what;
            // The accessible list must stand for the box's own view, so that what is read aloud is
            // what opens on screen.
            EXPECT_EQ(list->object(), box->view()) << what;
            EXPECT_EQ(accessible->indexOfChild(list), 0) << what;
            // Equal counts make the index in the loop valid on both sides.
            ASSERT_EQ(list->childCount(), box->count()) << what;
            for (int entry = 0; entry < box->count(); ++entry) {
                QAccessibleInterface* item = list->child(entry);
                ASSERT_NE(item, nullptr) << what << " entry " << entry;
                EXPECT_EQ(item->text(QAccessible::Name), box->itemText(entry)) << what << " entry " << entry;
            }
            if (box->isEditable()) {
                ASSERT_EQ(accessible->childCount(), 2) << what;
                EXPECT_EQ(accessible->child(1)->object(), box->lineEdit()) << what;
            }

            QAccessibleActionInterface* actions = accessible->actionInterface();
            ASSERT_NE(actions, nullptr) << what;
            const QStringList names = actions->actionNames();
            EXPECT_TRUE(names.contains(QAccessibleActionInterface::pressAction())) << what;
            EXPECT_TRUE(names.contains(QAccessibleActionInterface::showMenuAction())) << what;
            // The first action opens the list. The press action that follows finds it open and
            // must close it, so one pass shows both directions.
            actions->doAction(QAccessibleActionInterface::showMenuAction());
            RunningProgram::settle();
            EXPECT_TRUE(box->view()->isVisible()) << what << " opens its list";
            actions->doAction(QAccessibleActionInterface::pressAction());
            RunningProgram::settle();
            EXPECT_FALSE(box->view()->isVisible()) << what << " closes its list";
        }
        window->close();
    }
    // The users, question editor, skins, analysis and export windows hold one or two each.
    EXPECT_GE(checked, 6);
}

TEST_F(WindowRules, PasswordEditsShowStarsInTheLoginAndTheUsersWindow) {
    for (QLineEdit* edit : {windows().Form3->sEdit2, windows().Form2->sEdit2}) {
        // Both edits lie in a Form, so the cast from the plain widget that window() returns holds.
        // An edit placed elsewhere must not be added to this list.
        static_cast<Form*>(edit->window())->show();
        edit->clear();
        // Six letters must give six stars. In UTF-8 the word takes twelve bytes, so a count of
        // bytes would show.
        RunningProgram::typeText(edit, QStringLiteral("пароль"));
        EXPECT_EQ(edit->displayText(), QStringLiteral("******"))
            << edit->window()->objectName().toStdString();
        EXPECT_EQ(edit->text(), QStringLiteral("пароль"));
    }
}

TEST_F(WindowRules, EnterInTheBackupPromptAsItOpensAnswersDa) {
    folder.addBackupScript();
    TForm7& prompt = *windows().Form7;
    prompt.show();
    RunningProgram::settle();
    EXPECT_EQ(QApplication::focusWidget(), prompt.sBitBtn2) << "«Да», the default, has the focus";
    // Sent to whatever has the focus and not to the button by name, so this is what a user gets by
    // pressing Enter straight away.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(prompt.isVisible());
    EXPECT_EQ(program->services.startedPrograms, QStringList{QStringLiteral("backup_creator.bat")});
}

TEST_F(WindowRules, AWindowOpensWithTheFocusOnItsDefaultButtonOrInAControlToTypeInto) {
    Program& w = windows();
    // Pairs each window with the widget that must have the focus when it opens. A change of tab
    // order or default button in one of these windows belongs here too.
    const std::pair<Form*, QWidget*> opening[] = {
        {w.Form7, w.Form7->sBitBtn2},  // «Да», not «Нет» which comes first in tab order
        {w.Form6, w.Form6->sBitBtn2},  // «Применить», not «Выйти» which comes first
        {w.Form8, w.Form8->sBitBtn46}, // «Сдать»
        {w.Form4, w.Form4->sEdit1},    // the name to look for is typed first
        {w.Form14, w.Form14->sEdit1},  // so is the question text
        {w.Form10, w.Form10->sEdit1},  // and the group
        {w.Form13, w.Form13->DBGrid1},
        {w.Form9, w.Form9->sBitBtn2}, // «Выйти»: the read-only name fields before it only show
    };
    for (const auto& [window, expected] : opening) {
        window->show();
        RunningProgram::settle();
        // Asks the window for its own focus widget and not the application, so the answer does not
        // depend on which window is active.
        EXPECT_EQ(window->focusWidget(), expected) << window->objectName().toStdString();
        window->close();
    }
}

TEST_F(WindowRules, EscClosesTheWindowsWhoseClosingChangesNothing) {
    // Turns each row into a text such as "Birch=1", so that a skin chosen or changed by an Esc
    // shows up as a difference.
    const auto rows = [this] {
        QStringList marks;
        Statement select = folder.database().prepare(QStringLiteral("SELECT skinname, metka FROM skins"));
        while (select.step()) {
            marks << select.text(0) + QLatin1Char('=') + select.text(1);
        }
        return marks;
    };
    const QStringList before = rows();
    Program& w = windows();
    for (Form* window :
         std::initializer_list<Form*>{w.Form4, w.Form14, w.Form6, w.Form15, w.Form16, w.Form3, w.Form11}) {
        const std::string where = window->objectName().toStdString();
        window->show();
        RunningProgram::settle();
        ASSERT_TRUE(window->isVisible()) << where;
        QWidget* focused = QApplication::focusWidget();
        // The focus may be nowhere or still in another window. The key then goes to the window
        // under test, since Esc elsewhere would close the wrong one.
        QTest::keyClick(focused && focused->window() == window ? focused : window, Qt::Key_Escape);
        RunningProgram::settle();
        EXPECT_FALSE(window->isVisible()) << where;
    }
    // Compared once after the loop, so it covers all the windows together and does not say which
    // of them wrote something.
    EXPECT_EQ(rows(), before);
    EXPECT_TRUE(program->services.errors.isEmpty())
        << program->services.errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace
