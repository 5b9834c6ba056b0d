/*
 * Checks how a taker's name becomes the path of a result file, how an answer line is split and
 * joined, and how a finished attempt is written to disk. The first two tests run tables of cases
 * through ResultFile and AnswerLine. The rest share a fixture that writes into a temporary folder
 * and reads the file back after each step, comparing all of its lines.
 */
#include "course/ResultFile.h"
#include "platform/os/FileError.h"
#include "platform/os/PlainFile.h"
#include "platform/os/TextFile.h"
#include "tests/course/ResultLines.h"
#include "tests/support/TestDirectory.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(ResultFileTest, TheNameKeepsBlanksAndReplacesWhatAFileNameCannotHold) {
    // Each character that cannot stand in a name is replaced by one underscore, so the length
    // stays the same, and control characters such as the tab count too. Dots are kept: in the last
    // case only the slashes change, which leaves a single file name with no folder in it.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Иванов Иван"), QStringLiteral("Иванов Иван")},
        {QStringLiteral("Ван дер Берг Анна"), QStringLiteral("Ван дер Берг Анна")},
        {QStringLiteral("a\\b/c:d*e?f\"g<h>i|j"), QStringLiteral("a_b_c_d_e_f_g_h_i_j")},
        {QStringLiteral("tab\there\x01"), QStringLiteral("tab_here_")},
        {QStringLiteral("../../etc/passwd x"), QStringLiteral(".._.._etc_passwd x")},
    };
    // ResultFile::path() is given no folder, yet its result is expected under this one, so the
    // object must exist before the loop and outlive it.
    const TestDirectory folder;
    for (const auto& [taker, stem] : cases) {
        EXPECT_EQ(ResultFile::stem(taker), stem);
        EXPECT_EQ(ResultFile::path(taker), QDir::toNativeSeparators(folder.path()) +
                                               QStringLiteral("/usersfile/") + stem + QStringLiteral(".dat"));
    }
}

TEST(ResultFileTest, AnAnswerLineIsComposedAndParsedByOneRule) {
    // The line is cut at its first blank, and the letter is the one character after it, whatever
    // that is: "5  A" gives a blank as the letter and "5 AB" gives A. Without a blank the whole
    // line is the id. The case of the letter is kept.
    struct Case {
        QString line;
        QString id;
        QString letter;
    } cases[] = {
        {QStringLiteral("17 C"), QStringLiteral("17"), QStringLiteral("C")},
        {QStringLiteral("1 A"), QStringLiteral("1"), QStringLiteral("A")},
        {QString(), QString(), QString()},
        {QStringLiteral("5"), QStringLiteral("5"), QString()},
        {QStringLiteral("5 "), QStringLiteral("5"), QString()},
        {QStringLiteral("5 AB"), QStringLiteral("5"), QStringLiteral("A")},
        {QStringLiteral("5  A"), QStringLiteral("5"), QStringLiteral(" ")},
        {QStringLiteral(" A"), QString(), QStringLiteral("A")},
        {QStringLiteral("12 d"), QStringLiteral("12"), QStringLiteral("d")},
    };
    for (const Case& c : cases) {
        const AnswerLine::Parts parts = AnswerLine::parse(c.line);
        EXPECT_EQ(parts.id, c.id) << c.line.toStdString();
        EXPECT_EQ(parts.letter, c.letter) << c.line.toStdString();
    }
    // Parsing must undo composing for an id without blanks and a letter of one character.
    for (const auto& [id, letter] : {std::pair{QStringLiteral("17"), QStringLiteral("C")},
                                     {QStringLiteral("1"), QStringLiteral("E")},
                                     {QStringLiteral("40000"), QStringLiteral("a")}}) {
        const QString line = AnswerLine::compose(id, letter);
        EXPECT_EQ(line, id + QLatin1Char(' ') + letter);
        EXPECT_EQ(AnswerLine::parse(line).id, id);
        EXPECT_EQ(AnswerLine::parse(line).letter, letter);
    }
}

class ScoredWriteTest : public ::testing::Test {
protected:
    QString path() const { return ResultFile::path(attempt.stem()); }
    QStringList lines() const { return os::decodeLines(os::readPlainFile(path())); }
    // The grade here is 5, while attempt.lines() gives 4 for 40 points, so the expected file is
    // openLines() + summary() and not lines().
    QStringList summary() const {
        return {QStringLiteral("40"), QStringLiteral("100"), QStringLiteral("5"),
                QStringLiteral("20.12.2026")};
    }

    TestDirectory folder;
    ScoredAttempt attempt{QStringLiteral("Петров"), QStringLiteral("Олег"), 40, QStringLiteral("20.12.2026")};
};

TEST_F(ScoredWriteTest, TheSummaryFollowsThisAttemptsOwnLinesWhateverTheFileHoldsMeanwhile) {
    ResultFile::write(path(), attempt.openLines());
    ResultFile::writeScored(path(), attempt.openLines(), summary());
    EXPECT_EQ(lines(), attempt.openLines() + summary()) << "the file of this attempt gets its summary";

    // Another attempt under the same name rewrote the file, open or scored, in between.
    ScoredAttempt other = attempt;
    // Only the group differs, so the stem and therefore the path are the same, and any line left
    // over from the other attempt would show as ИВТ-99.
    other.group = QStringLiteral("ИВТ-99");
    // The file holds 43 lines in the first pass and 47 in the second; both times it must end as
    // this attempt's 43 lines plus the 4 of the summary.
    for (const QStringList& meanwhile : {other.openLines(), other.lines()}) {
        ResultFile::write(path(), meanwhile);
        ResultFile::writeScored(path(), attempt.openLines(), summary());
        EXPECT_EQ(lines(), attempt.openLines() + summary());
    }
}

TEST_F(ScoredWriteTest, UsersfileGoneIsMadeAgainAndALinkIsRefused) {
    ASSERT_TRUE(QDir(folder.file(QStringLiteral("usersfile"))).removeRecursively());
    ResultFile::writeScored(path(), attempt.openLines(), summary());
    EXPECT_EQ(lines(), attempt.openLines() + summary());

    const QString outside = folder.file(QStringLiteral("outside.txt"));
    folder.writeFile(QStringLiteral("outside.txt"), "kept");
    // The file written above has to go first, since QFile::link fails when the name is already
    // taken.
    ASSERT_TRUE(QFile::remove(path()));
    ASSERT_TRUE(QFile::link(outside, path()));
    EXPECT_THROW(ResultFile::writeScored(path(), attempt.openLines(), summary()), FileError);
    // The exception alone would not show that nothing was written through the link, so the target
    // is read as well.
    EXPECT_EQ(folder.readFile(QStringLiteral("outside.txt")), "kept");
}

} // namespace
