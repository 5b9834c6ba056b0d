#pragma once

#include "data/Store.h"
#include "data/postgres/PostgresResult.h"

#include <QByteArray>
#include <libpq-fe.h>
#include <memory>
#include <optional>
#include <vector>

class PostgresStore;

// One statement of the program on the server: its ?N and ? parameters become the server's $N, and it is
// prepared under a name of the session's for the types it is bound with when it first runs.
class PostgresStatement : public StoreStatement {
public:
    // Throws DatabaseError when the server refuses the statement: its syntax, or a table, field or
    // function it names.
    PostgresStatement(PostgresStore& owner, const QString& sql);

    void bindNull(int position) override;
    void bindInteger(int position, qint64 value) override;
    void bindText(int position, const QString& value) override;
    bool step() override;
    void reset() override;
    bool isNull(int column) const override;
    qint64 integer(int column) const override;
    QString text(int column) const override;
    QVariant value(int column) const override;

private:
    std::optional<QByteArray>& slot(int position);
    void execute();

    PostgresStore& store;
    QByteArray serverText;
    std::vector<std::optional<QByteArray>> values;
    std::vector<Oid> types;
    Result result;
    int row = -1;
};
