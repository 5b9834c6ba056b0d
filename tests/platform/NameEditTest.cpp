/*
 * Feeds a NameEdit from the clipboard, by key presses and by an input method, and checks the text
 * it ends up with and whether pasteRefused fired. A paste with a forbidden character is dropped
 * whole and signalled, while typing skips that character silently. Excess length is cut without a
 * signal either way.
 */
#include "platform/ui/NameEdit.h"
#include "tests/support/RunningProgram.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

struct Paste {
    QString text;
    QString after;
    bool said;
};

TEST(NameEditTest, APasteWithCharactersANameCannotHoldIsRefusedWholeAndSaid) {
    // Length alone is no ground for refusal: 70 letters Ж are cut to 60 and nothing is said.
    const Paste cases[] = {
        {QStringLiteral("Иванов"), QStringLiteral("Иванов"), false},
        {QStringLiteral("O'Брайен-Смит №2 «Ёж» €"), QStringLiteral("O'Брайен-Смит №2 «Ёж» €"), false},
        {QStringLiteral("Иванов\n"), QString(), true},
        {QStringLiteral("Ива\r\nнов"), QString(), true},
        {QStringLiteral("Иванов\tИван"), QString(), true},
        {QString(QStringLiteral("Ива\u0000нов")), QString(), true},
        {QStringLiteral("Ива\u0085нов"), QString(), true},
        {QStringLiteral("Иванов 😀"), QString(), true},
        {QStringLiteral("李小龙"), QString(), true},
        {QStringLiteral("Ωмега"), QString(), true},
        {QString(70, QChar(0x0416)), QString(60, QChar(0x0416)), false},
    };
    for (const Paste& paste : cases) {
        NameEdit edit(nullptr);
        QSignalSpy refused(&edit, &NameEdit::pasteRefused);
        QApplication::clipboard()->setText(paste.text);
        edit.paste();
        EXPECT_EQ(edit.text(), paste.after) << paste.text.toStdString();
        EXPECT_EQ(refused.count(), paste.said ? 1 : 0) << paste.text.toStdString();
    }
}

TEST(NameEditTest, TypedCharactersOutsideTheRuleAreSimplyNotTaken) {
    NameEdit edit(nullptr);
    QSignalSpy refused(&edit, &NameEdit::pasteRefused);
    RunningProgram::typeText(&edit, QStringLiteral("ПетΩров李"));
    EXPECT_EQ(edit.text(), QStringLiteral("Петров"));
    // The edit already holds the 6 letters of Петров, so the limit covers the whole text, not just
    // what is typed now.
    RunningProgram::typeText(&edit, QString(70, QLatin1Char('x')));
    EXPECT_EQ(edit.text().size(), NameValidator::maxCharacters);
    edit.clear();
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("李"));
    QApplication::sendEvent(&edit, &composed);
    EXPECT_EQ(edit.text(), QString()) << "an input method types too";
    EXPECT_EQ(refused.count(), 0);
}

TEST(NameEditTest, ANameAlwaysFitsAFileNameWithTheOtherNameAndDat) {
    // Some Windows-1251 characters take three bytes in a file name.
    NameEdit edit(nullptr);
    RunningProgram::typeText(&edit, QString(NameValidator::maxCharacters, QChar(0x2116)));
    // № takes 3 bytes in UTF-8, so the two checks leave one possible length: 41 characters give 2
    // * 123 + 5 = 251, while 42 would give 257.
    EXPECT_LE(2 * edit.text().toUtf8().size() + 5, 255);
    EXPECT_GT(edit.text().size(), 40);
}

} // namespace
