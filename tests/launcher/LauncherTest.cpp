/*
 * Drives the launcher's windows without a person at the screen: RecordingDesktop answers the
 * folder dialogs and records messages and program starts, while Places supplies course folders in
 * various states and a private settings file. Most tests put a folder into the window, press a
 * button, and look at what was recorded and remembered. Creating a demo course and moving an old
 * one do their real work, so their results are read back from the new database.
 */
#include "data/Database.h"
#include "data/PasswordVerifier.h"
#include "tests/support/Printers.h"
#include "tools/launcher/DemoCourseDialog.h"
#include "tools/launcher/Desktop.h"
#include "tools/launcher/LauncherWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString tools = QStringLiteral(LARVENTA_TOOLS);
const QString fixture = QStringLiteral(LARVENTA_FIXTURES "/jet/base.mdb");

// The desktop side recorded: folder dialogs answer from a list, boxes are noted, programs not started.
class RecordingDesktop : public Desktop {
public:
    // Hands out the prepared answers in order; with none left it returns an empty path, as a
    // cancelled dialog does.
    QString chooseDirectory(QWidget*, const QString& caption, const QString&) override {
        folderDialogs << caption;
        return chosen.isEmpty() ? QString() : chosen.takeFirst();
    }
    void message(QWidget*, const QString& text) override { messages << text; }
    void error(QWidget*, const QString& text) override { errors << text; }
    // Notes the attempt even when programStarts is false, so a test can tell a failed start from
    // one that was not tried.
    bool startProgram(const QString& program, const QString& directory) override {
        started << program + QStringLiteral(" in ") + directory;
        return programStarts;
    }

    QStringList chosen;
    QStringList folderDialogs;
    QStringList messages;
    QStringList errors;
    QStringList started;
    bool programStarts = true;
};

// A place for course directories and the launcher's settings file, both temporary.
class Places {
public:
    // Only builds a name: the folder need not exist, and several tests rely on that.
    QString path(const QString& name) const { return QDir(root.path()).filePath(name); }
    QString course(const QString& name) const {
        QDir().mkpath(path(name));
        Database::create(QDir(path(name)).filePath(QStringLiteral("base.mdb")));
        return path(name);
    }
    // The file has the same name as a new course's database, so the launcher has to tell them
    // apart by content.
    QString oldCourse(const QString& name) const {
        QDir().mkpath(path(name));
        QFile::copy(fixture, QDir(path(name)).filePath(QStringLiteral("base.mdb")));
        return path(name);
    }
    QString emptyFolder(const QString& name) const {
        QDir().mkpath(path(name));
        return path(name);
    }
    QString folderWith(const QString& name, const QString& file) const {
        QDir().mkpath(path(name));
        // Opening for writing creates an empty file, and the temporary closes it at once. A
        // base.mdb made this way is neither a new nor an old database.
        QFile(QDir(path(name)).filePath(file)).open(QIODevice::WriteOnly);
        return path(name);
    }

    // Must stay above settings: the settings path is built from it, and on destruction the
    // settings are written out before the folder is removed.
    QTemporaryDir root;
    QSettings settings{QDir(root.path()).filePath(QStringLiteral("larventa-open.conf")),
                       QSettings::IniFormat};
};

// Has to give exactly the text that RecordingDesktop::startProgram records.
QString startedIn(const QString& directory) {
    return QDir(tools).filePath(QStringLiteral("larventa")) + QStringLiteral(" in ") + directory;
}

// Runs the action once a modal dialog of the given kind is up, while the code under test waits in it.
template<typename Dialog> void whenShown(const std::function<void(Dialog&)>& action) {
    // Must be called before the click that opens the dialog, because that click does not return
    // until the dialog closes. The timer keeps firing in the dialog's own event loop and finds it
    // there.
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, action] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            // Stopped before the action, which may run events of its own and would otherwise be
            // started a second time. deleteLater is used because the timer is still inside its own
            // signal.
            poll->stop();
            poll->deleteLater();
            action(*dialog);
        }
    });
    poll->start();
}

void typeInto(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    // With everything selected, insert replaces what the edit held, and inserting an empty text
    // clears it.
    edit->selectAll();
    edit->insert(text);
}

