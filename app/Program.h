#pragma once

#include "platform/ui/FormStack.h"

#include <memory>
#include <vector>

class Form;
class Services;
class TForm1;
class TForm2;
class TForm3;
class TForm4;
class TForm5;
class TForm6;
class TForm7;
class TForm8;
class TForm9;
class TForm10;
class TForm11;
class TForm12;
class TForm13;
class TForm14;
class TForm15;
class TForm16;

// The program: its sixteen windows, created once and in order at start-up, and the stack that knows
// which of them is shown and active. Every window holds a reference to the program, so a handler
// reaches another window as program.Form5->ADOTable1.
class Program {
public:
    // Creates the windows in the current directory. Throws when base.mdb, a table or a field is missing.
    explicit Program(Services& services);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Shows the main window; its activation fills the lecture list.
    void start();

    Services& services;
    FormStack stack;

    TForm1* Form1 = nullptr;
    TForm2* Form2 = nullptr;
    TForm3* Form3 = nullptr;
    TForm4* Form4 = nullptr;
    TForm5* Form5 = nullptr;
    TForm6* Form6 = nullptr;
    TForm7* Form7 = nullptr;
    TForm8* Form8 = nullptr;
    TForm9* Form9 = nullptr;
    TForm10* Form10 = nullptr;
    TForm11* Form11 = nullptr;
    TForm12* Form12 = nullptr;
    TForm13* Form13 = nullptr;
    TForm14* Form14 = nullptr;
    TForm15* Form15 = nullptr;
    TForm16* Form16 = nullptr;

private:
    template<typename Window> Window* create();

    std::vector<std::unique_ptr<Form>> forms;
};

// What the program sets on the application once it exists: the Fusion style under the skins, and the
// Russian locale whose short date format the result files carry whatever the machine's own is.
void prepareApplication();

// The whole run of the program in the current directory: title, windows, event loop. A failure at
// start-up is shown in the error box and gives exit status 1.
int runProgram(Services& services);
