/*
 * Gives one way to the tables whether a SQLite file or a server holds them, by passing most calls
 * on to a Store. The work done here is choosing that store on opening, checking that tables have
 * the fields needed, and undoing listeners' state after a rollback. For the last, transaction and
 * onRollback share a list of undos and a stack of marks that tell where each open transaction's
 * part of the list begins.
 */
#include "data/Database.h"

#include "data/Errors.h"
#include "data/ServerStores.h"
#include "data/SqliteStore.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

std::shared_ptr<Store> openStore(const QString& filePath) {
    const QFileInfo file(filePath);
    const QString server = file.dir().filePath(serverFileName);
    // An existing database file wins over a connection file beside it. exists() follows links and
    // is false for one whose target is gone, so isSymLink() is asked too: such a link goes to
    // SqliteStore, not quietly to the server.
    if (!file.exists() && !file.isSymLink() && QFileInfo(server).isFile()) {
        return ServerStores::open(ServerStores::readConnectionFile(server), ServerStore::Tables::Required,
                                  ServerStore::Sharing::Shared);
    }
    return std::make_shared<SqliteStore>(filePath, SqliteStore::Mode::OpenExisting);
}

} // namespace

QString damagedDatabaseAdvice() {
    return QStringLiteral("Эту базу сделала не программа или она повреждена: положите на её место копию, "
                          "сделанную командой «Создать копию», или создайте рабочий каталог заново командой "
                          "larventa-setup create.");
}

Database::Database(const QString& path)
    : filePath(QDir::current().absoluteFilePath(path))
    , store(openStore(filePath)) {}

Database::Database(QString path, std::shared_ptr<Store> opened)
    : filePath(std::move(path))
    , store(std::move(opened)) {}

Database::~Database() = default;

std::unique_ptr<Database> Database::create(const QString& path) {
    const QString absolute = QDir::current().absoluteFilePath(path);
    auto made = std::make_shared<SqliteStore>(absolute, SqliteStore::Mode::CreateNew);
    // Tables are made before the Database exists: if this throws, the caller gets no half-made
    // object.
    made->createTables();
    return std::unique_ptr<Database>(new Database(absolute, std::move(made)));
}

std::unique_ptr<Database> Database::onServer(const QString& connection, Session session) {
    return std::unique_ptr<Database>(
        new Database(QString(), ServerStores::open(connection, ServerStore::Tables::Required,
                                                   session == Session::Shared ? ServerStore::Sharing::Shared
                                                                              : ServerStore::Sharing::Own)));
}

std::unique_ptr<Database> Database::createOnServer(const QString& connection) {
    std::unique_ptr<Database> made = emptyOnServer(connection);
    made->createTables();
    return made;
}

// Makes no tables: createTables has to follow before they are used, as createOnServer does at
// once.
std::unique_ptr<Database> Database::emptyOnServer(const QString& connection) {
    return std::unique_ptr<Database>(new Database(
        QString(), ServerStores::open(connection, ServerStore::Tables::ToBeMade, ServerStore::Sharing::Own)));
}

void Database::createTables() {
    store->createTables();
}

QString Database::shownName() const {
    return store->shownName();
}

QString Database::identity() const {
    return store->identity();
}

void Database::execute(const QString& sql) {
    Statement statement = prepare(sql);
    // Stepped to the end because a statement may do its work step by step; any rows it gives are
    // dropped.
    while (statement.step()) {
    }
}

int Database::changes() const {
    return store->changes();
}

qint64 Database::othersChangeCount() const {
    return store->othersChangeCount();
}

Statement Database::prepare(const QString& sql) const {
    return Statement(store->prepare(sql));
}

// Transactions may be nested. If the outer one has registered two undos and the inner one a third,
// a failure of the inner runs only the third, since its mark is 2. Had the inner one succeeded,
// its undo would stay in the list, because the outer one can still fail and take the inner work
// back with it.
void Database::transaction(const std::function<void()>& work) {
    const size_t mark = rollbackUndos.size();
    ++transactionDepth;
    undosOfTransaction.push_back(mark);
    try {
        store->transaction(work);
    } catch (...) {
        // Depth and marks are put back first, so that an undo finds them as they were before this
        // transaction began.
        --transactionDepth;
        undosOfTransaction.pop_back();
        // Undos run newest first, so each meets the state that its own change left behind.
        while (rollbackUndos.size() > mark) {
            // Taken off the list before it runs: the loop moves on even when the undo throws.
            const std::function<void()> undo = std::move(rollbackUndos.back().run);
            rollbackUndos.pop_back();
            // What the caller must hear is why the work failed, not a listener's later trouble.
            try {
                undo();
            } catch (...) {
            }
        }
        throw;
    }
    undosOfTransaction.pop_back();
    // Undos are forgotten only when the outermost transaction has succeeded, as nothing can be
    // rolled back after that.
    if (--transactionDepth == 0) {
        rollbackUndos.clear();
    }
}

void Database::onRollback(const void* owner, std::function<void()> undo) {
    // The first undo of an owner within a transaction is kept and later ones are ignored, as the
    // first knows the earliest state. Outside a transaction there is nothing to roll back, and the
    // undo is dropped.
    if (inTransaction() && !holdsUndoOf(owner)) {
        rollbackUndos.push_back(Undo{owner, std::move(undo)});
    }
}

// Looks only at the innermost transaction's part of the list. An owner with an undo in an outer
// one can thus register another in the inner one, which may fail alone.
bool Database::holdsUndoOf(const void* owner) const {
    if (!inTransaction()) {
        return false;
    }
    // Few owners write within one transaction: the undos of the innermost one are few to look through.
    return std::any_of(rollbackUndos.begin() + qsizetype(undosOfTransaction.back()), rollbackUndos.end(),
                       [owner](const Undo& kept) { return kept.owner == owner; });
}

QStringList Database::columns(const QString& table) const {
    return store->columns(table);
}

void Database::requireFields(const QString& table, const QStringList& fields) const {
    const QStringList present = columns(table);
    const QString shown = shownName();
    // A table without columns is taken as a missing one.
    if (present.isEmpty()) {
        throw DatabaseError(
            QStringLiteral("В базе данных «%1» нет таблицы «%2». %3").arg(shown, table, repairAdvice()));
    }
    for (const QString& field : fields) {
        if (!present.contains(field, Qt::CaseInsensitive)) {
            // All four values are put in by one arg() call, so a percent sign within a name is not
            // taken for a place to fill.
            throw DatabaseError(QStringLiteral("В таблице «%2» базы данных «%1» нет поля «%3». %4")
                                    .arg(shown, table, field, repairAdvice()));
        }
    }
}

QString Database::rowKey(const TableSpec& table) const {
    return store->rowKey(table);
}

qint64 Database::highestRecordNumber(const TableSpec& table) const {
    return store->highestRecordNumber(table);
}

void Database::numberRecordsAfter(const TableSpec& table, qint64 highest) {
    store->numberRecordsAfter(table, highest);
}

void Database::requireRowKey(const QString& table, const QString& field) const {
    store->requireRowKey(table, field);
}

// requireFields puts this text after a full stop at the end of its messages, so it has to read as
// a sentence of its own.
QString Database::repairAdvice() const {
    return store->repairAdvice();
}

bool Database::isView(const QString& table) const {
    return store->isView(table);
}

void Database::backupTo(const QString& path) const {
    store->backupTo(path);
}

QString Database::routedUpdate(const TableSpec& table, const QStringList& fields) const {
    return store->routedUpdate(table, fields);
}

StoreAccounts* Database::accounts() const {
    return store->accounts();
}