TEST(LauncherTest, OpensTheRememberedCourseAtOnce) {
    Places places;
    const QString course = places.course(QStringLiteral("курс"));
    places.settings.setValue(QStringLiteral("course"), course);
    RecordingDesktop desktop;
    LauncherWindow window(desktop, places.settings, tools);
    EXPECT_TRUE(window.openRemembered());
    EXPECT_EQ(desktop.started, QStringList{startedIn(course)});
    EXPECT_TRUE(desktop.errors.isEmpty());
}

TEST(LauncherTest, AsksAgainWhenTheRememberedCourseIsGone) {
    Places places;
    // Three ways a remembered path can stop being a course: the folder is gone, it holds other
    // files, or its database is in the old format. The text beside each is a part of the state
    // shown for it.
    const std::pair<QString, const char*> cases[] = {
        {places.path(QStringLiteral("удалён")), "ещё нет"},
        {places.folderWith(QStringLiteral("без базы"), QStringLiteral("заметки.txt")), "нет курса"},
        {places.oldCourse(QStringLiteral("старый")), "прежней версии"},
    };
    for (const auto& [remembered, state] : cases) {
        places.settings.setValue(QStringLiteral("course"), remembered);
        RecordingDesktop desktop;
        LauncherWindow window(desktop, places.settings, tools);
        EXPECT_FALSE(window.openRemembered()) << state;
        EXPECT_TRUE(desktop.started.isEmpty()) << state;
        // The path stays in the edit, so the user sees which folder the state speaks of and can
        // correct it.
        EXPECT_EQ(window.folderEdit->text(), QDir::toNativeSeparators(remembered));
        EXPECT_TRUE(window.state->text().contains(QString::fromUtf8(state)))
            << window.state->text().toStdString();
    }
}

TEST(LauncherTest, OffersWhatTheFolderAllows) {
    Places places;
    struct Case {
        QString folder;
        bool open, demo, import;
    };
    // A demo course is offered for a folder that does not exist or is empty, and not for one
    // holding other files. The empty base.mdb in the fifth case allows nothing.
    const Case cases[] = {
        {places.course(QStringLiteral("курс")), true, false, false},
        {places.path(QStringLiteral("новый")), false, true, false},
        {places.emptyFolder(QStringLiteral("пустой")), false, true, false},
        {places.oldCourse(QStringLiteral("старый")), false, false, true},
        {places.folderWith(QStringLiteral("чужой"), QStringLiteral("base.mdb")), false, false, false},
        {places.folderWith(QStringLiteral("документы"), QStringLiteral("письмо.odt")), false, false, false},
    };
    RecordingDesktop desktop;
    LauncherWindow window(desktop, places.settings, tools);
    // isVisible is false for any child of a hidden window, so the import button could not be
    // checked without this.
    window.show();
    for (const Case& c : cases) {
        window.folderEdit->setText(c.folder);
        EXPECT_EQ(window.openButton->isEnabled(), c.open) << c.folder.toStdString();
        EXPECT_EQ(window.demoButton->isEnabled(), c.demo) << c.folder.toStdString();
        EXPECT_EQ(window.importButton->isVisible(), c.import) << c.folder.toStdString();
    }
}

