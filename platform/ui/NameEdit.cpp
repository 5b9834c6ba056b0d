#include "platform/ui/NameEdit.h"

#include "core/CodePage.h"

#include <QKeyEvent>
#include <QStringDecoder>
#include <algorithm>
#include <bitset>

namespace {

// The characters Windows-1251 holds, by UTF-16 code unit, taken from the converter itself.
const std::bitset<0x10000>& windows1251Characters() {
    static const std::bitset<0x10000> characters = [] {
        std::bitset<0x10000> held;
        QStringDecoder decoder(codepage::windows1251);
        for (int byte = 0; byte <= 0xFF; ++byte) {
            const QString decoded = decoder.decode(QByteArray(1, char(byte)));
            if (decoded.size() == 1 && decoded[0] != QChar::ReplacementCharacter) {
                held.set(decoded[0].unicode());
            }
        }
        return held;
    }();
    return characters;
}

} // namespace

bool NameValidator::isAllowed(QChar character) {
    return character.category() != QChar::Other_Control && windows1251Characters().test(character.unicode());
}

QValidator::State NameValidator::validate(QString& input, int&) const {
    const bool allowed = std::all_of(input.cbegin(), input.cend(), &NameValidator::isAllowed);
    refusedCharacters = !allowed;
    if (!allowed || input.size() > maxCharacters || input.toUtf8().size() > maxFileNameBytes) {
        return Invalid;
    }
    return Acceptable;
}

NameEdit::NameEdit(QWidget* parent)
    : QLineEdit(parent)
    , rule(new NameValidator(this)) {
    setMaxLength(NameValidator::maxCharacters);
    setValidator(rule);
    connect(this, &QLineEdit::inputRejected, this, &NameEdit::inputWasRejected);
}

QString NameEdit::pasteRefusedMessage() {
    return QStringLiteral("Вставленный текст не принят: в нём есть знаки, которые нельзя записать в файл "
                          "результата (перевод строки, табуляция, эмодзи, иероглифы и другие). Используйте "
                          "русские и латинские буквы, цифры и обычные знаки препинания.");
}

void NameEdit::keyPressEvent(QKeyEvent* event) {
    typing = !event->matches(QKeySequence::Paste);
    QLineEdit::keyPressEvent(event);
    typing = false;
}

void NameEdit::inputMethodEvent(QInputMethodEvent* event) {
    typing = true;
    QLineEdit::inputMethodEvent(event);
    typing = false;
}

void NameEdit::inputWasRejected() {
    // A paste longer than the edit holds is cut without a word, as every edit does; only characters
    // that cannot be kept are worth a message, and only when they did not come one by one.
    if (rule->takeRefusedCharacters() && !typing) {
        Q_EMIT pasteRefused();
    }
}
