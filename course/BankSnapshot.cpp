#include "course/BankSnapshot.h"

#include "data/TableCursor.h"

BankSnapshot BankSnapshot::read(Database& database) {
    const QStringList fields = {QStringLiteral("id"), QStringLiteral("vopros"), QStringLiteral("A"),
                                QStringLiteral("B"),  QStringLiteral("C"),      QStringLiteral("D"),
                                QStringLiteral("E"),  QStringLiteral("otvet")};
    TableCursor cursor(database, QStringLiteral("test"), fields);
    std::vector<int> index;
    for (const QString& field : fields) {
        index.push_back(cursor.fieldIndex(field));
    }
    BankSnapshot bank;
    constexpr int block = 1024;
    for (std::vector<qint64> rowids = cursor.rowidsAfter(0, block); !rowids.empty();
         rowids = cursor.rowidsAfter(rowids.back(), block)) {
        for (const qint64 rowid : rowids) {
            BankQuestion question;
            question.id = cursor.fieldTextAt(rowid, index[0]).toLongLong();
            question.text = cursor.fieldTextAt(rowid, index[1]);
            for (int option = 0; option < 5; ++option) {
                question.answers[size_t(option)] = cursor.fieldTextAt(rowid, index[size_t(2 + option)]);
            }
            question.key = cursor.fieldTextAt(rowid, index[7]);
            bank.add(std::move(question));
        }
    }
    return bank;
}

void BankSnapshot::add(BankQuestion question) {
    // The first of two records with one id is the one Locate finds.
    if (positions.contains(question.id)) {
        return;
    }
    positions.insert(question.id, qsizetype(questions.size()));
    questions.push_back(std::move(question));
}

std::optional<qint64> BankSnapshot::idNumber(const QString& id) {
    bool ok = false;
    const qint64 number = id.toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

const BankQuestion* BankSnapshot::find(qint64 id) const {
    const auto found = positions.constFind(id);
    return found == positions.constEnd() ? nullptr : &questions[size_t(*found)];
}

const BankQuestion* BankSnapshot::find(const QString& id) const {
    const std::optional<qint64> number = idNumber(id);
    return number ? find(*number) : nullptr;
}

Grading::KeyOf BankSnapshot::keyOf() const {
    return [this](const QString& id) -> std::optional<QString> {
        const BankQuestion* question = find(id);
        return question ? std::optional<QString>(question->key) : std::nullopt;
    };
}