TEST(LauncherTest, OpensTheChosenCourseAndRemembersIt) {
    Places places;
    const QString course = places.course(QStringLiteral("Информатика"));
    RecordingDesktop desktop;
    desktop.chosen << course;
    LauncherWindow window(desktop, places.settings, tools);
    // With no remembered course nothing is started, and the window is left for the user to choose.
    EXPECT_FALSE(window.openRemembered());
    window.show();
    window.browseButton->click();
    EXPECT_EQ(window.folderEdit->text(), QDir::toNativeSeparators(course));
    // Enter in the edit presses the default button, "Открыть".
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(window.folderEdit, &enter);
    EXPECT_EQ(desktop.started, QStringList{startedIn(course)});
    EXPECT_EQ(places.settings.value(QStringLiteral("course")).toString(), course);
    // Accepted means the window has closed itself after the start.
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

TEST(LauncherTest, RemembersNothingWhenTheProgramDoesNotStart) {
    Places places;
    const QString course = places.course(QStringLiteral("курс"));
    RecordingDesktop desktop;
    desktop.programStarts = false;
    LauncherWindow window(desktop, places.settings, tools);
    window.show();
    window.folderEdit->setText(course);
    window.openButton->click();
    ASSERT_EQ(desktop.errors.size(), 1);
    EXPECT_TRUE(desktop.errors.front().startsWith(QStringLiteral("Не удаётся запустить программу")));
    // The course is remembered after a successful start, not before, so a failed one does not
    // become the choice for next time.
    EXPECT_FALSE(places.settings.contains(QStringLiteral("course")));
    EXPECT_TRUE(window.isVisible());
}

TEST(LauncherTest, MakesADemoCourseWithThePasswordTheTeacherTypes) {
    Places places;
    const QString course = places.path(QStringLiteral("Демо"));
    RecordingDesktop desktop;
    LauncherWindow window(desktop, places.settings, tools);
    window.show();
    window.folderEdit->setText(course);
    // Set up before the click on demoButton below, which waits inside the dialog until this action
    // presses its button.
    whenShown<DemoCourseDialog>([](DemoCourseDialog& account) {
        typeInto(account.loginEdit, QStringLiteral("учитель"));
        typeInto(account.passwordEdit, QStringLiteral("Пароль-на-урок"));
        typeInto(account.repeatEdit, QStringLiteral("Пароль-на-урок"));
        account.createButton->click();
    });
    window.demoButton->click();

    ASSERT_TRUE(desktop.errors.isEmpty()) << desktop.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(desktop.started, QStringList{startedIn(course)});
    EXPECT_EQ(places.settings.value(QStringLiteral("course")).toString(), course);
    // Opens what was really made: the account must carry the typed name and a verifier that
    // accepts the typed password.
    Database database(QDir(course).filePath(QStringLiteral("base.mdb")));
    Statement account = database.prepare(QStringLiteral("SELECT user, pass FROM users"));
    ASSERT_TRUE(account.step());
    EXPECT_EQ(account.text(0), QStringLiteral("учитель"));
    EXPECT_TRUE(PasswordVerifier::check(account.text(1), QStringLiteral("Пароль-на-урок")));
    Statement lectures = database.prepare(QStringLiteral("SELECT count(*) FROM lection"));
    ASSERT_TRUE(lectures.step());
    EXPECT_GT(lectures.integer(0), 0);
}

TEST(LauncherTest, SaysWhyTheDemoCourseWasNotMade) {
    Places places;
    RecordingDesktop desktop;
    // The tools folder given here does not exist, so the program that makes the course cannot be
    // started.
    LauncherWindow window(desktop, places.settings, places.path(QStringLiteral("без программ")));
    window.show();
    window.folderEdit->setText(places.path(QStringLiteral("Демо")));
    // No login is typed, so the dialog has to offer one itself; an empty login would be refused
    // before anything was started.
    whenShown<DemoCourseDialog>([](DemoCourseDialog& account) {
        typeInto(account.passwordEdit, QStringLiteral("секрет"));
        typeInto(account.repeatEdit, QStringLiteral("секрет"));
        account.createButton->click();
    });
    window.demoButton->click();
    ASSERT_EQ(desktop.errors.size(), 1);
    EXPECT_TRUE(
        desktop.errors.front().startsWith(QStringLiteral("Демонстрационный курс не создан: Не удаётся "
                                                         "запустить")));
    EXPECT_TRUE(desktop.started.isEmpty());
}

TEST(LauncherTest, AsksForTheAccountUntilItIsComplete) {
    RecordingDesktop desktop;
    const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
        {"", "пароль", "пароль", "Введите имя учителя."},
        {"admin", "", "", "Введите пароль учителя."},
        {"admin", "пароль", "пороль", "Пароли не совпадают. Введите пароль ещё раз."},
    };
    for (const auto& [login, password, repeat, message] : cases) {
        // A new dialog for each case, so nothing typed earlier remains in the edits.
        DemoCourseDialog account(desktop, QStringLiteral("/tmp/курс"));
        account.show();
        typeInto(account.loginEdit, QString::fromUtf8(login));
        typeInto(account.passwordEdit, QString::fromUtf8(password));
        typeInto(account.repeatEdit, QString::fromUtf8(repeat));
        account.createButton->click();
        EXPECT_EQ(desktop.messages.takeLast(), QString::fromUtf8(message));
        // Rejected is also the result of a dialog not yet closed, so this shows that the
        // incomplete account was not accepted.
        EXPECT_EQ(account.result(), QDialog::Rejected) << message;
    }
}

