#pragma once

#include <QString>
#include <QVariant>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace Sql {
// An identifier in double quotes, so that keywords such as user and group can be field names.
QString quoted(const QString& identifier);
// What SQLite's failure with this result code on the connection means for the user, in Russian: what
// happened to the database file, named, and what can be done about it. The file is the connection's
// own unless given.
QString failureMessage(sqlite3* connection, int resultCode, const QString& file = {});
} // namespace Sql

// One prepared statement, finalized when it goes. Values are bound by position, never spliced into text.
class Statement {
public:
    Statement(sqlite3* connection, const QString& sql);

    void bind(int position, const QVariant& value);
    void bindInteger(int position, qint64 value);
    void bindText(int position, const QString& value);
    // Steps once; returns whether a row is available. Throws DatabaseError on failure.
    bool step();
    void reset();

    bool isNull(int column) const;
    qint64 integer(int column) const;
    QString text(int column) const;
    QVariant value(int column) const;

private:
    struct Finalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    sqlite3* connection;
    std::unique_ptr<sqlite3_stmt, Finalizer> handle;
};
