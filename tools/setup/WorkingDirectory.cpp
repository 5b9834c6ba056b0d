#include "WorkingDirectory.h"

#include "DemoCourse.h"
#include "data/Database.h"
#include "data/PasswordVerifier.h"
#include "data/TableCursor.h"
#include "platform/browser/MhtArchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <stdexcept>

namespace {

[[noreturn]] void fail(const QString& message) {
    throw std::runtime_error(message.toStdString());
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        fail(QStringLiteral("Не удаётся записать «%1»: %2")
                 .arg(QDir::toNativeSeparators(path), file.errorString()));
    }
}

QStringList bundledSkins() {
    QStringList names;
    QDirIterator skins(QStringLiteral(":/skins"), {QStringLiteral("*.qss")}, QDir::Files);
    while (skins.hasNext()) {
        names << QFileInfo(skins.next()).completeBaseName();
    }
    names.sort();
    return names;
}

void copySkins(const QDir& skinsDirectory, const QStringList& names) {
    for (const QString& name : names) {
        QFile source(QStringLiteral(":/skins/%1.qss").arg(name));
        if (!source.open(QIODevice::ReadOnly)) {
            fail(QStringLiteral("Нет скина «%1» в программе установки.").arg(name));
        }
        writeFile(skinsDirectory.filePath(name + QStringLiteral(".qss")), source.readAll());
    }
}

void addSkinRows(Database& database, const QStringList& names) {
    TableCursor skins(database, QStringLiteral("skins"));
    for (const QString& name : names) {
        skins.insert();
        skins.setFieldText(QStringLiteral("skinname"), name);
        skins.setFieldText(QStringLiteral("metka"), name == names.first() ? QStringLiteral("1") : QString());
        skins.post();
    }
}

void addAdministrator(Database& database, const SetupRequest& request) {
    TableCursor users(database, QStringLiteral("users"));
    users.insert();
    users.setFieldText(QStringLiteral("user"), request.adminLogin);
    users.setFieldText(QStringLiteral("pass"), PasswordVerifier::make(request.adminPassword));
    users.setFieldText(QStringLiteral("uroven"), QStringLiteral("Администратор"));
    users.post();
}

// A lecture page as a word processor saves it: the page in Windows-1251 with its picture and style
// sheet beside it in a "<name>.files" folder, all parts located under file:///C:/.
QByteArray lecturePage(const DemoLecture& lecture, int number) {
    const QString folder = QStringLiteral("file:///C:/Lectures/");
    const QString name = QStringLiteral("lecture%1").arg(number + 1);
    const QString files = name + QStringLiteral(".files/");
    QString body = lecture.bodyHtml;
    body.replace(QStringLiteral("{{PICTURE}}"),
                 QStringLiteral(
                     "<p class=MsoNormal align=center><img width=400 src=\"%1image001.png\" alt=\"%2\"></p>")
                     .arg(files, lecture.pictureTitle.toHtmlEscaped()));
    MhtDocument page;
    page.location = folder + name + QStringLiteral(".htm");
    page.html =
        QStringLiteral(
            "<html>\n<head>\n<meta http-equiv=Content-Type content=\"text/html; charset=windows-1251\">\n"
            "<title>%1</title>\n<link rel=Stylesheet href=\"%2style.css\">\n</head>\n"
            "<body lang=RU>\n%3\n</body>\n</html>\n")
            .arg(lecture.title.toHtmlEscaped(), files, body);
    page.resources.append({folder + files + QStringLiteral("image001.png"), QStringLiteral("image/png"),
                           lecture.picturePng, QString()});
    QStringEncoder windows1251("windows-1251");
    page.resources.append({folder + files + QStringLiteral("style.css"),
                           QStringLiteral("text/css; charset=\"windows-1251\""),
                           windows1251.encode(lecture.css), QString()});
    return composeMht(page);
}