TEST(LauncherTest, MovesAnOldCourseIntoANewDirectory) {
    Places places;
    const QString old = places.oldCourse(QStringLiteral("старый курс"));
    const QString moved = places.emptyFolder(QStringLiteral("новый курс"));
    RecordingDesktop desktop;
    // The answer to the folder dialog that the import button opens: the place for the new course.
    desktop.chosen << moved;
    LauncherWindow window(desktop, places.settings, tools);
    window.show();
    window.folderEdit->setText(old);
    window.importButton->click();

    ASSERT_TRUE(desktop.errors.isEmpty()) << desktop.errors.join(QLatin1Char('\n')).toStdString();
    // The import's notes come in one box, and the new directory is opened, not the old one.
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_TRUE(desktop.messages.front().contains(QStringLiteral("не перенесены: «probe»")));
    EXPECT_EQ(desktop.started, QStringList{startedIn(moved)});
    Database database(QDir(moved).filePath(QStringLiteral("base.mdb")));
    Statement admin = database.prepare(QStringLiteral("SELECT pass FROM users WHERE user = 'admin'"));
    ASSERT_TRUE(admin.step());
    // "секрет" is the admin's password in the fixture, so the old password still works after the
    // move.
    EXPECT_TRUE(PasswordVerifier::check(admin.text(0), QStringLiteral("секрет")));
}

TEST(LauncherTest, LabelsNameTheirEditsAndTheKeyboardReachesEveryControl) {
    Places places;
    RecordingDesktop desktop;
    LauncherWindow window(desktop, places.settings, tools);
    DemoCourseDialog account(desktop, places.path(QStringLiteral("курс")));
    const std::tuple<QLabel*, QWidget*, const char*> labels[] = {
        {window.folderLabel, window.folderEdit, "Каталог курса"},
        {account.loginLabel, account.loginEdit, "Имя учителя"},
        {account.passwordLabel, account.passwordEdit, "Пароль"},
        {account.repeatLabel, account.repeatEdit, "Повторите пароль"},
    };
    for (const auto& [label, edit, name] : labels) {
        // The buddy link lets a label's shortcut reach its edit, and the accessible name is what a
        // screen reader speaks.
        EXPECT_EQ(label->buddy(), edit) << name;
        EXPECT_EQ(edit->accessibleName(), QString::fromUtf8(name));
    }
    const std::pair<QPushButton*, const char*> buttons[] = {
        {window.browseButton, "Обзор…"},
        {window.openButton, "Открыть"},
        {window.demoButton, "Создать демонстрационный курс…"},
        {window.importButton, "Перенести курс…"},
        {window.closeButton, "Закрыть"},
        {account.createButton, "Создать"},
        {account.cancelButton, "Отмена"},
    };
    for (const auto& [button, name] : buttons) {
        EXPECT_EQ(button->accessibleName(), QString::fromUtf8(name));
    }
    // Tab goes through the controls the folder allows, in reading order.
    window.show();
    // Keyboard focus exists only in an active window; without waiting for it focusWidget could be
    // null below.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Each folder allows one of the three actions, and Tab has to pass over the two buttons that
    // are disabled or hidden.
    const std::pair<QString, std::vector<QWidget*>> orders[] = {
        {places.course(QStringLiteral("курс")),
         {window.folderEdit, window.browseButton, window.openButton, window.closeButton}},
        {places.oldCourse(QStringLiteral("старый")),
         {window.folderEdit, window.browseButton, window.importButton, window.closeButton}},
        {places.path(QStringLiteral("новый")),
         {window.folderEdit, window.browseButton, window.demoButton, window.closeButton}},
    };
    for (const auto& [folder, order] : orders) {
        window.folderEdit->setText(folder);
        window.folderEdit->setFocus();
        for (QWidget* expected : order) {
            EXPECT_EQ(QApplication::focusWidget(), expected) << folder.toStdString();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        // After the last control Tab returns to the edit, so the walk has met all the controls and
        // the order is a closed ring.
        EXPECT_EQ(QApplication::focusWidget(), window.folderEdit) << folder.toStdString();
    }
    EXPECT_EQ(account.passwordEdit->echoMode(), QLineEdit::Password);
    EXPECT_EQ(account.repeatEdit->echoMode(), QLineEdit::Password);
}

} // namespace
