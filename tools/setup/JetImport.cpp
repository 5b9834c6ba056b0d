/*
 * Turns an old course directory into a new one by running a fixed chain of steps: check both
 * paths, read the Access tables into memory, change them there, build everything in a staging
 * directory, then rename that directory to the target name. The in-memory tables are the shared
 * state. Password hashing and the skin step edit their rows in place, so both must run before
 * writeTables stores them. Helpers report trouble in two ways: an exception stops the import,
 * while a line added to the notes lets it go on and reaches the caller at the end. Clean-up rests
 * on object lifetimes, so the order of the local declarations in the main function matters.
 */
#include "tools/setup/JetImport.h"

#include "core/DatabaseFormat.h"
#include "core/WorkingDirectoryLayout.h"
#include "data/Database.h"
#include "data/Sql.h"
#include "platform/os/PlainFile.h"
#include "tools/setup/BundledSkins.h"
#include "tools/setup/ImportText.h"
#include "tools/setup/WorkingDirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <map>
#include <set>

namespace {

// "1 запись", "2 записи", "5 записей".
QString records(qsizetype count) {
    // Russian plural forms depend on the last digit, except that 11 to 14 take the third form. So
    // 21 gives "запись" and 22 "записи", but 111 (lastTwo 11) and 12 both give "записей"; the test
    // on lastTwo must therefore come first. Zero falls through to "записей".
    const qsizetype lastTwo = count % 100;
    const qsizetype last = count % 10;
    const char* word = (lastTwo >= 11 && lastTwo <= 14) ? "записей"
                       : last == 1                      ? "запись"
                       : (last >= 2 && last <= 4)       ? "записи"
                                                        : "записей";
    return QStringLiteral("%1 %2").arg(count).arg(QString::fromUtf8(word));
}

// Position of a field in the schema, which is also its position in each row of the table. A name
// the schema lacks gives fields.size(), one past the last valid index, so pass only names the
// schema has.
size_t fieldIndex(const OldTable& table, const QString& name) {
    const std::vector<FieldSpec>& fields = table.schema->fields;
    return size_t(
        std::find_if(fields.begin(), fields.end(), [&](const FieldSpec& f) { return f.name == name; }) -
        fields.begin());
}

// Writes the whole array or throws. The flush is part of the check because QFile buffers writes: a
// full disk may show only when the buffer goes out, and closing in the destructor would report
// nothing.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        throw ImportError(
            QStringLiteral("Не удаётся записать «%1»: %2.").arg(shown(path), file.errorString()));
    }
}

} // namespace

