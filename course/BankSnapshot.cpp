/*
 * Copies the question table into memory and answers lookups by id from that copy. read passes each
 * row to add, which keeps the vector and the hash of positions in step. Text ids go through
 * idNumber first, so "7" and "007" find the same question. The pointers that find returns point
 * into the vector, and a later add may invalidate them.
 */
#include "course/BankSnapshot.h"

#include "data/TableCursor.h"

BankSnapshot BankSnapshot::read(Database& database) {
    const QStringList fields = {QStringLiteral("id"), QStringLiteral("vopros"), QStringLiteral("A"),
                                QStringLiteral("B"),  QStringLiteral("C"),      QStringLiteral("D"),
                                QStringLiteral("E"),  QStringLiteral("otvet")};
    TableCursor cursor(database, QStringLiteral("test"), fields);
    std::vector<int> index;
    for (const QString& field : fields) {
        // The indexes follow the order of fields: 0 is the id, 1 the text, 2 to 6 the answers, 7
        // the key. The loop below relies on these places, so a change to the list must be made
        // there too.
        index.push_back(cursor.fieldIndex(field));
    }
    BankSnapshot bank;
    constexpr int block = 1024;
    // Each block starts after the last rowid of the one before; only an empty block ends the loop,
    // a short one does not.
    for (std::vector<qint64> rowids = cursor.rowidsAfter(0, block); !rowids.empty();
         rowids = cursor.rowidsAfter(rowids.back(), block)) {
        for (const qint64 rowid : rowids) {
            BankRow question;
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

void BankSnapshot::add(BankRow question) {
    // The first of two records with one id is the one Locate finds.
    if (positions.contains(question.id)) {
        return;
    }
    // Taken before push_back, the size is the index the new row is about to get.
    positions.insert(question.id, qsizetype(questions.size()));
    questions.push_back(std::move(question));
}

std::optional<qint64> BankSnapshot::idNumber(QStringView id) {
    // Plain digits, as the testing window writes ids, are read here at once; anything else (a sign,
    // blanks, a number too long) the way Locate reads it.
    if (!id.isEmpty() && id.size() <= 18) {
        qint64 number = 0;
        bool digits = true;
        for (const QChar character : id) {
            const char16_t unit = character.unicode();
            if (unit < u'0' || unit > u'9') {
                digits = false;
                break;
            }
            number = number * 10 + (unit - u'0');
        }
        if (digits) {
            return number;
        }
    }
    bool ok = false;
    const qint64 number = id.toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

const BankRow* BankSnapshot::find(qint64 id) const {
    const auto found = positions.constFind(id);
    return found == positions.constEnd() ? nullptr : &questions[size_t(*found)];
}

qsizetype BankSnapshot::position(QStringView id) const {
    const std::optional<qint64> number = idNumber(id);
    if (!number) {
        return -1;
    }
    const auto found = positions.constFind(*number);
    return found == positions.constEnd() ? -1 : *found;
}

const BankRow* BankSnapshot::find(QStringView id) const {
    const qsizetype at = position(id);
    return at < 0 ? nullptr : &questions[size_t(at)];
}

Grading::KeyOf BankSnapshot::keyOf() const {
    // The function keeps a pointer to this snapshot, which must outlive it and stay where it is.
    return [this](QStringView id) -> std::optional<QString> {
        const BankRow* question = find(id);
        return question ? std::optional<QString>(question->key) : std::nullopt;
    };
}
