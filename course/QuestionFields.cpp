/*
 * Keeps one list of a question's fields and derives the rest from it: the grid takes its columns
 * from the list, and a refusal looks up in it the name it shows the user.
 */
#include "course/QuestionFields.h"

#include "data/Schema.h"

namespace QuestionFields {

const std::vector<Field>& shown() {
    // Built on the first call and kept from then on, so the returned reference stays valid for
    // callers.
    static const std::vector<Field> fields = [] {
        std::vector<Field> all{
            {QStringLiteral("vopros"), QStringLiteral("Вопрос"), QStringLiteral("Вопрос")}};
        for (const QString& letter : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                      QStringLiteral("D"), QStringLiteral("E")}) {
            all.push_back({letter, letter, QStringLiteral("Ответ ") + letter});
        }
        all.push_back({QStringLiteral("otvet"), QStringLiteral("Правильный ответ"),
                       QStringLiteral("Правильный ответ")});
        return all;
    }();
    return fields;
}

std::vector<CursorModel::Column> gridColumns() {
    std::vector<CursorModel::Column> columns;
    for (const Field& field : shown()) {
        columns.push_back({field.name, field.title});
    }
    return columns;
}

QString refusal(const QString& field, const QString& text) {
    if (text.size() <= Schema::maxTextLength) {
        return {};
    }
    // A field outside the list keeps the name it was passed with, so the message still names
    // something. The match ignores letter case: "OTVET" is spoken of as «Правильный ответ».
    QString spoken = field;
    for (const Field& candidate : shown()) {
        if (candidate.name.compare(field, Qt::CaseInsensitive) == 0) {
            spoken = candidate.spoken;
        }
    }
    return QStringLiteral("%1 длиннее %2 символов (%3)")
        .arg(spoken)
        .arg(Schema::maxTextLength)
        .arg(text.size());
}

} // namespace QuestionFields
