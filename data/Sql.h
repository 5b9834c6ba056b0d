#pragma once

#include <QString>
#include <QVariant>
#include <memory>

class StoreStatement;

namespace Sql {
// An identifier in double quotes, so that keywords such as user and group can be field names.
QString quoted(const QString& identifier);
} // namespace Sql

// One prepared statement of a store, released when it goes. Values are bound by position, never
// spliced into text.
class Statement {
public:
    explicit Statement(std::unique_ptr<StoreStatement> prepared);
    Statement(Statement&&) noexcept;
    Statement& operator=(Statement&&) noexcept;
    ~Statement();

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
    std::unique_ptr<StoreStatement> handle;
};
