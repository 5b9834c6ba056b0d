/*
 * Tests the way from a folder of result files to an ordered list of attempts: reading and refusing
 * files, following and stopping the reading, filtering and sorting, and turning typed bounds into
 * a selection and a selection into words. The fixture writes its files anew before each of its
 * tests, and those tests read them back through Attempts::read. The AttemptOrderTest cases need no
 * files: they build attempts or selections in memory. Expected lists are written out by hand, so a
 * change to the fixture's attempts changes the expected names, counts and positions too.
 */
#include "course/Attempts.h"
#include "course/ResultFile.h"
#include "tests/course/ResultLines.h"
#include "tests/support/EntriesThatAreNoFiles.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Keeps the order of the attempts, so that comparing the names checks the order as well as the
// membership.
QStringList fileNames(const std::vector<Attempt>& attempts) {
    QStringList names;
    for (const Attempt& attempt : attempts) {
        names << attempt.fileName;
    }
    return names;
}

// Five scored attempts in two groups, listed in directory order (by name), with a file still open
// and a malformed one among them.
class AttemptSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const ScoredAttempt& attempt : attempts) {
            writeResult(folder, attempt);
        }
        // The name is chosen for its place in the directory, while the lines are those of the
        // first attempt; the tests tell the refused files apart by file name.
        writeResult(folder, QStringLiteral("Ёлкин Открытый.dat"), attempts[0].openLines());
        QStringList malformed = attempts[1].lines();
        // Only the points line is spoiled, the rest staying a complete result, so the refusal can
        // come from nothing else.
        malformed[ResultFile::pointsLine] = QStringLiteral("много");
        writeResult(folder, QStringLiteral("Жуков Испорченный.dat"), malformed);
        folder.writeFile(QStringLiteral("usersfile/не результат.txt"), "other files are not read");
    }
    AttemptSet read() { return Attempts::read(); }
    std::vector<Attempt> select(const AttemptSelection& selection) {
        return Attempts::select(read().attempts, selection);
    }

    TestDirectory folder;
    // Points and dates repeat on purpose, 30 and 10 twice each and two days twice each, so that
    // sorting by either has ties to settle. The tests index this list, which must therefore stay
    // in name order to match what is read.
    const std::vector<ScoredAttempt> attempts{
        {QStringLiteral("Антонов"), QStringLiteral("Антон"), 30, QStringLiteral("03.09.2010")},
        {QStringLiteral("Борисов"), QStringLiteral("Борис"), 10, QStringLiteral("01.09.2010"),
         QStringLiteral("ИВТ-22")},
        {QStringLiteral("Васильев"), QStringLiteral("Василий"), 30, QStringLiteral("01.09.2010")},
        {QStringLiteral("Григорьев"), QStringLiteral("Григорий"), 10, QStringLiteral("02.09.2010"),
         QStringLiteral("ИВТ-22")},
        {QStringLiteral("Дмитриев"), QStringLiteral("Дмитрий"), 20, QStringLiteral("03.09.2010")},
    };
};

TEST_F(AttemptSetTest, EveryScoredFileIsReadWholeAndTheOthersAreRefusedWithTheirReasons) {
    const AttemptSet set = read();
    EXPECT_EQ(fileNames(set.attempts),
              (QStringList{QStringLiteral("Антонов Антон.dat"), QStringLiteral("Борисов Борис.dat"),
                           QStringLiteral("Васильев Василий.dat"), QStringLiteral("Григорьев Григорий.dat"),
                           QStringLiteral("Дмитриев Дмитрий.dat")}));
    const Attempt& second = set.attempts[1];
    // The answers are the first ResultFile::answerLines lines of a result; what follows them is
    // left out of the comparison.
    EXPECT_EQ(second.answerLines, attempts[1].openLines().mid(0, ResultFile::answerLines));
    EXPECT_EQ(second.summary.group, QStringLiteral("ИВТ-22"));
    EXPECT_EQ(second.summary.surname, QStringLiteral("Борисов"));
    EXPECT_EQ(second.summary.points, 10);
    EXPECT_EQ(second.summary.date, QDate(2010, 9, 1));

    ASSERT_EQ(set.refused.size(), 2U);
    QStringList refusedFiles;
    for (const RefusedFile& refused : set.refused) {
        refusedFiles << refused.fileName;
        EXPECT_FALSE(refused.reason.isEmpty()) << refused.fileName.toStdString();
    }
    EXPECT_TRUE(refusedFiles.contains(QStringLiteral("Ёлкин Открытый.dat")));
    EXPECT_TRUE(refusedFiles.contains(QStringLiteral("Жуков Испорченный.dat")));
    // Each refusal has to give its own cause: two files refused with the same general reason would
    // pass the check for a reason that is not empty, but not this one.
    for (const RefusedFile& refused : set.refused) {
        if (refused.fileName.startsWith(QStringLiteral("Жуков"))) {
            EXPECT_TRUE(refused.reason.contains(QStringLiteral("44"))) << refused.reason.toStdString();
        } else {
            EXPECT_TRUE(refused.reason.contains(QStringLiteral("не закончено")))
                << refused.reason.toStdString();
        }
    }
}