void addDemoCourse(Database& database, const QDir& lectionDirectory) {
    TableCursor lectures(database, QStringLiteral("lection"));
    const QList<DemoLecture> course = DemoCourse::lectures();
    for (int i = 0; i < course.size(); ++i) {
        writeFile(lectionDirectory.filePath(QStringLiteral("%1.mht").arg(i)), lecturePage(course[i], i));
        lectures.insert();
        lectures.setFieldText(QStringLiteral("lection"), course[i].title);
        lectures.post();
    }
    TableCursor questions(database, QStringLiteral("test"));
    for (const DemoQuestion& question : DemoCourse::questions()) {
        questions.insert();
        questions.setFieldText(QStringLiteral("vopros"), question.question);
        questions.setFieldText(QStringLiteral("A"), question.a);
        questions.setFieldText(QStringLiteral("B"), question.b);
        questions.setFieldText(QStringLiteral("C"), question.c);
        questions.setFieldText(QStringLiteral("D"), question.d);
        questions.setFieldText(QStringLiteral("E"), question.e);
        questions.setFieldText(QStringLiteral("otvet"), question.right);
        questions.post();
    }
}

void fill(const QString& root, const SetupRequest& request) {
    QDir directory(root);
    for (const char* sub : {"lection", "usersfile", "Skins"}) {
        if (!directory.mkpath(QLatin1String(sub))) {
            fail(QStringLiteral("Не удаётся создать каталог «%1».").arg(QLatin1String(sub)));
        }
    }
    QStringList skins = request.demo ? DemoCourse::skinNames() : bundledSkins();
    copySkins(QDir(directory.filePath(QStringLiteral("Skins"))), skins);

    const QString previous = QDir::currentPath();
    QDir::setCurrent(root);
    try {
        std::unique_ptr<Database> database = Database::create(databaseFileName);
        addAdministrator(*database, request);
        addSkinRows(*database, skins);
        if (request.demo) {
            addDemoCourse(*database, QDir(directory.filePath(QStringLiteral("lection"))));
        }
    } catch (...) {
        QDir::setCurrent(previous);
        throw;
    }
    QDir::setCurrent(previous);
}

} // namespace

void createWorkingDirectory(const SetupRequest& request) {
    if (request.adminLogin.isEmpty()) {
        fail(QStringLiteral("Не задано имя администратора."));
    }
    if (request.adminPassword.isEmpty()) {
        fail(QStringLiteral("Не задан пароль администратора."));
    }
    const QFileInfo target(QDir::cleanPath(QDir::current().absoluteFilePath(request.directory)));
    if (target.exists() &&
        !(target.isDir() &&
          QDir(target.filePath()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))) {
        fail(QStringLiteral("Каталог «%1» уже существует и не пуст.")
                 .arg(QDir::toNativeSeparators(target.filePath())));
    }
    if (!QDir().mkpath(target.absolutePath())) {
        fail(QStringLiteral("Не удаётся создать каталог «%1».")
                 .arg(QDir::toNativeSeparators(target.absolutePath())));
    }
    // Built beside the target and renamed into place, so that a failure leaves nothing half made.
    QTemporaryDir staging(target.absolutePath() + QStringLiteral("/.larventa-setup-XXXXXX"));
    if (!staging.isValid()) {
        fail(QStringLiteral("Не удаётся создать временный каталог: %1").arg(staging.errorString()));
    }
    fill(staging.path(), request);
    if (target.exists()) {
        QDir().rmdir(target.filePath());
    }
    if (!QDir().rename(staging.path(), target.filePath())) {
        fail(QStringLiteral("Не удаётся переименовать временный каталог в «%1».")
                 .arg(QDir::toNativeSeparators(target.filePath())));
    }
    staging.setAutoRemove(false);
    QFile::setPermissions(target.filePath(), QFile::permissions(target.filePath()) | QFileDevice::ReadOwner |
                                                 QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                 QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                                 QFileDevice::ReadOther | QFileDevice::ExeOther);
}
