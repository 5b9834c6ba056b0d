#pragma once

// What every question file reader promises, whatever the bytes: it reads the file or refuses it with
// a message naming it, never crashes; every skipped question says why; every question it gives fits
// the bank (a text and two to five answers in their fields, one right letter naming a filled answer).
#include "core/Error.h"
#include "course/exchange/QuestionFile.h"

#include <cstddef>
#include <cstdint>

inline void checkQuestionFile(const std::uint8_t* data, std::size_t size, exchange::Format format) {
    using namespace exchange;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QuestionFile file;
    try {
        file = parseQuestionFile(bytes, QStringLiteral("fuzz"), format);
    } catch (const Error& error) {
        if (!error.message().contains(QStringLiteral("«fuzz»"))) {
            __builtin_trap();
        }
        return;
    }
    for (const ReadQuestion& read : file.questions) {
        if (!read.question) {
            if (read.skipReason.isEmpty() || read.where.isEmpty()) {
                __builtin_trap();
            }
            continue;
        }
        const BankQuestion& question = *read.question;
        const int letter = question.right.unicode() - u'A';
        if (question.text.isEmpty() || question.text.size() > 255 || letter < 0 || letter > 4 ||
            question.answers[size_t(letter)].isEmpty() || question.answers[0].isEmpty() ||
            question.answers[1].isEmpty()) {
            __builtin_trap();
        }
        for (const QString& answer : question.answers) {
            if (answer.size() > 255) {
                __builtin_trap();
            }
        }
    }
}
