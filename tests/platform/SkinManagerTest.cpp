/*
 * Checks which bytes count as a skin sheet, which paths are read as a plain file, and how
 * switching skins changes the pixels of real widgets. The sheet tests put the same tables to
 * skinStyleSheet and to Qt's own parser, so the two have to agree. The file test turns FileError
 * into an empty optional and compares that with the expected content. The skin tests share a
 * fixture with a temporary skin folder and a shown button, and read a pixel back after each
 * switch. The application's style sheet is global state, so code here that sets it also clears it
 * afterwards.
 */
#include "platform/skins/SkinManager.h"
#include "platform/os/FileError.h"
#include "platform/os/PlainFile.h"
#include "platform/skins/SkinSheet.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// With no border the background reaches the edge of the button, so a pixel near the corner has
// exactly the colour 10, 20, 30 that the drawing tests compare with.
constexpr char seaSheet[] =
    "QPushButton { background-color: rgb(10, 20, 30); color: rgb(250, 240, 230); border: none; }";

// Style sheets Qt cannot read whole: it draws the rules before the fault and drops the rest.
const QByteArray brokenSheets[] = {
    "QPushButton { color: red;",
    "QPushButton { color: red; } }",
    "QPushButton color: red; }",
    "{ color: red; }",
    "color: red;",
    "QPushButton:: { color: red; }",
    "QPushButton { color: red; } @media screen { QLabel { color: blue; }",
    "QLabel { color: red; } /* an unterminated comment",
    "QLabel { color: red; } )",
    "QLabel, { color: red; }",
    "QPushButton { color: \"red; }",
};

// Readable means that the parser gets through the whole text, not that every declaration makes
// sense: the unknown property "colour" and the empty value after "color:" both pass, and so does
// an empty sheet.
const char* const readableSheets[] = {
    "",
    "/* nothing but a comment */",
    seaSheet,
    "\xEF\xBB\xBFQLabel { color: #102030; }",
    "QLabel { colour: nonsense; } QPushButton { color: ; }",
    "QComboBox QAbstractItemView { color: blue; } QLineEdit:read-only { background: white; }",
    "QPushButton { color: red; } QLabel > { color: blue; }",
};

// An ASSERT leaves only this helper, so after a failure the calling test is marked as failed but
// runs on. The file is closed when the function returns, and the caller can then read all of it.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Diverts Qt's messages into a list for as long as the object lives, then puts the former handler
// back. The list is static because Qt takes a plain function pointer that carries no object; it
// also outlives the capture, so it can be read afterwards.
struct QtWarnings {
    QtWarnings() { previous = qInstallMessageHandler(&QtWarnings::record); }
    ~QtWarnings() { qInstallMessageHandler(previous); }
    static void record(QtMsgType, const QMessageLogContext&, const QString& message) { seen << message; }
    static inline QStringList seen;
    QtMessageHandler previous;
};

// Whether Qt itself, given the sheet as the application's, says it could not parse it.
bool qtRefuses(const QString& sheet) {
    // The list keeps what earlier calls recorded, and an old refusal would otherwise be counted
    // against this sheet.
    QtWarnings::seen.clear();
    {
        // Declared before the probe, so it is destroyed after it and the handler covers the
        // probe's whole life.
        QtWarnings capture;
        qApp->setStyleSheet(sheet);
        QPushButton probe;
        // Qt parses the application's sheet when it styles a widget. Polishing by hand brings that
        // about without showing the probe.
        probe.ensurePolished();
    }
    // A sheet left in place would style the widgets of later tests.
    qApp->setStyleSheet(QString());
    return QtWarnings::seen.contains(QStringLiteral("Could not parse application stylesheet"));
}

// Each entry is judged twice, so a Qt that reads one of these sheets differently fails the second
// expectation and shows that the table no longer describes it.
TEST(SkinSheetTest, ASheetIsBrokenExactlyWhenQtCannotParseItWhole) {
    for (const QByteArray& sheet : brokenSheets) {
        EXPECT_FALSE(skinStyleSheet(sheet)) << sheet.constData();
        EXPECT_TRUE(qtRefuses(QString::fromUtf8(sheet))) << "Qt reads it after all: " << sheet.constData();
    }
    for (const char* sheet : readableSheets) {
        const std::optional<QString> read = skinStyleSheet(QByteArray(sheet));
        // This has to stop the test, because the next lines look inside the optional.
        ASSERT_TRUE(read) << sheet;
        EXPECT_FALSE(read->startsWith(QChar::ByteOrderMark)) << "the mark is not part of the sheet";
        EXPECT_FALSE(qtRefuses(*read)) << sheet;
    }
}

