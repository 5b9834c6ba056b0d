#pragma once

#include "course/BankSnapshot.h"
#include "course/exchange/PlainText.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

// Moving questions between the bank and the files other programs keep them in: Moodle's XML, GIFT and
// Aiken. A bank question carries less than any of them (one text, five answers, one right letter), so
// every reader says plainly what it could not carry, question by question.
namespace exchange {

enum class Format { Moodle, Gift, Aiken };

// "moodle", "gift", "aiken" as the setup tool takes them.
std::optional<Format> formatNamed(const QString& name);
QString formatTitle(Format format);
// The format a file name's suffix names: .xml Moodle XML, .gift GIFT, .txt Aiken.
std::optional<Format> formatOfFileName(const QString& fileName);
// The file dialog's name filters, one per format, in the order of Format, and all three at once.
QString exportFilters();
QString importFilters();

// One row of table test, without its id.
struct BankQuestion {
    QString text;
    std::array<QString, 5> answers;
    QChar right; // 'A' to 'E'

    bool operator==(const BankQuestion&) const = default;
};

// One question of a file as read: a bank question, or why it cannot become one.
struct ReadQuestion {
    QString where; // "строка 12" or "строка 12 («Имя вопроса»)"
    std::optional<BankQuestion> question;
    QString skipReason;
    QStringList notes; // what an imported question left behind (pictures, sound)
};
using ReadQuestions = std::vector<ReadQuestion>;

// One line of a report: which question or row, and what happened to it.
struct ReportLine {
    QString where;
    QString text;

    QString shown() const { return where + QStringLiteral(": ") + text; }
};

// A file written for another program: its bytes, how many rows it holds, the rows it could not, and
// the rows it holds otherwise than the bank (options under other letters).
struct ExportResult {
    QByteArray bytes;
    int written = 0;
    std::vector<ReportLine> leftOut;
    std::vector<ReportLine> notes;
};

// Where a question of a file starts, as the report names it.
QString placeOf(qint64 line, const QString& name = {});

// What the texts of a question lost on their way into the bank, gathered text by text.
struct LeftBehind {
    bool pictures = false;
    bool media = false;

    void note(const PlainText& text) {
        pictures = pictures || text.hadPicture;
        media = media || text.hadMedia;
    }
};

// A question of a file with its options in file order and the positions of its right ones, checked
// against what the bank can hold: 2 to 5 options, exactly one right, a text and options that are not
// empty and fit their fields. A question taken carries a note for what its texts left behind.
ReadQuestion bankQuestionFrom(const QString& where, const QString& text, const QStringList& options,
                              const std::vector<int>& rightPositions, const LeftBehind& leftBehind = {});
// The reason a reader gives for an option that held only a picture or sound.
inline const QString onlyPictureOption = QStringLiteral("вариант ответа — только картинка или звук");
ReadQuestion skippedQuestion(const QString& where, const QString& reason);

// What a bank row gives a writer: its text, its non-empty answers in letter order and the position of
// the right one among them; or why the row cannot be written.
struct ExportQuestion {
    QString text;
    QStringList options;
    int right = 0;
    // The options an empty one before them moves to an earlier letter: "C → B", in letter order.
    QStringList moved;
};
std::optional<ExportQuestion> exportable(const BankRow& row, QString& reason);
// Hands write every row that is exportable, in order, and counts it written; write gives the reason
// when its format cannot carry the question. A row left out goes to result.leftOut with its reason; a
// row written with its options moved to other letters goes to result.notes.
void writeEach(const std::vector<BankRow>& rows, ExportResult& result,
               const std::function<QString(const ExportQuestion&)>& write);
QString rowPlace(const BankRow& row);
// The start of the text, for a question's name.
QString nameFrom(const QString& text);

// The two options a true/false question becomes.
inline const QString trueOption = QStringLiteral("Верно");
inline const QString falseOption = QStringLiteral("Неверно");
// What a missing-word question shows where its answer stood.
inline const QString missingWordGap = QStringLiteral("_____");

} // namespace exchange
