#pragma once

#include "data/Store.h"

#include <memory>

struct sqlite3;

// base.mdb, a SQLite file under its historical name, through SQLite's C API; no other file calls it.
class SqliteStore : public Store {
public:
    enum class Mode { OpenExisting, CreateNew };
    // The path is absolute. Opening never creates the file; CreateNew refuses an existing one.
    SqliteStore(const QString& path, Mode mode);

    QString shownName() const override;
    QString identity() const override;
    std::unique_ptr<StoreStatement> prepare(const QString& sql) override;
    int changes() const override;
    void transaction(const std::function<void()>& work) override;
    QStringList columns(const QString& table) override;
    QString rowKey(const TableSpec& table) const override;
    void requireRowKey(const QString& table, const QString& field) override;
    qint64 highestRecordNumber(const TableSpec& table) override;
    void numberRecordsAfter(const TableSpec& table, qint64 highest) override;
    bool isView(const QString& table) override;
    qint64 othersChangeCount() override;
    QString repairAdvice() const override;
    void createTables() override;
    void backupTo(const QString& path) override;

private:
    void openConnection(int flags);
    void execute(const QString& sql);

    struct Closer {
        void operator()(sqlite3* db) const;
    };
    QString filePath;
    std::unique_ptr<sqlite3, Closer> connection;
};
