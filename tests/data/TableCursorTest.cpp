#include "data/TableCursor.h"
#include "data/Errors.h"
#include "tests/support/OnEachStore.h"

#include <gtest/gtest.h>

namespace {

class TableCursorTest : public OnEachStore {
protected:
    void SetUp() override {
        OnEachStore::SetUp();
        if (IsSkipped()) {
            return;
        }
        folder.addLectures({QStringLiteral("Первая"), QStringLiteral("Вторая"), QStringLiteral("Третья")});
    }
    TableCursor lectures() { return TableCursor(folder.database(), QStringLiteral("lection")); }
    QString title(TableCursor& cursor) { return cursor.fieldText(QStringLiteral("lection")); }
};

struct MoveCase {
    const char* name;
    std::vector<void (TableCursor::*)()> moves;
    const char* expected;
};

TEST_P(TableCursorTest, MovesThroughStoredOrderAndStaysAtEitherEnd) {
    const MoveCase cases[] = {
        {"opened on the first record", {}, "Первая"},
        {"last", {&TableCursor::last}, "Третья"},
        {"next", {&TableCursor::next}, "Вторая"},
        {"next past the end stays", {&TableCursor::last, &TableCursor::next}, "Третья"},
        {"prior before the start stays", {&TableCursor::prior}, "Первая"},
        {"last then prior", {&TableCursor::last, &TableCursor::prior}, "Вторая"},
        {"first after last", {&TableCursor::last, &TableCursor::first}, "Первая"},
    };
    for (const MoveCase& c : cases) {
        TableCursor cursor(folder.database(), QStringLiteral("lection"));
        for (auto move : c.moves) {
            (cursor.*move)();
        }
        EXPECT_EQ(title(cursor), QString::fromUtf8(c.expected)) << c.name;
    }
}

TEST_P(TableCursorTest, LocateMatchesWholeValueWithLetterCaseAndKeepsPlaceOnMiss) {
    folder.addLecture(QString());
    folder.addLecture(QStringLiteral("вторая"));
    TableCursor cursor = lectures();
    struct Case {
        QString value;
        bool found;
        QString current;
    } cases[] = {
        {QStringLiteral("Третья"), true, QStringLiteral("Третья")},
        {QStringLiteral("вторая"), true, QStringLiteral("вторая")},
        {QStringLiteral("Втор"), false, QStringLiteral("вторая")},
        {QStringLiteral("Вторая"), true, QStringLiteral("Вторая")},
        {QStringLiteral("ВТОРАЯ"), false, QStringLiteral("Вторая")},
        {QString(), true, QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cursor.locate(QStringLiteral("lection"), c.value), c.found) << c.value.toStdString();
        EXPECT_EQ(title(cursor), c.current) << c.value.toStdString();
    }
}

TEST_P(TableCursorTest, LocateByBeginningTakesTheTextLiterally) {
    folder.addLecture(QStringLiteral("100% готово"));
    folder.addLecture(QStringLiteral("a_b"));
    TableCursor cursor = lectures();
    struct Case {
        QString text;
        bool found;
        QString current;
    } cases[] = {
        {QStringLiteral("Вт"), true, QStringLiteral("Вторая")},
        {QStringLiteral("вт"), false, QStringLiteral("Вторая")},
        {QStringLiteral("100%"), true, QStringLiteral("100% готово")},
        {QStringLiteral("10_"), false, QStringLiteral("100% готово")},
        {QStringLiteral("a_"), true, QStringLiteral("a_b")},
        {QStringLiteral("Первая и ещё"), false, QStringLiteral("a_b")},
        // An empty text matches only an empty field, and there is none.
        {QString(), false, QStringLiteral("a_b")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cursor.locateByBeginning(QStringLiteral("lection"), c.text), c.found)
            << c.text.toStdString();
        EXPECT_EQ(title(cursor), c.current) << c.text.toStdString();
    }
}

TEST_P(TableCursorTest, LocateOnAnIntegerFieldTakesTheTextAsANumber) {
    TableCursor cursor = lectures();
    EXPECT_TRUE(cursor.locate(QStringLiteral("id"), QStringLiteral("3")));
    EXPECT_EQ(title(cursor), QStringLiteral("Третья"));
    EXPECT_FALSE(cursor.locate(QStringLiteral("id"), QStringLiteral("7")));
    EXPECT_FALSE(cursor.locate(QStringLiteral("id"), QStringLiteral("два")));
    EXPECT_EQ(title(cursor), QStringLiteral("Третья"));
}

TEST_P(TableCursorTest, InsertAppendsAndPostGivesAnAutoNumberNeverReused) {
    TableCursor cursor = lectures();
    cursor.last();
    cursor.deleteRecord();
    cursor.insert();
    cursor.setFieldText(QStringLiteral("lection"), QStringLiteral("Новая"));
    EXPECT_EQ(cursor.fieldInteger(QStringLiteral("id")), 0) << "no number before Post";
    cursor.post();
    EXPECT_EQ(cursor.fieldInteger(QStringLiteral("id")), 4) << "id 3 was deleted and must not come back";
    EXPECT_EQ(title(cursor), QStringLiteral("Новая"));
    cursor.prior();
    EXPECT_EQ(title(cursor), QStringLiteral("Вторая"));
    cursor.last();
    EXPECT_EQ(title(cursor), QStringLiteral("Новая"));
}

TEST_P(TableCursorTest, EditChangesTheCurrentRecordAndNavigationPostsIt) {
    TableCursor cursor = lectures();
    cursor.next();
    cursor.edit();
    cursor.setFieldText(QStringLiteral("lection"), QStringLiteral("Вторая, исправленная"));
    cursor.next(); // posts on the way
    TableCursor reopened = lectures();
    reopened.locate(QStringLiteral("id"), QStringLiteral("2"));
    EXPECT_EQ(title(reopened), QStringLiteral("Вторая, исправленная"));
}

TEST_P(TableCursorTest, EditOnAnEmptyCursorStartsANewRecord) {
    TableCursor skins(folder.database(), QStringLiteral("skins"));
    ASSERT_TRUE(skins.isEmpty());
    skins.edit();
    skins.setFieldText(QStringLiteral("skinname"), QStringLiteral("Sea"));
    skins.post();
    EXPECT_FALSE(skins.isEmpty());
    EXPECT_EQ(skins.fieldInteger(QStringLiteral("id")), 1);
    EXPECT_EQ(skins.fieldText(QStringLiteral("skinname")), QStringLiteral("Sea"));
}

TEST_P(TableCursorTest, DeleteMovesToTheFollowingRecordOrThePrecedingAtTheEnd) {
    TableCursor cursor = lectures();
    cursor.next();
    cursor.deleteRecord();
    EXPECT_EQ(title(cursor), QStringLiteral("Третья"));
    cursor.deleteRecord();
    EXPECT_EQ(title(cursor), QStringLiteral("Первая"));
    cursor.deleteRecord();
    EXPECT_TRUE(cursor.isEmpty());
    EXPECT_EQ(title(cursor), QString());
    EXPECT_EQ(cursor.fieldInteger(QStringLiteral("id")), 0);
    EXPECT_THROW(cursor.deleteRecord(), DatabaseError);
    EXPECT_TRUE(lectures().isEmpty());
}

TEST_P(TableCursorTest, FieldsReadAndWriteByTheirKind) {
    TableCursor results(folder.database(), QStringLiteral("vremen"));
    results.insert();
    results.setFieldInteger(QStringLiteral("id"), 7);
    results.setFieldText(QStringLiteral("data"), QStringLiteral("03.04.2010"));
    results.setFieldText(QStringLiteral("ball"), QStringLiteral("31"));
    results.setFieldInteger(QStringLiteral("fam"), 12);
    results.post();
    EXPECT_EQ(results.fieldText(QStringLiteral("id")), QStringLiteral("7"));
    EXPECT_EQ(results.fieldText(QStringLiteral("data")), QStringLiteral("03.04.2010"));
    EXPECT_EQ(results.fieldInteger(QStringLiteral("ball")), 31);
    EXPECT_EQ(results.fieldText(QStringLiteral("fam")), QStringLiteral("12"));
    EXPECT_EQ(results.fieldText(QStringLiteral("nam")), QString())
        << "an empty field reads as the empty text";
    EXPECT_EQ(results.fieldInteger(QStringLiteral("procent")), 0) << "an empty integer reads as 0";
    EXPECT_TRUE(results.locate(QStringLiteral("data"), QStringLiteral("03.04.2010")));

    results.edit();
    EXPECT_THROW(results.setFieldText(QStringLiteral("ball"), QStringLiteral("много")), ConversionError);
    EXPECT_THROW(results.setFieldText(QStringLiteral("data"), QStringLiteral("2010-04-03")), ConversionError);
    EXPECT_THROW(results.setFieldInteger(QStringLiteral("data"), 5), ConversionError);
    results.cancel();

    TableCursor lection = lectures();
    lection.edit();
    EXPECT_THROW(lection.setFieldInteger(QStringLiteral("id"), 9), DatabaseError)
        << "the auto-number is read-only";
    lection.cancel();
    EXPECT_THROW(lection.fieldInteger(QStringLiteral("lection")), ConversionError);
}

TEST_P(TableCursorTest, MisuseAndOverlongTextFailLoudlyAndWriteNothing) {
    TableCursor cursor = lectures();
    EXPECT_THROW(cursor.post(), DatabaseError);
    EXPECT_THROW(cursor.setFieldText(QStringLiteral("lection"), QStringLiteral("x")), DatabaseError);
    EXPECT_THROW(cursor.fieldText(QStringLiteral("nosuchfield")), DatabaseError);

    cursor.insert();
    cursor.setFieldText(QStringLiteral("lection"), QString(256, QChar(u'ж')));
    EXPECT_THROW(cursor.post(), DatabaseError);
    cursor.cancel();
    cursor.insert();
    cursor.setFieldText(QStringLiteral("lection"), QString(255, QChar(u'ж')));
    EXPECT_NO_THROW(cursor.post());
    TableCursor reopened = lectures();
    reopened.last();
    EXPECT_EQ(reopened.fieldInteger(QStringLiteral("id")), 4) << "exactly one row was added";
}

TEST_P(TableCursorTest, IdentifiersThatAreKeywordsAndQuotesInValuesAreSafe) {
    folder.addUser(QStringLiteral("o'neil\"; DROP TABLE users; --"), QStringLiteral("x"),
                   QStringLiteral("Модератор"));
    TableCursor users(folder.database(), QStringLiteral("users"));
    EXPECT_TRUE(users.locate(QStringLiteral("user"), QStringLiteral("o'neil\"; DROP TABLE users; --")));
    EXPECT_EQ(users.fieldText(QStringLiteral("uroven")), QStringLiteral("Модератор"));
    TableCursor results(folder.database(), QStringLiteral("vremen"));
    results.insert();
    results.setFieldText(QStringLiteral("group"), QStringLiteral("ИВТ-11"));
    results.post();
    EXPECT_EQ(results.fieldText(QStringLiteral("group")), QStringLiteral("ИВТ-11"));
}

} // namespace

namespace {

using FillAndPostTest = OnEachStore;

TEST_P(FillAndPostTest, AFailureLeavesNothingStartedForALaterMoveToWrite) {
    folder.addLectures({QStringLiteral("Первая"), QStringLiteral("Вторая")});
    TableCursor cursor(folder.database(), QStringLiteral("lection"));
    cursor.edit();
    EXPECT_THROW(cursor.fillAndPost(
                     [&] { cursor.setFieldText(QStringLiteral("lection"), QString(300, QChar(u'я'))); }),
                 DatabaseError);
    EXPECT_FALSE(cursor.isEditing());
    cursor.insert();
    EXPECT_THROW(cursor.fillAndPost([] { throw ConversionError(QStringLiteral("не число")); }),
                 ConversionError);
    EXPECT_FALSE(cursor.isInserting());
    cursor.next();
    TableCursor reopened(folder.database(), QStringLiteral("lection"));
    EXPECT_EQ(reopened.recordCount(), 2);
    EXPECT_EQ(reopened.fieldText(QStringLiteral("lection")), QStringLiteral("Первая"));
}

LARVENTA_ON_EACH_STORE(TableCursorTest);
LARVENTA_ON_EACH_STORE(FillAndPostTest);

} // namespace
