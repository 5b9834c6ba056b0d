/*
 * Decides which questions read from a file are new to the bank, and adds them to it. planImport
 * only compares texts and writes nothing, so its plan can be shown before the bank is touched. The
 * texts it compares with come from bankTexts, and the plan's toAdd is in the form addToBank takes.
 */
#include "course/exchange/QuestionImport.h"

#include "data/Database.h"
#include "data/TableCursor.h"

namespace exchange {

QStringList ImportPlan::lines() const {
    QStringList all;
    for (const ReportLine& line : skipped) {
        all << QStringLiteral("Пропущен: ") + line.shown();
    }
    for (const ReportLine& line : notes) {
        all << QStringLiteral("Замечание: ") + line.shown();
    }
    return all;
}

QString ImportPlan::summary(bool written) const {
    return QStringLiteral("%1: %2. Пропущено: %3.")
        .arg(written ? QStringLiteral("Добавлено") : QStringLiteral("Будет добавлено"))
        .arg(toAdd.size())
        .arg(skipped.size());
}

ImportPlan planImport(const ReadQuestions& questions, const QSet<QString>& bankTexts) {
    ImportPlan plan;
    // The texts taken so far, as views of the questions read, with the place of each.
    QHash<QStringView, const QString*> inFile;
    inFile.reserve(qsizetype(questions.size()));
    plan.toAdd.reserve(questions.size());
    for (const ReadQuestion& read : questions) {
        if (!read.question) {
            plan.skipped.push_back({read.where, read.skipReason});
            continue;
        }
        const QString& text = read.question->text;
        // Texts are compared exactly: a difference in case or in one space makes another question.
        if (!bankTexts.isEmpty() && bankTexts.contains(text)) {
            plan.skipped.push_back({read.where, QStringLiteral("такой вопрос уже есть в банке")});
            continue;
        }
        if (const auto earlier = inFile.constFind(QStringView(text)); earlier != inFile.constEnd()) {
            // Only the first of equal questions is entered in inFile, so a second and a third
            // repeat both name the place of the first.
            plan.skipped.push_back({read.where, QStringLiteral("повтор вопроса (%1)").arg(**earlier)});
            continue;
        }
        // Key and value point into questions, which stays unchanged during the call. The loop
        // variable must remain a reference: views of a copy would dangle after its pass.
        inFile.emplace(QStringView(text), &read.where);
        plan.toAdd.push_back(*read.question);
        // Only the notes of questions to be added are kept; those of a skipped one go with it.
        for (const QString& note : read.notes) {
            plan.notes.push_back({read.where, note});
        }
    }
    return plan;
}

QSet<QString> bankTexts(Database& database) {
    QSet<QString> texts;
    Statement select = database.prepare(QStringLiteral("SELECT vopros FROM test"));
    while (select.step()) {
        texts.insert(select.text(0));
    }
    return texts;
}

std::vector<qint64> addToBank(TableCursor& bank, const std::vector<BankQuestion>& questions) {
    std::vector<QStringList> records;
    records.reserve(questions.size());
    for (const BankQuestion& question : questions) {
        // Values must follow the order of the fields named below. With five answers a record has 1
        // + 5 + 1 = 7 values, one for each field.
        QStringList record{question.text};
        for (const QString& answer : question.answers) {
            record << answer;
        }
        records.push_back(record << QString(question.right));
    }
    return bank.addRecords({QStringLiteral("vopros"), QStringLiteral("A"), QStringLiteral("B"),
                            QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E"),
                            QStringLiteral("otvet")},
                           records);
}

} // namespace exchange
