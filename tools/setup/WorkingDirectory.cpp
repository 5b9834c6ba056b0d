/*
 * Builds a new working directory, with its tables either in a local base.mdb or on a PostgreSQL
 * server. createWorkingDirectory checks the request and makes the parent folders, build prepares a
 * staging folder beside the target and renames it into place, and fill puts the contents there.
 * Failures travel as exceptions, and each level takes away what it made on disk: the staging
 * folder removes itself, then the parent folders created for this run go.
 */
#include "tools/setup/WorkingDirectory.h"

#include "core/Error.h"
#include "core/WorkingDirectoryLayout.h"
#include "course/BackupScript.h"
#include "data/Database.h"
#include "data/TableCursor.h"
#include "tools/setup/Accounts.h"
#include "tools/setup/BundledSkins.h"
#include "tools/setup/DemoCourse.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>

namespace {

// Replaces a file of the same name. Fewer bytes taken than given counts as a failure, just like a
// file that does not open.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        throw Error(QStringLiteral("Не удаётся записать «%1»: %2")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
    }
}

// The same list of names goes to addSkinRows, so each skin row has its .qss file: the name "x"
// becomes x.qss.
void copySkins(const QDir& skinsDirectory, const QStringList& names) {
    for (const QString& name : names) {
        writeFile(skinsDirectory.filePath(name + QStringLiteral(".qss")), bundledSkin(name));
    }
}

// The first name gets the mark "1" and the others an empty one. The mark is decided by comparing
// names, so the names must differ for a single row to be marked. An empty list adds no rows.
void addSkinRows(Database& database, const QStringList& names) {
    TableCursor skins(database, QStringLiteral("skins"));
    for (const QString& name : names) {
        skins.insert();
        skins.setFieldText(QStringLiteral("skinname"), name);
        skins.setFieldText(QStringLiteral("metka"), name == names.first() ? QStringLiteral("1") : QString());
        skins.post();
    }
}

// Lecture files are named by position from 0, and the rows are inserted in the same order: the
// first lecture is 0.mht, the second 1.mht. Whoever changes one order must change the other.
void addDemoCourse(Database& database, const DemoCourse& course, const QDir& lectionDirectory) {
    TableCursor lectures(database, QStringLiteral("lection"));
    for (qsizetype i = 0; i < course.lectures.size(); ++i) {
        writeFile(lectionDirectory.filePath(QStringLiteral("%1.mht").arg(i)), course.lectures[i].archive);
        lectures.insert();
        lectures.setFieldText(QStringLiteral("lection"), course.lectures[i].title);
        lectures.post();
    }
    TableCursor questions(database, QStringLiteral("test"));
    for (const QStringList& question : course.questions) {
        questions.insert();
        // Values pair with questionFields by position, so a question may have fewer values than
        // there are fields, but not more.
        for (qsizetype field = 0; field < question.size(); ++field) {
            questions.setFieldText(course.questionFields[field], question[field]);
        }
        questions.post();
    }
}

// Works on the staging folder, so nothing written here may depend on that folder's path, which
// changes with the rename. The data folders come first because the skins and the lectures are
// written into them.
void fill(const QDir& directory, const SetupRequest& request) {
    for (const QString& sub : dataFolderNames) {
        if (!directory.mkpath(sub)) {
            throw Error(QStringLiteral("Не удаётся создать каталог «%1».").arg(sub));
        }
    }
    std::optional<DemoCourse> demo;
    if (request.demo) {
        demo = loadDemoCourse();
    }
    // The demo brings its own list of skins; without it the bundled ones are used.
    const QStringList skins = demo ? demo->skinNames : bundledSkins();
    copySkins(QDir(directory.filePath(skinsFolderName)), skins);
    writeBackupScript(directory);
    writeManual(directory);

    // Shared by both kinds of storage. It takes the database as a parameter so that the server
    // case can run it inside its transaction.
    const auto addRows = [&](Database& database) {
        Accounts::addAdministrator(database, request.adminLogin, request.adminPassword);
        addSkinRows(database, skins);
        if (demo) {
            addDemoCourse(database, *demo, QDir(directory.filePath(lecturesFolderName)));
        }
    };
    if (request.serverConnection.isEmpty()) {
        // The database object is a temporary that ends with this statement, so it is gone before
        // build renames the folder around the file.
        addRows(*Database::create(directory.filePath(databaseFileName)));
        return;
    }
    // Tables, roles and rows in one transaction: a failure leaves the server's database as empty as it was.
    std::unique_ptr<Database> database = Database::emptyOnServer(request.serverConnection);
    database->transaction([&] {
        // The roles come after the tables, since the rights they receive concern those tables.
        database->createTables();
        database->accounts()->createRoles();
        database->accounts()->setAccount(request.adminLogin, request.adminPassword, true);
        addRows(*database);
    });
    // Written after the transaction has gone through, so base.conn does not come to name a
    // database that was not filled.
    writeFile(directory.filePath(serverFileName),
              (database->accounts()->labConnection(request.labHost) + QLatin1Char('\n')).toUtf8());
}

