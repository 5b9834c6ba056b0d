// The item statistics of a generated session of 1,000 attempts against SciPy's point-biserial
// correlation and numpy, computed by a script of its own from the same answers.
#include "AttemptBuilder.h"
#include "course/ItemAnalysis.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <map>

namespace {

// The bank and the attempts built against it travel together, because the analysis and the
// script's data file must both be made from the same pair for their figures to be comparable.
struct Session {
    BankSnapshot bank;
    std::vector<Attempt> attempts;
};

// 60 questions, drawn with repeats; an able taker answers more often right, harder questions less
// often; some lines are empty, a few name a question with no letter, some a question not in the bank.
Session generatedSession() {
    // The fixed seed gives the same session on each run. The order of the draws belongs to the
    // data too: one draw added, dropped or moved changes everything after it, and with it the
    // figures that the thresholds at the end of the test are held against.
    QRandomGenerator random(20261220);
    Session session;
    std::vector<double> difficulty;
    for (int id = 1; id <= 60; ++id) {
        // bounded(5) gives 0 to 4, so the key is one of the letters A to E.
        const QString key(QChar(u'A' + random.bounded(5)));
        session.bank.add(bankQuestion(id, key));
        // Difficulties run from -1 up to 1. They are pushed in id order, so question id has its
        // difficulty at index id - 1.
        difficulty.push_back(random.generateDouble() * 2 - 1);
    }
    for (int a = 0; a < 1000; ++a) {
        const double ability = random.generateDouble() * 3 - 1.5;
        QStringList lines;
        for (int k = 0; k < 40; ++k) {
            // One roll settles the kind of line: 0 to 4 leaves it empty, 5 and 6 name a question
            // outside the bank, 7 gives a number with no letter, and the other 92 of 100 are
            // ordinary answers.
            const int roll = random.bounded(100);
            if (roll < 5) {
                lines << QString();
                continue;
            }
            const int id = roll < 7 ? 61 + random.bounded(3) : 1 + random.bounded(60);
            if (roll == 7) {
                lines << QString::number(id);
                continue;
            }
            // Null for the ids 61 to 63, which were never added; such a line then takes A as its
            // key.
            const BankRow* question = session.bank.find(qint64(id));
            const QString key = question ? question->key : QStringLiteral("A");
            // A logistic curve: ability 1 against difficulty 0 gives 1 / (1 + exp(-1.7)), about
            // 0.85. Ids above 60 have no entry in the difficulty list, so they count as 0 and the
            // index stays in range.
            const double chance =
                1 / (1 + std::exp(-(ability - (id <= 60 ? difficulty[size_t(id - 1)] : 0)) * 1.7));
            QString letter = key;
            // The letter drawn here may be the key again, one time in five. A chance of 0.5
            // therefore gives a right answer in 0.5 + 0.5 / 5 = 0.6 of the cases.
            if (random.generateDouble() > chance) {
                letter = QString(QChar(u'A' + random.bounded(5)));
            }
            lines << QStringLiteral("%1 %2").arg(id).arg(letter);
        }
        session.attempts.push_back(attemptOf(lines, session.bank));
    }
    return session;
}

// What the script prints for one question, with the fields in the order of its output, since they
// are filled by position. A double is NaN where the script has no figure to give.
struct Figures {
    int draws;
    int right;
    double facility;
    double discrimination;
    double upperLower;
    double efficiency;
    // Per letter A to E: share, mean rest score, correlation.
    std::array<std::array<double, 3>, 5> options;
};

// Filled by position from the script's line that starts with "whole", so the order of the fields
// must follow that line.
struct Whole {
    double alpha;
    double measurementError;
    double skewness;
    double kurtosis;
};

struct Apart {
    std::map<qint64, Figures> questions;
    Whole whole;
};

// Writes the session as plain text, runs the script on it and parses what it prints. The checks
// are EXPECT and not ASSERT because a fatal assertion can only stand in a function that returns
// void.
Apart computedApart(const Session& session, const QString& dataFile) {
    QFile file(dataFile);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
    QTextStream out(&file);
    for (qint64 id = 1; id <= 60; ++id) {
        // The pointer needs no check here: generatedSession added each id from 1 to 60.
        out << "key " << id << ' ' << session.bank.find(id)->key << '\n';
    }
    for (const Attempt& attempt : session.attempts) {
        out << "attempt " << attempt.summary.points << '\n';
        for (const QString& line : attempt.answerLines) {
            // An empty answer is written as a dash, so that it still takes a visible row of its
            // own under the attempt.
            out << (line.isEmpty() ? QStringLiteral("-") : line) << '\n';
        }
    }
    // The stream keeps text in its own buffer, and another process reads the file next, so
    // everything has to be on its way to the file before it is closed.
    out.flush();
    file.close();

    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(ITEM_STATISTICS_SCRIPT), dataFile});
    // Waits up to two minutes. The result is also false when the interpreter could not be started
    // at all.
    EXPECT_TRUE(python.waitForFinished(120000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    Apart figures;
    const auto number = [](const QString& text) {
        return text == QStringLiteral("nan") ? std::nan("") : text.toDouble();
    };
    for (const QString& line :
         QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(u' ');
        if (parts[0] == QStringLiteral("whole")) {
            figures.whole = {number(parts[1]), number(parts[2]), number(parts[3]), number(parts[4])};
            continue;
        }
        Figures& question = figures.questions[parts[0].toLongLong()];
        // The last pair of braces zeroes the options, which the loop below then fills.
        question = {parts[1].toInt(),
                    parts[2].toInt(),
                    number(parts[3]),
                    number(parts[4]),
                    number(parts[5]),
                    number(parts[6]),
                    {}};
        for (int option = 0; option < 5; ++option) {
            for (int figure = 0; figure < 3; ++figure) {
                // The five letters follow the first seven parts, three figures each: the mean rest
                // score of C is at 7 + 3 * 2 + 1 = 14, and the last part read is 21, so a line
                // needs 22 parts.
                question.options[size_t(option)][size_t(figure)] = number(parts[7 + 3 * option + figure]);
            }
        }
    }
    return figures;
}

// NaN on the script's side must meet an empty optional on ours. It needs a branch of its own
// because NaN is near nothing, not even itself. The ASSERT leaves only this helper, so the caller
// goes on to its next figure.
void expectSame(std::optional<double> ours, double theirs, const char* what) {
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
    const Apart apart = computedApart(session, directory.filePath(QStringLiteral("attempts.txt")));
    const std::map<qint64, Figures>& theirs = apart.questions;
    const ItemAnalysis::Analysis ours = ItemAnalysis::analyse(session.attempts, session.bank);
    ASSERT_EQ(ours.questions.size(), theirs.size());
    // The ids 61 to 63 must not show up as questions. Their lines, about 2 in 100 of the 40,000,
    // are counted in unknownQuestionLines instead.
    ASSERT_EQ(ours.questions.size(), 60u);
    EXPECT_GT(ours.unknownQuestionLines, 0);
    int discriminating = 0;
    for (const ItemAnalysis::Question& question : ours.questions) {
        SCOPED_TRACE(question.id);
        // at() throws for an id the script did not print, which fails the test instead of
        // comparing with zeros.
        const Figures& figures = theirs.at(question.id);
        EXPECT_EQ(question.all.draws, figures.draws);
        EXPECT_EQ(question.all.right, figures.right);
        expectSame(question.facility, figures.facility, "facility");
        expectSame(question.discrimination, figures.discrimination, "discrimination");
        expectSame(question.upperLower, figures.upperLower, "upper-lower");
        expectSame(question.efficiency, figures.efficiency, "efficiency");
        for (size_t option = 0; option < 5; ++option) {
            SCOPED_TRACE(option);
            const ItemAnalysis::Option& chosen = question.options[option];
            expectSame(chosen.share, figures.options[option][0], "share");
            expectSame(chosen.meanRest, figures.options[option][1], "mean rest score");
            expectSame(chosen.correlation, figures.options[option][2], "correlation");
        }
        const int key = int(question.key[0].unicode() - u'A');
        // Compared with no tolerance: the correlation of the key's own option has to be the very
        // same value as the discrimination, or both have to be empty.
        EXPECT_EQ(question.options[size_t(key)].correlation, question.discrimination);
        // A question with no discrimination counts as 0, since the optional is tested before it is
        // read.
        discriminating += question.discrimination && *question.discrimination > 0.2 ? 1 : 0;
    }
    // The generated taker's ability shows: most questions tell the able from the others.
    EXPECT_GT(discriminating, 40);

    const ItemAnalysis::Summary& summary = ours.summary;
    expectSame(summary.alpha, apart.whole.alpha, "alpha");
    expectSame(summary.measurementError, apart.whole.measurementError, "error of measurement");
    expectSame(summary.skewness, apart.whole.skewness, "skewness");
    expectSame(summary.kurtosis, apart.whole.kurtosis, "kurtosis");
    EXPECT_GT(*summary.alpha, 0.5);
}

} // namespace