// The export and the analysis name what they could not read as the results window does: entries that
// are no files and a file with a byte Windows-1251 has no character for, in directory order among the
// files refused at reading, the pipe never opened.
TEST_F(AttemptSetTest, EntriesThatAreNoFilesAndBytesWithoutACharacterAreRefusedInDirectoryOrder) {
    // This object has to outlive the reading, as it is asked at the end whether its pipe was
    // opened.
    const EntriesThatAreNoFiles entries(folder.file(QStringLiteral("usersfile")));
    QByteArray undefinedByte = os::encodeLines(attempts[4].lines());
    // The byte goes right after the first line break, so it begins the second line, the one the
    // expected reason names.
    undefinedByte.insert(undefinedByte.indexOf("\r\n") + 2, '\x98');
    folder.writeFile(QStringLiteral("usersfile/Дмитриев Второй.dat"), undefinedByte);
    const AttemptSet set = read();
    EXPECT_EQ(set.attempts.size(), attempts.size());
    QStringList refused;
    for (const RefusedFile& file : set.refused) {
        refused << QStringLiteral("«%1»: %2").arg(file.fileName, file.reason);
    }
    // The new file belongs second among these: after the first entry that is no file and before
    // the others. The two files of the fixture are left out here and checked on their own.
    QStringList expected = entries.named();
    expected.insert(1, QStringLiteral("«Дмитриев Второй.dat»: в строке 2 байт 0x98, которому в кодировке "
                                      "Windows-1251 нет знака"));
    // The positions used below exist only if the count is right, so a wrong one ends the test
    // here.
    ASSERT_EQ(refused.size(), expected.size() + 2);
    // The open and the malformed file of the fixture: Ёлкин comes before every other Cyrillic name, Жуков
    // after Дмитриев.
    EXPECT_TRUE(refused[1].startsWith(QStringLiteral("«Ёлкин Открытый.dat»")));
    EXPECT_TRUE(refused[3].startsWith(QStringLiteral("«Жуков Испорченный.dat»")));
    // The later position goes first: removing 1 before 3 would move Жуков to 2, and the next
    // removal would take another entry.
    refused.removeAt(3);
    refused.removeAt(1);
    EXPECT_EQ(refused, expected);
    EXPECT_FALSE(entries.pipeOpened());
}

TEST_F(AttemptSetTest, ReadingCanBeFollowedAndStopped) {
    std::vector<std::pair<qsizetype, qsizetype>> told;
    const AttemptSet set = Attempts::read({}, [&](qsizetype done, qsizetype total) {
        told.emplace_back(done, total);
        // The callback answers whether to go on: true after the first file, false after the
        // second, which ends the reading.
        return done < 2;
    });
    // The total of 7 is the five scored files, the open one and the malformed one; the .txt file
    // is not counted. Refused files count as done like the others, hence the sum of both lists
    // below.
    EXPECT_EQ((std::vector<std::pair<qsizetype, qsizetype>>{{1, 7}, {2, 7}}), told);
    EXPECT_EQ(set.attempts.size() + set.refused.size(), 2U) << "the set read so far";
    // A folder that does not exist gives an empty set.
    EXPECT_TRUE(Attempts::read(folder.file(QStringLiteral("nowhere"))).attempts.empty());
}