// The folders that making the path would create, outermost first, so that a failure can take them
// away again.
QStringList missingFolders(const QString& path) {
    QStringList missing;
    // Climbs from the path towards the root until a folder exists. With only /srv present,
    // /srv/a/b gives /srv/a, /srv/a/b; an existing path gives an empty list.
    for (QFileInfo folder(path); !folder.exists() && !folder.isRoot();
         folder.setFile(folder.absolutePath())) {
        missing.prepend(folder.absoluteFilePath());
    }
    return missing;
}

// Goes from the innermost folder outwards, since a folder can be removed only once its child is
// gone. rmdir refuses a folder with contents, so anything put there meanwhile stays.
void removeEmptyFolders(const QStringList& folders) {
    for (auto folder = folders.crbegin(); folder != folders.crend(); ++folder) {
        QDir().rmdir(*folder);
    }
}

void build(const QFileInfo& target, const SetupRequest& request) {
    // Built beside the target and renamed into place, so that a failure leaves nothing half made.
    QTemporaryDir staging(target.absolutePath() + QStringLiteral("/.larventa-setup-XXXXXX"));
    if (!staging.isValid()) {
        throw Error(QStringLiteral("Не удаётся создать временный каталог: %1").arg(staging.errorString()));
    }
    fill(QDir(staging.path()), request);
    const bool emptyTargetExists = target.exists();
    // An empty target makes way for the rename, and is put back if the rename fails.
    if (emptyTargetExists) {
        QDir().rmdir(target.filePath());
    }
    if (!QDir().rename(staging.path(), target.filePath())) {
        if (emptyTargetExists) {
            QDir().mkdir(target.filePath());
        }
        throw Error(QStringLiteral("Не удаётся переименовать временный каталог в «%1».")
                        .arg(QDir::toNativeSeparators(target.filePath())));
    }
    // The folder now belongs to the user under its new name, so the staging object must no longer
    // try to delete anything.
    staging.setAutoRemove(false);
    // QTemporaryDir makes its folder for the owner alone. The added bits bring it to 755, so that
    // other accounts can enter and read the directory.
    QFile::setPermissions(target.filePath(), QFile::permissions(target.filePath()) | QFileDevice::ReadOwner |
                                                 QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                 QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                                 QFileDevice::ReadOther | QFileDevice::ExeOther);
}

} // namespace

// The command the program starts for "Создать копию": a shell script that runs this tool's backup
// command on the directory it lies in, naming this tool by its absolute path.
void writeBackupScript(const QDir& directory) {
    const QString path = directory.filePath(BackupScript::fileName());
    // The script names the tool by its present absolute path, so it has to be written again if the
    // tool moves. It is not given the directory, which lets it be written before the rename.
    writeFile(path, BackupScript::text(QCoreApplication::applicationFilePath()));
    if (!QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                         QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                         QFileDevice::ExeOther)) {
        throw Error(
            QStringLiteral("Не удаётся сделать «%1» исполняемым.").arg(QDir::toNativeSeparators(path)));
    }
}

// The user's manual the program's "Руководство пользователя" opens (made by larventa-manual).
void writeManual(const QDir& directory) {
    QFile manual(QStringLiteral(":/help/") + manualFileName);
    if (!manual.open(QIODevice::ReadOnly)) {
        throw Error(QStringLiteral("Нет руководства пользователя в программе установки."));
    }
    writeFile(directory.filePath(manualFileName), manual.readAll());
}

void createWorkingDirectory(const SetupRequest& request) {
    // Checked before the disk is touched, so refused credentials leave nothing to undo.
    Accounts::requireCredentials(request.adminLogin, request.adminPassword);
    // cleanPath drops a trailing slash. With "course/" left as typed, absolutePath would give
    // course itself and not its parent.
    const QFileInfo target(QDir::cleanPath(QDir::current().absoluteFilePath(request.directory)));
    // A missing target and an empty folder are both accepted. Hidden files count as contents, and
    // a plain file at the path is refused.
    if (target.exists() &&
        !(target.isDir() &&
          QDir(target.filePath()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))) {
        throw Error(QStringLiteral("Каталог «%1» уже существует и не пуст.")
                        .arg(QDir::toNativeSeparators(target.filePath())));
    }
    // Must be listed before mkpath, because afterwards the new folders can't be told from those
    // that were there.
    const QStringList createdFolders = missingFolders(target.absolutePath());
    if (!QDir().mkpath(target.absolutePath())) {
        removeEmptyFolders(createdFolders);
        throw Error(QStringLiteral("Не удаётся создать каталог «%1».")
                        .arg(QDir::toNativeSeparators(target.absolutePath())));
    }
    try {
        build(target, request);
    } catch (...) {
        // By now build has unwound and its staging folder has removed itself, so the parents are
        // empty and can go.
        removeEmptyFolders(createdFolders);
        throw;
    }
}
