/*
 * Opens six windows of the program, each in a new program over its own test directory, and checks
 * their controls against a table. A WindowCase holds all that differs between the cases: prepare
 * fills the directory, open brings the window up, and table lists what must be found there. One
 * parameterized test takes them in that order and hands the opened window to expectControls, so
 * covering another window takes only another entry in the array.
 */
#include "tests/support/RunningProgram.h"
#include "tests/support/TestDirectory.h"
#include "tests/windows/ControlTable.h"
#include "windows/Unit1.h"
#include "windows/Unit11.h"
#include "windows/Unit2.h"
#include "windows/Unit3.h"
#include "windows/Unit5.h"
#include "windows/Unit6.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace ControlTable;

// A window as the user first opens it, with the course it needs, and its control table.
struct WindowCase {
    // Also the last part of the test's name, so it must be unique here and hold only letters,
    // digits and underscores.
    const char* name;
    // Runs before the program starts, so what it writes is in place when the program first reads
    // the directory.
    std::function<void(TestDirectory&)> prepare;
    // The window belongs to the program passed in: the reference is good only while that program
    // lives.
    std::function<QWidget&(RunningProgram&)> open;
    ControlTable::Window table;
};

// Fields left off the end of a table keep their defaults and go unchecked: Main and Results give
// no tab order, and only Login and Skins name the focused control.
const WindowCase windows[] = {
    {"Main",
     [](TestDirectory&) {},
     [](RunningProgram& program) -> QWidget& { return *program->Form1; },
     {"Главное окно  Электронный учебник: Ларвента",
      {
          {"N7", "Закрыть"},
          {"N3", "Лекции", Hidden},
          {"N4", "Пользователи", Hidden},
          {"N5", "Скины"},
          {"N8", "Создать копию", Hidden},
          {"N6", "Тестер", Hidden},
          {"N12", "Войти"},
          {"N13", "Выйти", Hidden},
          {"N10", "Начать"},
          {"N11", "Результаты"},
          {"N15", "Об авторе"},
          {"N16", "Руководство пользователя"},
      }}},
    {"Login",
     [](TestDirectory&) {},
     [](RunningProgram& program) -> QWidget& {
         // The Tab ring of this case is listed from sBitBtn1 while the focus opens in sEdit1: the
         // two are separate checks, and a ring may be listed from any control in it.
         program.trigger(program->Form1->N12);
         return *program->Form3;
     },
     {"Идентификация",
      {
          {"sLabelFX1", "Пользователь", Bold, "sEdit1"},
          {"sEdit1"},
          {"sLabelFX2", "Пароль", Bold, "sEdit2"},
          {"sEdit2", nullptr, Password},
          {"sBitBtn1", "Закрыть"},
          {"sBitBtn2", "OK"},
      },
      {"sBitBtn1", "sEdit1", "sEdit2", "sBitBtn2"},
      "sEdit1"}},
    {"Lectures",
     [](TestDirectory& folder) {
         folder.addLectures({QStringLiteral("Введение"), QStringLiteral("Алгоритмы")});
     },
     [](RunningProgram& program) -> QWidget& {
         // Calls the handler itself instead of triggering the menu item, then settles before the
         // window is handed on.
         program->Form1->N3Click();
         RunningProgram::settle();
         return *program->Form5;
     },
     {"Лекции",
      {
          {"sBitBtn1", "Добавить"},
          {"sBitBtn3", "Изменить"},
          {"sBitBtn2", "Удалить"},
          {"sBitBtn4", "Закрыть"},
          {"sBitBtn5", "Найти"},
          {"Label1", "0", Hidden},
      },
      {"ListBox1", "sBitBtn1", "sBitBtn2", "sBitBtn3", "sMemo1", "sBitBtn4", "sBitBtn5"}}},
    {"Results",
     [](TestDirectory&) {},
     [](RunningProgram& program) -> QWidget& {
         program.trigger(program->Form1->N11);
         return *program->Form11;
     },
     {"Результаты",
      {
          {"sRadioGroup1", "От сортировать"},
          {"sCheckBox1", "По дате"},
          {"sCheckBox2", "По имени"},
          {"sCheckBox4", "По баллам"},
          {"sEdit1"},
          {"sBitBtn1", "Поиск по ФИ"},
          {"sLabelFX4", "Фамилия Имя", Bold, "sEdit2"},
          {"sEdit2", nullptr, ReadOnly},
          {"sLabelFX5", "Группа", Bold, "sEdit6"},
          {"sEdit6", nullptr, ReadOnly},
          {"sLabelFX1", "Баллы", Bold, "sEdit3"},
          {"sEdit3", nullptr, ReadOnly},
          {"sLabelFX2", "Процент", Bold, "sEdit4"},
          {"sEdit4", nullptr, ReadOnly},
          {"sLabelFX3", "Оценка", Bold, "sEdit5"},
          {"sEdit5", nullptr, ReadOnly},
          {"sBitBtn3", "Удалить", Hidden},
          {"sBitBtn4", "Удалить все", Hidden},
          {"sBitBtn2", "Закрыть"},
          {"ListBox1", nullptr, Hidden},
          {"ListBox2", nullptr, Hidden},
          {"ListBox3", nullptr, Hidden},
      }}},
    {"Skins",
     [](TestDirectory& folder) {
         folder.addSkin(QStringLiteral("Birch"));
         folder.addSkin(QStringLiteral("Night"), QStringLiteral("1"));
     },
     [](RunningProgram& program) -> QWidget& {
         program.trigger(program->Form1->N5);
         return *program->Form6;
     },
     {"Скины",
      {
          {"sLabelFX1", "Выберите скин", Bold, "sComboBox1"},
          {"sComboBox1", nullptr, Editable},
          {"sBitBtn1", "Выйти"},
          {"sBitBtn2", "Применить"},
      },
      {"sBitBtn1", "sComboBox1", "sBitBtn2"},
      "sBitBtn2"}},
    {"Users",
     [](TestDirectory& folder) {
         folder.addUser(QStringLiteral("admin"), QStringLiteral("secret"), QStringLiteral("Администратор"));
     },
     [](RunningProgram& program) -> QWidget& {
         // N4 is hidden in the Main table and nobody logs in here: the case checks the window
         // alone, not the way a user reaches it.
         program.trigger(program->Form1->N4);
         return *program->Form2;
     },
     {"Пользователи",
      {
          {"sLabelFX1", nullptr, Bold, "sEdit1"},
          {"sEdit1"},
          {"sLabelFX2", nullptr, Bold, "sEdit2"},
          {"sEdit2", nullptr, Password},
          {"sLabelFX3", nullptr, Bold, "sComboBox1"},
          {"sLabelFX4", nullptr, Bold},
          {"sEdit4", nullptr, ReadOnly},
          {"Label1", nullptr, Hidden},
      },
      {"sBitBtn1", "sEdit1", "sEdit2", "sEdit4", "sComboBox1", "sBitBtn4", "sBitBtn2", "sBitBtn3", "sBitBtn5",
       "sBitBtn6", "ListBox1"}}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WindowCase; without it a failure would print the parameter as raw bytes.
void PrintTo(const WindowCase& window, std::ostream* out) {
    *out << window.name;
}

class ControlTablesTest : public ::testing::TestWithParam<WindowCase> {};

TEST_P(ControlTablesTest, TheWindowOpensWithTheControlsOfItsTable) {
    const WindowCase& window = GetParam();
    TestDirectory folder;
    window.prepare(folder);
    // Declared after folder and so destroyed before it: the program does not outlive its
    // directory.
    RunningProgram program;
    QWidget& opened = window.open(program);
    EXPECT_TRUE(opened.isVisible());
    EXPECT_TRUE(opened.isActiveWindow());
    expectControls(opened, window.table);
}

INSTANTIATE_TEST_SUITE_P(Windows, ControlTablesTest, ::testing::ValuesIn(windows),
                         [](const ::testing::TestParamInfo<WindowCase>& parameter) {
                             // Names a case by its window, so that a failure reads .../Login where
                             // the default would give the index, .../1.
                             return std::string(parameter.param.name);
                         });

} // namespace