TEST(SkinSheetTest, BytesThatAreNoStyleSheetTextAreBroken) {
    const QByteArray valid = "QLabel { color: #102030; }\n";
    // The picture is given its length, 16, because a plain literal would end at its first zero
    // byte. The literal with the byte order mark is split because the "f" of "file" is a
    // hexadecimal digit and would be taken into the escape before it.
    struct Case {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"Windows-1251 text", QByteArray("/* \xD1\xEA\xE8\xED */ ") + valid},
        {"a picture", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"a path Qt would read the sheet from", "file:///dev/zero"},
        {"a path after the byte order mark", "\xEF\xBB\xBF"
                                             "file:///etc/passwd"},
        {"one byte over the limit", valid + QByteArray(qsizetype(maxSkinFileBytes) - valid.size() + 1, ' ')},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(skinStyleSheet(c.bytes)) << c.what;
    }
    // The valid sheet has 27 bytes, so padding of the limit less 27 gives exactly the limit; the
    // last case above adds one more space and must be refused.
    EXPECT_TRUE(skinStyleSheet(valid + QByteArray(qsizetype(maxSkinFileBytes) - valid.size(), ' ')))
        << "a sheet of exactly the limit is read";
}

// Keeps a refusal apart from an empty file: the first gives no value, the second a value holding
// no bytes. Exceptions other than FileError pass through.
std::optional<QByteArray> readOrNothing(const QString& path, qint64 limit) {
    try {
        return os::readPlainFile(path, limit);
    } catch (const FileError&) {
        return std::nullopt;
    }
}

TEST(RegularFileTest, OnlyARegularFileUpToTheLimitIsReadAndNothingIsFollowedOrWaitedOn) {
    QTemporaryDir folder;
    const QDir dir(folder.path());
    writeBytes(dir.filePath(QStringLiteral("small")), "12345");
    writeBytes(dir.filePath(QStringLiteral("empty")), QByteArray());
    // The target has five bytes and would fit the limit of 5, so a refusal of this path can only
    // come from its being a link.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("small")), dir.filePath(QStringLiteral("to-small"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), dir.filePath(QStringLiteral("to-zero"))));
    // Opening a pipe for reading normally waits for a writer, and none ever comes here, so a
    // reader that waited would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo"))).constData(), 0600), 0);
    dir.mkdir(QStringLiteral("folder"));

    struct Case {
        QString path;
        qint64 limit;
        std::optional<QByteArray> read;
    } cases[] = {
        {dir.filePath(QStringLiteral("small")), 5, QByteArray("12345")},
        {dir.filePath(QStringLiteral("small")), 4, std::nullopt},
        {dir.filePath(QStringLiteral("empty")), 5, QByteArray()},
        {dir.filePath(QStringLiteral("to-small")), 5, std::nullopt},
        {dir.filePath(QStringLiteral("to-zero")), 5, std::nullopt},
        {QStringLiteral("/dev/zero"), 5, std::nullopt},
        {dir.filePath(QStringLiteral("fifo")), 5, std::nullopt},
        {dir.filePath(QStringLiteral("folder")), 5, std::nullopt},
        {dir.filePath(QStringLiteral("missing")), 5, std::nullopt},
    };
    // The file "small" shows both sides of the limit: its five bytes are read with a limit of 5
    // and refused with a limit of 4.
    for (const Case& c : cases) {
        EXPECT_EQ(readOrNothing(c.path, c.limit), c.read) << c.path.toStdString();
    }
}

class SkinManagerTest : public ::testing::Test {
protected:
    SkinManagerTest() {
        manager.setSkinDirectory(skins.path());
        writeBytes(skinFile(QStringLiteral("Sea")), seaSheet);
        button.resize(120, 30);
        button.show();
    }
    // Runs before the members are destroyed, so the sheet is cleared while the button and the
    // manager still exist.
    ~SkinManagerTest() override { qApp->setStyleSheet(QString()); }

    QString skinFile(const QString& name) const {
        return QDir(skins.path()).filePath(name + QStringLiteral(".qss"));
    }
    // Pending events are handled first, so that a change of style has reached the button. The
    // caption is centred in 120 by 30 pixels, which leaves only background at (2, 2).
    QColor drawnCorner() {
        QApplication::processEvents();
        return button.grab().toImage().pixelColor(2, 2);
    }
    // The tests also call this while a skin is on, so the two calls together have to replace the
    // old skin and not merely start the first one.
    void switchTo(const QString& name) {
        manager.setSkinName(name);
        manager.switchOn();
    }

