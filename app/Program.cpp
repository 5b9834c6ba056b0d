#include "app/Program.h"

#include "data/Database.h"
#include "data/Schema.h"
#include "platform/Services.h"
#include "platform/browser/EngineLibrary.h"
#include "platform/identity/DesktopIdentity.h"
#include "platform/os/PlainFile.h"
#include "platform/translations/QtTranslations.h"
#include "platform/ui/Look.h"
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

#include <QApplication>
#include <QLocale>

template<typename Window> Window* Program::create() {
    auto window = std::make_unique<Window>(*this);
    Window* created = window.get();
    forms.push_back(std::move(window));
    return created;
}

Program::Program(Services& seam)
    : FormRegistry(seam) {
    // The application title; set as the name, not the display name, which Qt would append to every
    // window's caption.
    QCoreApplication::setApplicationName(QStringLiteral("Ларвента"));
    // Only the main window's close ends the program; a box closed while no window is shown must not.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    stack.setEndProgram([] { QCoreApplication::quit(); });
    try {
        // A damaged table stops the start with its own message before any window reads it.
        Schema::check(Database(databaseFileName));
        services.setBoxOwnerRule([this]() -> QWidget* {
            Form* active = stack.activeForm();
            return active ? active : stack.main();
        });
        createWindows();
    } catch (...) {
        // The error box that reports the failure must not ask windows that are gone for its owner.
        releaseWindows();
        throw;
    }
}

void Program::createWindows() {
    Form1 = create<TForm1>();
    stack.setMainForm(Form1);
    Form2 = create<TForm2>();
    Form3 = create<TForm3>();
    Form4 = create<TForm4>();
    Form5 = create<TForm5>();
    Form6 = create<TForm6>();
    Form7 = create<TForm7>();
    Form8 = create<TForm8>();
    Form9 = create<TForm9>();
    Form10 = create<TForm10>();
    Form11 = create<TForm11>();
    Form12 = create<TForm12>();
    Form13 = create<TForm13>();
    Form14 = create<TForm14>();
    Form15 = create<TForm15>();
    Form16 = create<TForm16>();
}

Program::~Program() {
    releaseWindows();
}

void Program::releaseWindows() {
    services.setBoxOwnerRule({});
    stack.tearDown();
    while (!forms.empty()) {
        forms.pop_back();
    }
}

void Program::start() {
    Form1->show();
}

void prepareApplication() {
    os::reportFileSizeLimitAsError();
    desktopIdentity::identifyEveryWindow();
    useProgramLook();
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    os::loadRussianQtTranslations();
}

int runProgram(Services& services) {
    std::unique_ptr<Program> program;
    try {
        program = std::make_unique<Program>(services);
    } catch (const std::exception& error) {
        services.errorBox(QString::fromUtf8(error.what()));
        return 1;
    }
    // Closing the main window ends the event loop at once. quit() would first try to close every
    // other window, the page editor's among them, and one that stayed open would keep the program from
    // ending.
    program->stack.setEndProgram([] { QCoreApplication::exit(0); });
    program->start();
    prepareEngineWhenIdle(program->Form1);
    const int status = QApplication::exec();
    program.reset();
    services.waitForOutsideWindows();
    return status;
}