TEST_F(AttemptSetTest, TheSelectionFiltersByGroupAndDatesAndOrdersStably) {
    using Order = AttemptSelection::Order;
    const QDate first(2010, 9, 1);
    const QDate second(2010, 9, 2);
    const QDate third(2010, 9, 3);
    const QString ivt21 = QStringLiteral("ИВТ-21");
    const QString ivt22 = QStringLiteral("ИВТ-22");
    // Differs from an existing group in letter case alone, and must select nothing.
    const QString unknown = QStringLiteral("ивт-22");
    struct Case {
        const char* what;
        const QString* group; // every group when null
        // A default QDate leaves its end of the range open; a given day belongs to the range at
        // both ends.
        QDate from;
        QDate to;
        Order order;
        // By points the order is ascending: Борисов and Григорьев with 10, Дмитриев with 20, then
        // Антонов and Васильев with 30, each pair staying in name order.
        std::vector<std::string> surnames;
    } cases[] = {
        {"everything by name",
         nullptr,
         {},
         {},
         Order::ByName,
         {"Антонов", "Борисов", "Васильев", "Григорьев", "Дмитриев"}},
        {"by points, equal points in name order",
         nullptr,
         {},
         {},
         Order::ByPoints,
         {"Борисов", "Григорьев", "Дмитриев", "Антонов", "Васильев"}},
        {"by date, one day's attempts in name order",
         nullptr,
         {},
         {},
         Order::ByDate,
         {"Борисов", "Васильев", "Григорьев", "Антонов", "Дмитриев"}},
        {"one group", &ivt22, {}, {}, Order::ByName, {"Борисов", "Григорьев"}},
        {"a group is matched as typed", &unknown, {}, {}, Order::ByName, {}},
        {"from a day on, both ends kept",
         nullptr,
         second,
         {},
         Order::ByName,
         {"Антонов", "Григорьев", "Дмитриев"}},
        {"up to a day", nullptr, {}, first, Order::ByName, {"Борисов", "Васильев"}},
        {"one day", nullptr, third, third, Order::ByPoints, {"Дмитриев", "Антонов"}},
        {"a group and a range", &ivt21, first, second, Order::ByDate, {"Васильев"}},
        {"an empty range", nullptr, third, first, Order::ByName, {}},
    };
    const std::vector<Attempt> all = read().attempts;
    for (const Case& c : cases) {
        AttemptSelection selection;
        // Without a group the field stays unset. An empty string would not do instead, since it
        // counts as a group of its own.
        if (c.group) {
            selection.group = *c.group;
        }
        selection.from = c.from;
        selection.to = c.to;
        selection.order = c.order;
        std::vector<std::string> surnames;
        for (const Attempt& attempt : Attempts::select(all, selection)) {
            surnames.push_back(attempt.summary.surname.toStdString());
        }
        EXPECT_EQ(surnames, c.surnames) << c.what;
    }
    // Five attempts give two names: each group is listed once.
    EXPECT_EQ(Attempts::groups(all), (QStringList{QStringLiteral("ИВТ-21"), QStringLiteral("ИВТ-22")}));
}

// By code point Ё precedes А, so plain string comparison would put Ёлкина first; the collation
// expected here puts her after Елкин and before Жуков. Equal points fall back to this same order
// and not to that of the set: in the last case 2 precedes 1 because Андреев comes before Ёлкина.
TEST(AttemptOrderTest, ByNameIsSurnameFirstNameAndGroupInRussianCollationTiesInTheirOrder) {
    struct Taker {
        // A single digit giving the place in the set, so that an expected order can be written as
        // "2 4 1 3".
        const char* file;
        const char* surname;
        const char* firstName;
        const char* group;
        int points;
    };
    struct Case {
        const char* what;
        std::vector<Taker> takers; // in the set's order
        AttemptSelection::Order order;
        const char* files; // in the order chosen
    } cases[] = {
        {"Ё beside Е, not before А",
         {{"1", "Ёлкина", "Анна", "ИВТ-21", 0},
          {"2", "Андреев", "Пётр", "ИВТ-21", 0},
          {"3", "Жуков", "Иван", "ИВТ-21", 0},
          {"4", "Елкин", "Олег", "ИВТ-21", 0}},
         AttemptSelection::Order::ByName,
         "2 4 1 3"},
        {"the first name between equal surnames",
         {{"1", "Андреев", "Пётр", "ИВТ-21", 0}, {"2", "Андреев", "Иван", "ИВТ-21", 0}},
         AttemptSelection::Order::ByName,
         "2 1"},
        {"letter case ignored",
         {{"1", "андреева", "Мария", "ИВТ-21", 0}, {"2", "АНДРЕЕВА", "Анна", "ИВТ-21", 0}},
         AttemptSelection::Order::ByName,
         "2 1"},
        {"the group between equal names, then the set's order",
         {{"1", "Жуков", "Иван", "ПМ-11", 0},
          {"2", "Жуков", "Иван", "ИВТ-21", 0},
          {"3", "жуков", "иван", "ИВТ-21", 0}},
         AttemptSelection::Order::ByName,
         "2 3 1"},
        {"equal points in the order by name",
         {{"1", "Ёлкина", "Анна", "ИВТ-21", 10},
          {"2", "Андреев", "Пётр", "ИВТ-21", 10},
          {"3", "Борисов", "Борис", "ИВТ-21", 5}},
         AttemptSelection::Order::ByPoints,
         "3 2 1"},
    };
    for (const Case& c : cases) {
        std::vector<Attempt> set;
        for (const Taker& taker : c.takers) {
            // The date and the answer lines stay at their defaults, as the selection below has
            // neither group nor dates and the orders tested use only the fields set here.
            Attempt attempt;
            attempt.fileName = QString::fromUtf8(taker.file);
            attempt.summary.surname = QString::fromUtf8(taker.surname);
            attempt.summary.firstName = QString::fromUtf8(taker.firstName);
            attempt.summary.group = QString::fromUtf8(taker.group);
            attempt.summary.points = taker.points;
            set.push_back(attempt);
        }
        AttemptSelection selection;
        selection.order = c.order;
        EXPECT_EQ(fileNames(Attempts::select(set, selection)).join(u' '), QString::fromUtf8(c.files))
            << c.what;
    }
}