    // Declared before the manager, so the folder exists when the manager is given its path and is
    // removed only after the manager is gone.
    QTemporaryDir skins;
    SkinManager manager;
    QPushButton button{QStringLiteral("Начать")};
};

// Against the real style sheet engine: a skin changes how an already shown window is drawn.
TEST_F(SkinManagerTest, SwitchingOnDrawsEveryWindowInTheNamedSkin) {
    EXPECT_FALSE(manager.isOn());
    const QColor plain = drawnCorner();
    switchTo(QStringLiteral("Sea"));
    EXPECT_TRUE(manager.isOn());
    EXPECT_TRUE(manager.skinLoaded());
    EXPECT_EQ(drawnCorner(), QColor(10, 20, 30));

    // This button is made after the switch and never shown; grabbing it still has to give the
    // skin's colour.
    QPushButton hidden(QStringLiteral("Скрытая"));
    hidden.resize(120, 30);
    EXPECT_EQ(hidden.grab().toImage().pixelColor(2, 2), QColor(10, 20, 30)) << "hidden windows too";

    switchTo(QStringLiteral("Nowhere"));
    EXPECT_EQ(drawnCorner(), plain);
}

TEST_F(SkinManagerTest, ASkinThatCannotBeLoadedLeavesThePlainLookAndNothingOfTheLastSkin) {
    // The sheet begins with a complete rule that Qt would draw by itself, so the test tells a
    // refusal of the whole sheet from a partial load.
    writeBytes(skinFile(QStringLiteral("Broken")), QByteArray(seaSheet) + " QLabel { color: red; ");
    writeBytes(skinFile(QStringLiteral("Cyrillic")), QByteArray("/* \xD1\xEA\xE8\xED */ ") + seaSheet);
    ASSERT_TRUE(QFile::link(skinFile(QStringLiteral("Sea")), skinFile(QStringLiteral("Linked"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), skinFile(QStringLiteral("Zero"))));
    ASSERT_EQ(::mkfifo(QFile::encodeName(skinFile(QStringLiteral("Pipe"))).constData(), 0600), 0);
    // The padding alone fills the limit, so the file exceeds it by the length of the sheet, though
    // its text would parse.
    writeBytes(skinFile(QStringLiteral("Huge")),
               QByteArray(seaSheet) + QByteArray(qsizetype(maxSkinFileBytes), ' '));
    ASSERT_TRUE(QDir(skins.path()).mkdir(QStringLiteral("Folder.qss")));
    // A good sheet really lies at this path, so the name "Sub/Sea" has to fail because of its
    // separator and not because a file is absent.
    QDir(skins.path()).mkdir(QStringLiteral("Sub"));
    writeBytes(QDir(skins.path()).filePath(QStringLiteral("Sub/Sea.qss")), seaSheet);

    const QString names[] = {
        QStringLiteral("Nowhere"),
        QString(),
        QStringLiteral("Broken"),
        QStringLiteral("Cyrillic"),
        QStringLiteral("Linked"),
        QStringLiteral("Zero"),
        QStringLiteral("Pipe"),
        QStringLiteral("Huge"),
        QStringLiteral("Folder"),
        QStringLiteral("Sub/Sea"),
        QStringLiteral("../Sea"),
        QStringLiteral(".."),
        QStringLiteral("Sea") + QChar(0) + QStringLiteral("x"),
    };
    const QColor plain = drawnCorner();
    for (const QString& name : names) {
        // Every round starts from a skin that is seen to be drawn. Without this, a plain look
        // after the bad name would not prove that the last skin was removed.
        switchTo(QStringLiteral("Sea"));
        ASSERT_EQ(drawnCorner(), QColor(10, 20, 30));
        switchTo(name);
        EXPECT_FALSE(manager.skinLoaded()) << name.toStdString();
        // Being on and having a skin loaded are separate states: after a failed load the manager
        // stays on and keeps the requested name.
        EXPECT_TRUE(manager.isOn());
        EXPECT_EQ(manager.name(), name);
        EXPECT_TRUE(qApp->styleSheet().isEmpty()) << name.toStdString();
        EXPECT_EQ(drawnCorner(), plain) << name.toStdString();
    }
}

} // namespace