QStringList carrySkins(OldTable& skins, const QString& skinsPath) {
    const QDir skinsDirectory(skinsPath);
    QStringList notes;
    const size_t id = fieldIndex(skins, QStringLiteral("id"));
    const size_t skinname = fieldIndex(skins, QStringLiteral("skinname"));
    const QStringList ours = bundledSkins();
    QStringList missing;
    std::set<QString> named;
    // Highest id seen so far. Added rows continue from it: with stored ids 3 and 7 the first added
    // skin gets 8. An empty table starts at 1.
    qint64 lastId = 0;
    for (const std::vector<QVariant>& row : skins.rows) {
        lastId = std::max(lastId, row[id].toLongLong());
        const QString name = row[skinname].toString();
        // A nameless row stays in the table but gets no file and is not counted as missing.
        if (name.isEmpty()) {
            continue;
        }
        const auto match = std::find_if(ours.begin(), ours.end(), [&](const QString& skin) {
            return skin.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (match == ours.end()) {
            missing << name;
            continue;
        }
        // Recorded under the program's own spelling, because the loop below looks up names from
        // the same list with an exact comparison. Two rows that differ only in case both get their
        // file, but make one entry here.
        named.insert(*match);
        // Stored under the table's spelling: that is the name the program looks the file up by.
        writeFile(skinsDirectory.filePath(name + QStringLiteral(".qss")), bundledSkin(*match));
    }
    // Every named skin has its counterpart and the table has rows, so the stored list is kept as
    // it is. A single missing name is enough to go on and add all the program's skins the table
    // does not name yet.
    if (missing.isEmpty() && !skins.rows.empty()) {
        return notes;
    }
    QStringList added;
    for (const QString& skin : ours) {
        if (named.count(skin) == 0) {
            // The fields other than id and skinname get an empty text, not NULL.
            std::vector<QVariant> row(skins.schema->fields.size(), QVariant(QString()));
            row[id] = QVariant(++lastId);
            row[skinname] = QVariant(skin);
            skins.rows.push_back(std::move(row));
            writeFile(skinsDirectory.filePath(skin + QStringLiteral(".qss")), bundledSkin(skin));
            added << skin;
        }
    }
    if (!missing.isEmpty()) {
        notes << QStringLiteral("Для скинов %1 у программы нет замены: пока такой скин выбран, окна "
                                "выглядят обычно.")
                     .arg(quotedList(missing));
    }
    if (!added.isEmpty()) {
        notes << QStringLiteral("В список скинов добавлены скины программы: %1.").arg(quotedList(added));
    }
    return notes;
}

namespace {

// The largest lecture page or result file copied: far beyond a real one, and a bound on what one file
// may take of memory on the way.
constexpr qint64 largestCopiedFile = 512LL * 1024 * 1024;

// Copies the files of one kind byte for byte; the extension comes out in lower case, as the program
// names the files. Only regular files that lie in the folder are copied: a symbolic link there could
// point anywhere (at /etc/shadow, say), and is listed in the notes instead. The folder itself may be a
// link (a lab may mount a share there).
int copyFiles(const QDir& from, const QDir& to, const QString& extension, QStringList& notes) {
    if (!from.exists()) {
        notes
            << QStringLiteral("В старом каталоге нет папки «%1»; новая создана пустой.").arg(from.dirName());
        return 0;
    }
    // Target name to source path. The map is filled completely before the first copy, so a name
    // clash stops the import before any file of this folder is written.
    std::map<QString, QString> targets;
    QStringList others;
    QStringList links;
    // The Hidden and System filters bring in dot files, and on Unix also sockets, pipes and broken
    // links. They are not copied, but this way the notes can name them.
    const QFileInfoList entries =
        from.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& entry : entries) {
        // Must come before isFile(), which follows links and would accept a link to a regular
        // file.
        if (os::entryKind(entry.filePath()) == os::EntryKind::SymbolicLink) {
            links << entry.fileName();
            continue;
        }
        // completeBaseName() cuts only the last suffix, so "1.2.MHT" becomes "1.2.mht". A file
        // called just ".mht" has an empty base name and goes to the notes.
        if (!entry.isFile() || entry.suffix().compare(extension, Qt::CaseInsensitive) != 0 ||
            entry.completeBaseName().isEmpty()) {
            others << entry.fileName();
            continue;
        }
        const QString target = entry.completeBaseName() + QLatin1Char('.') + extension;
        // emplace leaves an existing entry alone and returns it, so the message can name both
        // files. On a case-sensitive file system "1.MHT" and "1.mht" meet here, as both map to
        // "1.mht".
        const auto [place, inserted] = targets.emplace(target, entry.filePath());
        if (!inserted) {
            throw ImportError(
                QStringLiteral("В папке «%1» файлы «%2» и «%3» получили бы одно имя «%4»; "
                               "оставьте один из них.")
                    .arg(shown(from.path()), QFileInfo(place->second).fileName(), entry.fileName(), target));
        }
    }
    for (const auto& [target, source] : targets) {
        // Read without following a link, so that one put at the name since the listing is refused too.
        const QString destination = to.filePath(target);
        os::writePlainFile(destination, os::readPlainFile(source, largestCopiedFile));
        // Sets the mode outright (0644), so the copy's access does not depend on the old file's
        // mode or the process's umask.
        QFile::setPermissions(destination, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }
    if (!links.isEmpty()) {
        notes << QStringLiteral(
                     "Из папки «%1» не перенесены символические ссылки (переносятся только обычные "
                     "файлы, лежащие в самой папке): %2.")
                     .arg(from.dirName(), quotedList(links));
    }
    if (!others.isEmpty()) {
        notes << QStringLiteral("Из папки «%1» не перенесено то, что не является файлом *.%2: %3.")
                     .arg(from.dirName(), extension, quotedList(others));
    }
    return int(targets.size());
}

// The old directory's other entries: the old program's skins, manual, backup command and the like,
// which this program does not read.
QStringList leftInOldDirectory(const QDir& old) {
    QStringList left;
    const QStringList carried = {databaseFileName, lecturesFolderName, resultsFolderName};
    for (const QString& entry :
         old.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                       QDir::Name | QDir::IgnoreCase)) {
        if (!carried.contains(entry)) {
            left << entry;
        }
    }
    if (left.isEmpty()) {
        return {};
    }
    return {QStringLiteral("Из старого каталога не перенесено: %1. Скины, руководство и команда копирования "
                           "у программы свои.")
                .arg(quotedList(left))};
}

// Replaces the pass value in the rows themselves. Run it once per table: a second pass would take
// the verifiers for passwords and hash them again.
void hashPasswords(OldTable& users, PasswordVerifier::Cost cost, QStringList& notes) {
    const size_t login = fieldIndex(users, QStringLiteral("user"));
    const size_t pass = fieldIndex(users, QStringLiteral("pass"));
    QStringList without;
    for (std::vector<QVariant>& row : users.rows) {
        const QString plain = row[pass].toString();
        if (plain.isEmpty()) {
            // NULL or empty stays as it was: the account has no password and cannot log in until
            // "larventa-setup passwd" gives it one.
            without << row[login].toString();
            continue;
        }
        // An Access database predates the verifiers: whatever it holds is the password itself.
        row[pass] = QVariant(PasswordVerifier::make(plain, cost));
    }
    if (!without.isEmpty()) {
        notes << QStringLiteral("У учётных записей %1 нет пароля: задайте его командой «larventa-setup "
                                "passwd <каталог> <имя>».")
                     .arg(quotedList(without));
    }
}

// Stores all tables in one transaction. Ids are inserted like any other value, so the old numbers
// survive and references between tables still match.
void writeTables(Database& database, const OldDatabase& old) {
    database.transaction([&] {
        for (const OldTable& table : old.tables) {
            QStringList names;
            QStringList places;
            for (const FieldSpec& field : table.schema->fields) {
                names << Sql::quoted(field.name);
                // The number is taken from the list before the append, so three fields give ?1,
                // ?2, ?3.
                places << QStringLiteral("?%1").arg(places.size() + 1);
            }
            Statement insert =
                database.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                     .arg(Sql::quoted(table.schema->name), names.join(QStringLiteral(", ")),
                                          places.join(QStringLiteral(", "))));
            for (const std::vector<QVariant>& row : table.rows) {
                // Row values are in schema field order, the order the column names were listed in.
                // SQLite counts parameters from 1, hence the shift.
                for (size_t i = 0; i < row.size(); ++i) {
                    insert.bind(int(i) + 1, row[i]);
                }
                insert.step();
                // A stepped statement has to be reset before it can be bound and run for the next
                // row.
                insert.reset();
            }
        }
    });
}

// Makes a path absolute and cleans it as text, without resolving links. It also drops a trailing
// slash, which matters for the target: the parent directory of "/srv/new/" would otherwise come
// out as "/srv/new" itself.
QString absoluteClean(const QString& path) {
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

// The canonical form of a path that need not exist yet: its nearest existing ancestor resolved.
QString canonicalOf(const QString& path) {
    QString existing = path;
    QString rest;
    // Moves missing components from the end of the path into rest until something exists. If
    // "/srv/link" points to "/data" and nothing lies below it, "/srv/link/a/b" collects "b", then
    // "a/b", and comes out as "/data/a/b". The root test ends the loop in any case.
    while (!QFileInfo::exists(existing) && existing != QDir::rootPath()) {
        rest = QFileInfo(existing).fileName() + (rest.isEmpty() ? QString() : QLatin1Char('/') + rest);
        existing = QFileInfo(existing).path();
    }
    const QString resolved = QFileInfo(existing).canonicalFilePath();
    return rest.isEmpty() ? resolved : QDir(resolved).filePath(rest);
}

// Expects both paths in canonical form. The slash is added so that "/data/old2" does not count as
// lying in "/data/old"; the directory itself does count.
bool isWithin(const QString& path, const QString& directory) {
    return path == directory ||
           path.startsWith(directory.endsWith(QLatin1Char('/')) ? directory : directory + QLatin1Char('/'));
}

// The directories above the target that the import had to make; removed again unless the import
// succeeds, so that a failure leaves nothing behind.
class MadeParents {
public:
    explicit MadeParents(const QString& path) {
        // Walks up to the first existing ancestor. Prepending puts the outermost directory first:
        // for "/srv/a/b" with only "/srv" present, the list is "/srv/a", "/srv/a/b".
        for (QString missing = path; !QFileInfo::exists(missing); missing = QFileInfo(missing).path()) {
            made.prepend(missing);
        }
        if (!QDir().mkpath(path)) {
            // mkpath may have made some of the levels before it failed, and the destructor does
            // not run for an object whose constructor throws, so the clean-up is called here.
            removeMade();
            throw ImportError(QStringLiteral("Не удаётся создать каталог «%1».").arg(shown(path)));
        }
    }
    ~MadeParents() { removeMade(); }
    MadeParents(const MadeParents&) = delete;
    MadeParents& operator=(const MadeParents&) = delete;

    // Called once the import has succeeded; with the list empty, the destructor has nothing to
    // remove.
    void keep() { made.clear(); }

private:
    void removeMade() {
        while (!made.isEmpty()) {
            // Deepest first, since rmdir removes only empty directories. For the same reason a
            // directory that something else has put files into stays.
            QDir().rmdir(made.takeLast());
        }
    }

    QStringList made;
};

} // namespace

QStringList importWorkingDirectory(const ImportRequest& request,
                                   const std::function<void(const QString&)>& progress) {
    const auto report = [&](const QString& line) {
        if (progress) {
            progress(line);
        }
    };
    const QString oldPath = absoluteClean(request.oldDirectory);
    if (!QFileInfo(oldPath).isDir()) {
        throw ImportError(QStringLiteral("Не найден каталог «%1».").arg(shown(oldPath)));
    }
    const QDir old(oldPath);
    const QString oldDatabase = old.filePath(databaseFileName);
    if (!QFileInfo(oldDatabase).isFile()) {
        throw ImportError(
            QStringLiteral("В каталоге «%1» нет файла %2.").arg(shown(oldPath), databaseFileName));
    }
    {
        QFile head(oldDatabase);
        // An open failure is passed over here, because the reader below opens the file again and
        // reports the error.
        if (head.open(QIODevice::ReadOnly) && databaseFormatOf(head.read(20)) == DatabaseFormat::SQLite) {
            throw ImportError(
                QStringLiteral("База данных «%1» уже в формате программы: переносить её не нужно.")
                    .arg(shown(oldDatabase)));
        }
    }

    const QString targetPath = absoluteClean(request.newDirectory);
    const QFileInfo target(targetPath);
    // Both sides are resolved through links, so a target that reaches the old directory by another
    // route is refused too. The target need not exist yet, which is why it goes through
    // canonicalOf.
    if (isWithin(canonicalOf(targetPath), QFileInfo(oldPath).canonicalFilePath())) {
        throw ImportError(QStringLiteral("Новый каталог «%1» не может лежать в старом «%2»: старый каталог "
                                         "остаётся нетронутым. Выберите другое место.")
                              .arg(shown(targetPath), shown(oldPath)));
    }
    // An existing empty directory is accepted and replaced at the end. A plain file, or a
    // directory with even a hidden entry, is refused.
    if (target.exists() &&
        !(target.isDir() &&
          QDir(targetPath).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))) {
        throw ImportError(QStringLiteral("Каталог «%1» уже существует и не пуст.").arg(shown(targetPath)));
    }

    report(QStringLiteral("Чтение базы данных %1").arg(shown(oldDatabase)));
    // The whole database is read and checked before anything is created on disk, so a damaged one
    // fails without leaving traces.
    OldDatabase tables = readOldDatabaseApart(oldDatabase, report);
    QStringList notes = tables.notes;
    for (const OldTable& table : tables.tables) {
        report(QStringLiteral("  %1: %2").arg(table.schema->name, records(qsizetype(table.rows.size()))));
    }

    report(QStringLiteral("Пароли заменяются проверочными кодами"));
    for (OldTable& table : tables.tables) {
        if (table.schema->name == QStringLiteral("users")) {
            hashPasswords(table, request.passwordCost, notes);
        }
    }

    // Declared before staging so that it is destroyed after it: the staging directory must be gone
    // before rmdir can remove its parents.
    MadeParents parents(target.absolutePath());
    // Created in the target's own parent directory, so the final step is a rename within one
    // directory and not a copy across file systems.
    QTemporaryDir staging(target.absolutePath() + QStringLiteral("/.larventa-import-XXXXXX"));
    if (!staging.isValid()) {
        throw ImportError(
            QStringLiteral("Не удаётся создать временный каталог: %1.").arg(staging.errorString()));
    }
    const QDir built(staging.path());
    for (const QString& sub : dataFolderNames) {
        if (!built.mkdir(sub)) {
            throw ImportError(
                QStringLiteral("Не удаётся создать каталог «%1».").arg(shown(built.filePath(sub))));
        }
    }

    const int pages = copyFiles(QDir(old.filePath(lecturesFolderName)),
                                QDir(built.filePath(lecturesFolderName)), QStringLiteral("mht"), notes);
    report(QStringLiteral("Страницы лекций: %1").arg(pages));
    const int results = copyFiles(QDir(old.filePath(resultsFolderName)),
                                  QDir(built.filePath(resultsFolderName)), QStringLiteral("dat"), notes);
    report(QStringLiteral("Файлы результатов: %1").arg(results));
    // Needs the skins folder made above, and must come before writeTables because it may append
    // rows.
    for (OldTable& table : tables.tables) {
        if (table.schema->name == QStringLiteral("skins")) {
            notes << carrySkins(table, built.filePath(skinsFolderName));
        }
    }
    notes << leftInOldDirectory(old);
    writeBackupScript(built);
    writeManual(built);

    report(QStringLiteral("Запись новой базы данных"));
    {
        // The inner scope closes the database before the directory holding it is renamed.
        const std::unique_ptr<Database> database = Database::create(built.filePath(databaseFileName));
        writeTables(*database, tables);
    }

    // Only an empty directory can be here after the check above; it makes room for the rename.
    if (target.exists()) {
        QDir().rmdir(targetPath);
    }
    if (!QDir().rename(staging.path(), targetPath)) {
        throw ImportError(
            QStringLiteral("Не удаётся переименовать временный каталог в «%1».").arg(shown(targetPath)));
    }
    // The directory now carries the target name. Nothing is left to remove at the staging path,
    // and the parents have to stay because they hold the result.
    staging.setAutoRemove(false);
    parents.keep();
    // QTemporaryDir makes its directory accessible to the owner alone. This opens the result to
    // others for reading and entering (0755).
    QFile::setPermissions(targetPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                          QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                          QFileDevice::ExeOther);
    return notes;
}