TEST(AttemptOrderTest, TheSelectionIsDescribedWithItsGroupAndDates) {
    AttemptSelection selection;
    // The sentence for an empty result contains the description of the selection, where a missing
    // group and missing dates both read "все".
    EXPECT_EQ(Attempts::noneSelected(selection),
              QStringLiteral("Ни одна попытка не подходит под отбор (Группа: все; даты: все)."));
    selection.group = QStringLiteral("ИВТ-21");
    selection.from = QDate(2024, 3, 1);
    // With the upper end open only the "с" part is written; "по" appears once that end is set.
    EXPECT_EQ(Attempts::describe(selection), QStringLiteral("Группа: ИВТ-21; даты: с 01.03.2024"));
    selection.to = QDate(2024, 3, 5);
    EXPECT_EQ(Attempts::describe(selection),
              QStringLiteral("Группа: ИВТ-21; даты: с 01.03.2024 по 05.03.2024"));
}

// The typed group is kept as given; each date is read whole in the short format, and the first that is
// none is named with its text, the lower bound before the upper.
TEST(AttemptOrderTest, ATypedSelectionKeepsItsGroupAndNamesTheFirstDateThatIsNone) {
    using Bound = SelectionReading::Bound;
    const struct Case {
        const char* what;
        // Unset means no group was typed, while a null QString inside the optional is a typed,
        // empty group; the two must not be merged on the way.
        std::optional<QString> group;
        const char* from;
        const char* to;
        // The two expected dates are compared only in cases where no date is wrong.
        QDate readFrom;
        QDate readTo;
        std::optional<Bound> wrong;
        const char* wrongText;
    } cases[] = {
        {"nothing typed", std::nullopt, "", "", {}, {}, std::nullopt, ""},
        {"a group, kept as given", QStringLiteral(" ИВТ-21"), "", "", {}, {}, std::nullopt, ""},
        {"an empty group is a group", QString(), "", "", {}, {}, std::nullopt, ""},
        {"both bounds", std::nullopt, "01.03.2024", "05.03.2024", QDate(2024, 3, 1), QDate(2024, 3, 5),
         std::nullopt, ""},
        {"only the upper bound", std::nullopt, "", "05.03.2024", {}, QDate(2024, 3, 5), std::nullopt, ""},
        {"no such day", std::nullopt, "30.02.2024", "", {}, {}, Bound::From, "30.02.2024"},
        {"the upper bound wrong",
         std::nullopt,
         "01.03.2024",
         "32.12.2026",
         QDate(2024, 3, 1),
         {},
         Bound::To,
         "32.12.2026"},
        {"both wrong: the lower is named", std::nullopt, "1 марта", "завтра", {}, {}, Bound::From, "1 марта"},
        {"white space is the caller's to drop",
         std::nullopt,
         " 01.03.2024",
         "",
         {},
         {},
         Bound::From,
         " 01.03.2024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SelectionReading reading =
            Attempts::readSelection({c.group, QString::fromUtf8(c.from), QString::fromUtf8(c.to)});
        // The group is expected even when a date is wrong, so a bad date must not discard it.
        EXPECT_EQ(reading.selection.group, c.group);
        // The order is not among the typed values and stays by name.
        EXPECT_EQ(reading.selection.order, AttemptSelection::Order::ByName);
        EXPECT_EQ(reading.wrongDate.has_value(), c.wrong.has_value());
        // A failed EXPECT does not end the test, so both optionals are tested before either is
        // dereferenced.
        if (reading.wrongDate && c.wrong) {
            EXPECT_EQ(reading.wrongDate->bound, *c.wrong);
            // The text comes back exactly as typed, with its leading space in the last case, so
            // that a message can quote it.
            EXPECT_EQ(reading.wrongDate->text, QString::fromUtf8(c.wrongText));
        } else {
            EXPECT_EQ(reading.selection.from, c.readFrom);
            EXPECT_EQ(reading.selection.to, c.readTo);
        }
    }
}

} // namespace
