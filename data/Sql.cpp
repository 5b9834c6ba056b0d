/*
 * Quotes identifiers and gives callers one statement class whatever store is behind it. A
 * Statement owns its StoreStatement and passes calls straight through; only bind() makes a choice,
 * by the type of the value.
 */
#include "data/Sql.h"

#include "data/Store.h"

namespace Sql {
QString quoted(const QString& identifier) {
    QString escaped = identifier;
    // An inner quote is doubled, as SQL requires: a"b becomes "a""b".
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}
} // namespace Sql

Statement::Statement(std::unique_ptr<StoreStatement> prepared)
    : handle(std::move(prepared)) {}

// These are defaulted here and not in the header because deleting a StoreStatement needs its full
// type, which Sql.h only declares.
Statement::Statement(Statement&&) noexcept = default;
Statement& Statement::operator=(Statement&&) noexcept = default;
Statement::~Statement() = default;

void Statement::bind(int position, const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        handle->bindNull(position);
    } else if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int) {
        bindInteger(position, value.toLongLong());
    } else {
        // Whatever is neither Int nor LongLong goes as text, a double included: 2.5 is bound as
        // "2.5".
        bindText(position, value.toString());
    }
}

void Statement::bindInteger(int position, qint64 value) {
    handle->bindInteger(position, value);
}

void Statement::bindText(int position, const QString& value) {
    handle->bindText(position, value);
}

bool Statement::step() {
    return handle->step();
}

void Statement::reset() {
    handle->reset();
}

bool Statement::isNull(int column) const {
    return handle->isNull(column);
}

qint64 Statement::integer(int column) const {
    return handle->integer(column);
}

QString Statement::text(int column) const {
    return handle->text(column);
}

QVariant Statement::value(int column) const {
    return handle->value(column);
}
