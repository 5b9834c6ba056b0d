// The item statistics of a generated session of 1,000 attempts against SciPy's point-biserial
// correlation and numpy, computed by a script of its own from the same answers.
#include "AttemptBuilder.h"
#include "course/ItemAnalysis.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <cmath>
#include <gtest/gtest.h>
#include <map>

namespace {

// The bank and the attempts scored against it. Both computations start from the same session, so a
// difference between them lies in the computing and not in the data.
struct Session {
    BankSnapshot bank;
    std::vector<Attempt> attempts;
};

// 60 questions, drawn with repeats; an able taker answers more often right, harder questions less
// often; some lines are empty, a few name a question with no letter, some a question not in the bank.
Session generatedSession() {
    // The fixed seed makes each run produce the same session. One more or one fewer random draw
    // anywhere below changes everything generated after it.
    QRandomGenerator random(20261220);
    Session session;
    std::vector<double> difficulty;
    for (int id = 1; id <= 60; ++id) {
        const QString key(QChar(u'A' + random.bounded(5)));
        session.bank.add(bankQuestion(id, key));
        // Difficulty lies between -1 and 1 and is stored in id order, so question id has index id
        // - 1.
        difficulty.push_back(random.generateDouble() * 2 - 1);
    }
    for (int a = 0; a < 1000; ++a) {
        // Ability lies between -1.5 and 1.5, a wider range than difficulty, so some takers are
        // above or below all questions.
        const double ability = random.generateDouble() * 3 - 1.5;
        QStringList lines;
        for (int k = 0; k < 40; ++k) {
            // One roll of 0 to 99 decides the kind of line: 0 to 4 an empty one, 5 and 6 a
            // question outside the bank, 7 a question without a letter, and the rest an answered
            // one.
            const int roll = random.bounded(100);
            if (roll < 5) {
                lines << QString();
                continue;
            }
            // Ids 61 to 63 are not in the bank, which ends at 60. They must be counted as unknown
            // and yield no figures.
            const int id = roll < 7 ? 61 + random.bounded(3) : 1 + random.bounded(60);
            if (roll == 7) {
                lines << QString::number(id);
                continue;
            }
            const BankRow* question = session.bank.find(qint64(id));
            const QString key = question ? question->key : QStringLiteral("A");
            // A logistic curve: equal ability and difficulty give 0.5, and an ability 1 above the
            // difficulty gives about 0.85. Questions outside the bank have no difficulty and count
            // as 0.
            const double chance =
                1 / (1 + std::exp(-(ability - (id <= 60 ? difficulty[size_t(id - 1)] : 0)) * 1.7));
            QString letter = key;
            // A failed try picks among all five letters and so still hits the key one time in
            // five. A chance of 0.5 thus becomes 0.6 right answers.
            if (random.generateDouble() > chance) {
                letter = QString(QChar(u'A' + random.bounded(5)));
            }
            lines << QStringLiteral("%1 %2").arg(id).arg(letter);
        }
        session.attempts.push_back(attemptOf(lines, session.bank));
    }
    return session;
}

// The script's figures for one question. Plain numbers suffice here because a missing figure
// arrives as NaN.
struct Figures {
    int draws;
    int right;
    double facility;
    double discrimination;
    double upperLower;
};

// Hands the session to the script as text: the 60 keys, then for each attempt a line with its
// points followed by its answer lines. Failures are recorded with EXPECT because ASSERT cannot be
// used in a function that returns a value.
std::map<qint64, Figures> computedApart(const Session& session, const QString& dataFile) {
    QFile file(dataFile);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
    QTextStream out(&file);
    for (qint64 id = 1; id <= 60; ++id) {
        out << "key " << id << ' ' << session.bank.find(id)->key << '\n';
    }
    for (const Attempt& attempt : session.attempts) {
        out << "attempt " << attempt.summary.points << '\n';
        for (const QString& line : attempt.answerLines) {
            // The dash keeps an unanswered line visible, so each attempt has the same number of
            // lines.
            out << (line.isEmpty() ? QStringLiteral("-") : line) << '\n';
        }
    }
    // The stream buffers its text, and all of it has to be in the file before the script opens it.
    out.flush();
    file.close();

    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(ITEM_STATISTICS_SCRIPT), dataFile});
    // Waits up to two minutes, so a script that hangs fails the test instead of blocking it.
    EXPECT_TRUE(python.waitForFinished(120000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    std::map<qint64, Figures> figures;
    for (const QString& line :
         QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(u' ');
        // Each output line is an id, draws, right answers, facility, discrimination and
        // upper-lower, parted by single blanks. The word nan is read as NaN.
        figures[parts[0].toLongLong()] = {parts[1].toInt(), parts[2].toInt(), parts[3].toDouble(),
                                          parts[4].toDouble(), parts[5].toDouble()};
    }
    return figures;
}

void expectSame(std::optional<double> ours, double theirs, const char* what) {
    // NaN from the script corresponds to an empty optional here. Comparing it as a number would
    // fail, as NaN is near nothing.
    if (std::isnan(theirs)) {
        EXPECT_FALSE(ours) << what;
    } else {
        ASSERT_TRUE(ours) << what;
        EXPECT_NEAR(*ours, theirs, 1e-9) << what;
    }
}

TEST(ItemStatisticsScipyTest, AThousandAttemptsGiveTheFiguresScipyGives) {
    const Session session = generatedSession();
    QTemporaryDir directory;
    const std::map<qint64, Figures> theirs =
        computedApart(session, directory.filePath(QStringLiteral("attempts.txt")));
    const ItemAnalysis::Analysis ours = ItemAnalysis::analyse(session.attempts, session.bank);
    // Equal sizes are required before the loop, which looks up each question id in the script's
    // results.
    ASSERT_EQ(ours.questions.size(), theirs.size());
    ASSERT_EQ(ours.questions.size(), 60u);
    // About 2 % of the 40,000 lines name a question outside the bank, so a count of zero would
    // mean they went unnoticed.
    EXPECT_GT(ours.unknownQuestionLines, 0);
    int discriminating = 0;
    for (const ItemAnalysis::Question& question : ours.questions) {
        SCOPED_TRACE(question.id);
        const Figures& apart = theirs.at(question.id);
        EXPECT_EQ(question.all.draws, apart.draws);
        EXPECT_EQ(question.all.right, apart.right);
        expectSame(question.facility, apart.facility, "facility");
        expectSame(question.discrimination, apart.discrimination, "discrimination");
        expectSame(question.upperLower, apart.upperLower, "upper-lower");
        // Counts the questions with a correlation above 0.2. Without this check, two computations
        // could agree on data in which ability has no effect.
        discriminating += question.discrimination && *question.discrimination > 0.2 ? 1 : 0;
    }
    // The generated taker's ability shows: most questions tell the able from the others.
    EXPECT_GT(discriminating, 40);
}

} // namespace
