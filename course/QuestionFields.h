#pragma once

#include "data/CursorModel.h"

#include <QString>
#include <vector>

// The fields of a question as the editor and the bank's grid show them, and the rule both keep before
// anything is written: every text must fit its field. Refusing it there, instead of letting Post fail,
// names the field as the user sees it and leaves what was typed in place.
namespace QuestionFields {

struct Field {
    QString name;   // in table test
    QString title;  // the bank grid's column title
    QString spoken; // how a message names it
};

// vopros, A to E, otvet, in this order; id is never shown.
const std::vector<Field>& shown();
std::vector<CursorModel::Column> gridColumns();
// Why the text cannot be stored in the field, as a message; empty when it can.
QString refusal(const QString& field, const QString& text);

} // namespace QuestionFields
