/*
 * Rewrites a statement of the program for the server, runs it through libpq with its values sent
 * as text, and reads the rows that come back. The constructor converts the SQL and has the store
 * check it; the binds fill two parallel arrays, values and their type OIDs; the first step() asks
 * the store for a statement prepared for those types, runs it and keeps the whole result. Later
 * steps just move a row index, so the readers need a step() that returned true. To run again with
 * other values, call reset() and bind afresh: binding alone does not discard a result already
 * held.
 */
#include "data/postgres/PostgresStatement.h"

#include "data/Errors.h"
#include "data/postgres/PostgresStore.h"

#include <algorithm>

namespace {

constexpr Oid int8Type = 20;
constexpr Oid textType = 25;

// The SQL of the program, with its ?N and ? parameters, in the server's $N form. Quoted text and
// quoted names are left as they are.
QByteArray serverSql(const QString& sql, int& parameterCount) {
    QString out;
    out.reserve(sql.size() + 8);
    QChar quote;
    int sequential = 0;
    parameterCount = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        // A doubled quote closes the text and opens it again at once, so in 'a''?' the question
        // mark is still taken as text.
        if (!quote.isNull()) {
            out += c;
            if (c == quote) {
                quote = QChar();
            }
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            out += c;
            continue;
        }
        if (c != u'?') {
            out += c;
            continue;
        }
        qsizetype end = i + 1;
        while (end < sql.size() && sql[end].isDigit()) {
            ++end;
        }
        // A numbered mark keeps its number and a bare one takes the next of its own count: "?, ?"
        // becomes "$1, $2".
        const int number = end > i + 1 ? sql.mid(i + 1, end - i - 1).toInt() : ++sequential;
        // The highest number counts, not the marks: "?1 + ?1" has one parameter.
        parameterCount = std::max(parameterCount, number);
        out += QLatin1Char('$') + QString::number(number);
        i = end - 1;
    }
    return out.toUtf8();
}

} // namespace

void ResultFree::operator()(pg_result* result) const {
    PQclear(result);
}

PostgresStatement::PostgresStatement(PostgresStore& owner, const QString& sql)
    : store(owner) {
    int count = 0;
    serverText = serverSql(sql, count);
    store.checkStatement(serverText, count);
    values.resize(size_t(count));
    types.assign(size_t(count), 0);
}

void PostgresStatement::bindNull(int position) {
    // slot() throws for a position out of range, so the index into types below is within bounds.
    slot(position) = std::nullopt;
    types[size_t(position - 1)] = 0;
}

void PostgresStatement::bindInteger(int position, qint64 value) {
    slot(position) = QByteArray::number(value);
    types[size_t(position - 1)] = int8Type;
}

void PostgresStatement::bindText(int position, const QString& value) {
    slot(position) = value.toUtf8();
    types[size_t(position - 1)] = textType;
}

bool PostgresStatement::step() {
    if (!result) {
        execute();
    }
    // row starts at -1, so the first call lands on row 0; a command that returns no rows gives
    // false at once.
    return ++row < PQntuples(result.get());
}

void PostgresStatement::reset() {
    result.reset();
    row = -1;
    std::fill(values.begin(), values.end(), std::nullopt);
    std::fill(types.begin(), types.end(), 0);
}

QVariant PostgresStatement::value(int column) const {
    if (isNull(column)) {
        return {};
    }
    switch (PQftype(result.get(), column)) {
    case 20: // int8
    case 21: // int2
    case 23: // int4
        return QVariant(integer(column));
    default:
        return QVariant(text(column));
    }
}

std::optional<QByteArray>& PostgresStatement::slot(int position) {
    if (position < 1 || size_t(position) > values.size()) {
        throw DatabaseError(QStringLiteral("Нет параметра %1 в запросе к базе данных.").arg(position));
    }
    return values[size_t(position - 1)];
}

void PostgresStatement::execute() {
    const QByteArray name = store.preparedName(serverText, types);
    std::vector<const char*> pointers;
    pointers.reserve(values.size());
    for (const std::optional<QByteArray>& value : values) {
        pointers.push_back(value ? value->constData() : nullptr);
    }
    Result done(PQexecPrepared(store.liveConnection(), name.constData(), int(pointers.size()),
                               pointers.data(), nullptr, nullptr, 0));
    const ExecStatusType status = done ? PQresultStatus(done.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        throw DatabaseError(store.failureMessage(done.get()));
    }
    // PQcmdTuples() gives an empty string for commands without a row count, which reads as 0.
    store.noteChanges(QByteArray(PQcmdTuples(done.get())).toInt());
    result = std::move(done);
    row = -1;
}

bool PostgresStatement::isNull(int column) const {
    return PQgetisnull(result.get(), row, column) != 0;
}

qint64 PostgresStatement::integer(int column) const {
    return isNull(column) ? 0 : QByteArray(PQgetvalue(result.get(), row, column)).toLongLong();
}

QString PostgresStatement::text(int column) const {
    // A NULL reads as empty text here; isNull() tells the two apart.
    return QString::fromUtf8(PQgetvalue(result.get(), row, column), PQgetlength(result.get(), row, column));
}
