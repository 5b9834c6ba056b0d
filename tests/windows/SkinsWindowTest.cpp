/*
 * Drives the skins window of a running program and checks that three things agree: the mark in
 * table skins, the name held by the main window's skin manager, and the colour drawn on buttons. A
 * test fills a temporary folder with skin rows, starts the program, opens the window from the main
 * menu, picks or types a name and applies it. The pixels are read from grabbed buttons, so a skin
 * that is stored but not painted is noticed. The style sheet is shared by the whole QApplication,
 * so the fixture clears it after each test.
 */
#include "platform/skins/SkinManager.h"
#include "tests/support/RunningProgram.h"
#include "tests/support/TestDirectory.h"
#include "windows/Unit1.h"
#include "windows/Unit6.h"
#include "windows/Unit8.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Rows = std::vector<std::pair<QString, QString>>; // skinname, metka

Rows table(std::initializer_list<std::pair<const char*, const char*>> rows) {
    Rows texts;
    for (const auto& [name, mark] : rows) {
        texts.emplace_back(QString::fromUtf8(name), QString::fromUtf8(mark));
    }
    return texts;
}

// A skin that paints every button in one plain colour, so a button's pixels tell which skin is drawn.
QByteArray buttonSkin(const QColor& colour) {
    // The colour goes in as #rrggbb: (200, 180, 120) becomes #c8b478. With no border the colour
    // reaches the button's edge, where drawnButton() takes its sample.
    return QStringLiteral("QPushButton { background-color: %1; border: none; }").arg(colour.name()).toUtf8();
}

// The three colours differ in every channel, so comparing one pixel is enough to tell the skins
// apart.
const QColor birch(200, 180, 120);
const QColor night(20, 30, 40);
const QColor sea(30, 90, 160);

class SkinsWindowTest : public ::testing::Test {
protected:
    // The program goes first, so no window is left to restyle. The style sheet lives in the
    // QApplication, which outlasts the test, and would otherwise carry into the next one.
    ~SkinsWindowTest() override {
        program.reset();
        qApp->setStyleSheet(QString());
    }

    void addSkins(const Rows& rows) {
        for (const auto& [name, mark] : rows) {
            folder.addSkin(name, mark);
        }
    }
    // The position counts from zero: 1 marks Night, and a number outside 0 to 2 marks no row.
    void addThreeSkins(int marked) {
        const std::pair<const char*, QColor> skins[] = {{"Birch", birch}, {"Night", night}, {"Sea", sea}};
        for (int i = 0; i < 3; ++i) {
            const QString name = QLatin1String(skins[i].first);
            folder.addSkin(name, i == marked ? QStringLiteral("1") : QString(), buttonSkin(skins[i].second));
        }
    }
    void start() { program = std::make_unique<RunningProgram>(); }
    // The old program is destroyed before the new one is built. start() alone would construct the
    // second while the first still lived, because make_unique runs before the assignment frees the
    // old object. The folder stays, so the new program finds what the last one stored.
    void restart() {
        program.reset();
        start();
    }
    // References from main(), skins() and open() die with the program. Fetch them again after
    // restart().
    TForm1& main() { return *(*program)->Form1; }
    TForm6& skins() { return *(*program)->Form6; }
    TForm6& open() {
        program->trigger(main().N5);
        return skins();
    }

    // Asks the table itself and not the combo box, so a test sees what was stored whatever the
    // window shows. The order by id lets whole lists be compared.
    Rows rows() {
        Rows stored;
        Statement select =
            folder.database().prepare(QStringLiteral("SELECT skinname, metka FROM skins ORDER BY id"));
        while (select.step()) {
            stored.emplace_back(select.text(0), select.text(1));
        }
        return stored;
    }
    QStringList entries() { return RunningProgram::entries(skins().sComboBox1); }
    QString shown() { return skins().sComboBox1->currentText(); }

    // Opens the drop-down list and clicks the entry, as the user picks a skin.
    void choose(const QString& name) {
        QComboBox& box = *skins().sComboBox1;
        const int index = box.findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        // A fatal assertion leaves only this helper; the calling test records the failure and goes
        // on.
        ASSERT_GE(index, 0) << name.toStdString();
        box.showPopup();
        RunningProgram::settle();
        QAbstractItemView& list = *box.view();
        // visualRect() answers in viewport coordinates, so the click goes to the viewport and not
        // to the list. The popup has to be shown and settled first, or the entry has no place on
        // screen yet.
        const QRect entry = list.visualRect(list.model()->index(index, 0));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, entry.center());
        RunningProgram::settle();
        ASSERT_EQ(shown(), name);
    }
    void typeName(const QString& name) {
        QLineEdit& edit = *skins().sComboBox1->lineEdit();
        edit.setFocus();
        // The shown entry is removed first, as the typed text would otherwise join it. The check
        // at the end also catches a box that completes or alters what was typed.
        edit.selectAll();
        QTest::keyClick(&edit, Qt::Key_Delete);
        program->type(&edit, name);
        ASSERT_EQ(shown(), name);
    }
    void apply() { program->click(skins().sBitBtn2); }

    // Samples the middle of the third pixel row, above the centred caption, whose letters would
    // spoil the comparison. grab() renders a hidden widget too, so buttons of windows that were
    // never shown can be read. Events are settled first so that a new style has taken effect.
    static QColor drawnButton(QPushButton* button) {
        RunningProgram::settle();
        return button->grab().toImage().pixelColor(button->width() / 2, 2);
    }

    // Declared before the program, so it is destroyed after it.
    TestDirectory folder;
    std::unique_ptr<RunningProgram> program;
};

// Its controls and their tab order: ControlTablesTest.
TEST_F(SkinsWindowTest, OpensFromTheMainMenuWithoutAnError) {
    addThreeSkins(1);
    start();
    TForm6& window = open();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isActive());
    EXPECT_TRUE(program->services.errors.isEmpty());
}

TEST_F(SkinsWindowTest, TheListOffersEveryRowOnceInStoredOrderAndShowsTheMarkedOne) {
    // Here the marked row counts from one, unlike in addThreeSkins(): named(3, 2) marks the second
    // row and 0 marks none.
    const auto named = [](int count, int marked) {
        Rows table;
        for (int i = 1; i <= count; ++i) {
            table.emplace_back(QStringLiteral("Скин %1").arg(i),
                               i == marked ? QStringLiteral("1") : QString());
        }
        return table;
    };
    struct Case {
        const char* what;
        Rows table;
        QString shown;
    } cases[] = {
        {"three rows, the second marked", named(3, 2), QStringLiteral("Скин 2")},
        {"sixty rows, the fifty-eighth marked", named(60, 58), QStringLiteral("Скин 58")},
        {"none marked: the last row, where the walk ends", named(3, 0), QStringLiteral("Скин 3")},
        {"a name twice", table({{"Sea", ""}, {"Birch", "1"}, {"Sea", ""}}), QStringLiteral("Birch")},
        {"no rows", {}, QString()},
    };
    for (const Case& c : cases) {
        // The program gets no path, so the folder is made and filled before it. Being declared
        // first, it also outlives the program.
        TestDirectory own;
        for (const auto& [name, mark] : c.table) {
            own.addSkin(name, mark);
        }
        RunningProgram local;
        local.trigger(local->Form1->N5);
        const QComboBox& box = *local->Form6->sComboBox1;
        const QStringList offered = RunningProgram::entries(&box);
        // Duplicates stay: Sea, Birch, Sea must give three entries, not two.
        QStringList stored;
        for (const auto& row : c.table) {
            stored << row.first;
        }
        EXPECT_EQ(offered, stored) << c.what;
        EXPECT_EQ(box.currentText(), c.shown) << c.what;
        EXPECT_TRUE(local.services.errors.isEmpty()) << c.what;
    }
}

TEST_F(SkinsWindowTest, ApplyingAListedSkinMovesTheMarkAndRedrawsEveryWindowAtOnce) {
    addThreeSkins(0);
    start();
    ASSERT_EQ(drawnButton(main().sBitBtn1), birch);
    open();
    EXPECT_EQ(shown(), QStringLiteral("Birch"));
    choose(QStringLiteral("Sea"));
    apply();
    EXPECT_EQ(rows(), (table({{"Birch", ""}, {"Night", ""}, {"Sea", "1"}})));
    EXPECT_EQ(main().sSkinManager1.name(), QStringLiteral("Sea"));
    EXPECT_TRUE(main().sSkinManager1.skinLoaded());
    EXPECT_EQ(drawnButton(main().sBitBtn1), sea) << "a shown window";
    EXPECT_EQ(drawnButton(skins().sBitBtn2), sea) << "the skins window itself";
    // This window has not been shown, and its controls are built when first reached. The button
    // therefore comes into being after the skin was applied and must still be drawn in it.
    TForm8& hidden = *(*program)->Form8;
    ASSERT_FALSE(hidden.isVisible());
    EXPECT_EQ(drawnButton(hidden.sBitBtn46), sea) << "a hidden window";
    EXPECT_TRUE(skins().isVisible()) << "the window stays open for another try";
    EXPECT_TRUE(program->services.messages.isEmpty());
    EXPECT_TRUE(program->services.errors.isEmpty());

    // The second round starts from the state the first one left, so the mark has to move from Sea
    // and not from the row marked at the start.
    choose(QStringLiteral("Night"));
    program->pressKey(skins().sComboBox1->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(rows(), (table({{"Birch", ""}, {"Night", "1"}, {"Sea", ""}}))) << "Enter in the box applies";
    EXPECT_EQ(drawnButton(main().sBitBtn1), night);
}

TEST_F(SkinsWindowTest, TheChosenSkinIsDrawnAgainAtTheNextStart) {
    addThreeSkins(0);
    start();
    open();
    choose(QStringLiteral("Night"));
    apply();
    // The new program has its own skin manager, so name and colour can only come from the stored
    // mark.
    restart();
    EXPECT_EQ(main().sSkinManager1.name(), QStringLiteral("Night"));
    EXPECT_EQ(drawnButton(main().sBitBtn1), night);
    open();
    EXPECT_EQ(shown(), QStringLiteral("Night"));
}

TEST_F(SkinsWindowTest, ApplyingTheMarkedSkinKeepsTheMarkOnIt) {
    addThreeSkins(1);
    start();
    open();
    EXPECT_EQ(shown(), QStringLiteral("Night"));
    // The old and the new mark are the same row here. Clearing after setting would leave no row
    // marked.
    apply();
    EXPECT_EQ(rows(), (table({{"Birch", ""}, {"Night", "1"}, {"Sea", ""}})));
    EXPECT_EQ(drawnButton(main().sBitBtn1), night);
}

TEST_F(SkinsWindowTest, ATypedNameNoRowHoldsKeepsTheMarkAndDrawsThePlainLook) {
    addThreeSkins(1);
    start();
    TForm6& window = open();
    // The unskinned colour depends on the platform's style, so it is measured and not written
    // down. The sheet is emptied for the probe, and the manager is switched on again only after
    // the pixel was taken.
    const QColor plain = [&] {
        QPushButton probe(QStringLiteral("Пример"));
        probe.resize(80, 25);
        qApp->setStyleSheet(QString());
        const QColor drawn = drawnButton(&probe);
        main().sSkinManager1.switchOn();
        return drawn;
    }();
    typeName(QStringLiteral("Нет такого"));
    program->pressKey(window.sComboBox1->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(entries().size(), 3) << "Enter adds no entry";
    // From here the table and the manager differ: Night stays marked while the manager holds the
    // typed name with no skin loaded.
    EXPECT_EQ(rows(), (table({{"Birch", ""}, {"Night", "1"}, {"Sea", ""}})));
    EXPECT_EQ(main().sSkinManager1.name(), QStringLiteral("Нет такого")) << "the layer is told the name";
    EXPECT_FALSE(main().sSkinManager1.skinLoaded());
    EXPECT_EQ(drawnButton(main().sBitBtn1), plain);
    EXPECT_TRUE(program->services.messages.isEmpty()) << "nothing is said";
    EXPECT_TRUE(program->services.errors.isEmpty());

    typeName(QStringLiteral("Нет такого"));
    main().show();
    RunningProgram::settle();
    // The refill belongs to coming back to the window. Had it stayed active, the show() below
    // would prove nothing.
    ASSERT_FALSE(window.isActive());
    window.show();
    EXPECT_EQ(shown(), QStringLiteral("Night")) << "coming back refills the list and shows the mark";
    EXPECT_EQ(entries().size(), 3);

    restart();
    EXPECT_EQ(drawnButton(main().sBitBtn1), night) << "the next start draws the stored choice";
}

TEST_F(SkinsWindowTest, AMissingOrBrokenSkinFileLeavesThePlainLookSilently) {
    addThreeSkins(0);
    folder.addSkin(QStringLiteral("Missing"));
    // The sheet opens with a valid rule in the sea colour and ends in a rule that is never closed.
    // If the valid part were drawn alone, the sample would be sea and not plain.
    folder.addSkin(QStringLiteral("Broken"), QString(), buttonSkin(sea) + " QLabel { color: red; ");
    start();
    QPushButton probe(QStringLiteral("Пример"));
    probe.resize(80, 25);
    qApp->setStyleSheet(QString());
    const QColor plain = drawnButton(&probe);
    main().sSkinManager1.switchOn();

    open();
    for (const QString& name : {QStringLiteral("Missing"), QStringLiteral("Broken")}) {
        // Night is applied before each bad skin, so the plain look cannot be left over from the
        // round before.
        choose(QStringLiteral("Night"));
        apply();
        ASSERT_EQ(drawnButton(main().sBitBtn1), night);
        choose(name);
        apply();
        EXPECT_TRUE(qApp->styleSheet().isEmpty()) << name.toStdString();
        EXPECT_EQ(drawnButton(main().sBitBtn1), plain) << name.toStdString();
        // Rows 0 to 2 are the three good skins, Missing is 3 and Broken 4. The mark moves even
        // though nothing can be drawn.
        EXPECT_EQ(rows().at(name == QStringLiteral("Missing") ? 3 : 4).second, QStringLiteral("1"));
        EXPECT_TRUE(program->services.messages.isEmpty());
        EXPECT_TRUE(program->services.errors.isEmpty());
    }
    // Broken was applied last, so it is the marked skin at this start.
    restart();
    EXPECT_EQ(drawnButton(main().sBitBtn1), plain) << "also at the next start";
    EXPECT_TRUE(program->services.errors.isEmpty());
}

TEST_F(SkinsWindowTest, ExitClosesTheWindowAndChangesNothing) {
    addThreeSkins(0);
    start();
    TForm6& window = open();
    choose(QStringLiteral("Sea"));
    // Sea is picked but not applied, so neither the table nor the manager may know of it.
    program->click(window.sBitBtn1);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(main().isActive());
    EXPECT_EQ(rows(), (table({{"Birch", "1"}, {"Night", ""}, {"Sea", ""}})));
    EXPECT_EQ(main().sSkinManager1.name(), QStringLiteral("Birch"));
}

TEST_F(SkinsWindowTest, AFailedWriteShowsTheErrorAndTellsTheLayerNothing) {
    addThreeSkins(0);
    // The condition refuses just an update that sets a mark; one that clears a mark goes through.
    folder.refuseWrites(QStringLiteral("BEFORE UPDATE"), QStringLiteral("skins"), QStringLiteral("disk full"),
                        QStringLiteral("NEW.metka = '1'"));
    start();
    open();
    choose(QStringLiteral("Sea"));
    apply();
    EXPECT_EQ(program->services.errors.size(), 1);
    EXPECT_EQ(main().sSkinManager1.name(), QStringLiteral("Birch"));
    EXPECT_EQ(drawnButton(main().sBitBtn1), birch);
}

} // namespace

namespace {

TEST_F(SkinsWindowTest, ARefusedApplyLeavesNoChangeForALaterOpeningToWrite) {
    addThreeSkins(0);
    // As a base another program holds locked: every change of the table is refused.
    folder.refuseWrites(QStringLiteral("BEFORE UPDATE"), QStringLiteral("skins"),
                        QStringLiteral("database is locked"));
    start();
    open();
    choose(QStringLiteral("Sea"));
    apply();
    ASSERT_EQ(program->services.errors.size(), 1);
    // The cursor belongs to the main window and outlives the closing of the skins window. A change
    // still pending in it could reach the table at the next opening, once writes are allowed
    // again.
    TableCursor& cursor = main().ADOTable1;
    EXPECT_FALSE(cursor.isEditing()) << "the refused change is dropped";

    folder.stopRefusing();
    program->click(skins().sBitBtn1);
    open();
    EXPECT_EQ(rows(), (table({{"Birch", "1"}, {"Night", ""}, {"Sea", ""}})))
        << "opening the window again writes nothing";
    EXPECT_EQ(shown(), QStringLiteral("Birch"));
    EXPECT_EQ(main().sSkinManager1.name(), QStringLiteral("Birch")) << "stored and drawn agree";
    EXPECT_EQ(drawnButton(main().sBitBtn1), birch);
    // Errors add up over the whole test, so a count of one means that reopening raised none.
    EXPECT_EQ(program->services.errors.size(), 1);

    choose(QStringLiteral("Night"));
    apply();
    EXPECT_EQ(rows(), (table({{"Birch", ""}, {"Night", "1"}, {"Sea", ""}}))) << "and a later try works";
    EXPECT_EQ(drawnButton(main().sBitBtn1), night);
}

} // namespace

namespace {

TEST_F(SkinsWindowTest, ASkinRowAnotherPcHoldsLockedIsAMessageAndTheWindowAnswersAfter) {
    if (suiteStore() != StoreKind::PostgreSQL) {
        GTEST_SKIP() << "a row another client holds locked is the server's; it runs on the PostgreSQL pass";
    }
    addThreeSkins(0);
    start();
    open();
    choose(QStringLiteral("Sea"));
    // The lock needs a second connection, since a session is not blocked by its own row locks.
    const std::unique_ptr<Database> otherPc = folder.separateConnection();
    otherPc->transaction([&] {
        // Were the window to wait for the lock, the server ends this session after a while and the
        // window's write goes through: the test fails instead of hanging.
        otherPc->execute(QStringLiteral("SET LOCAL idle_in_transaction_session_timeout = '20s'"));
        // Rows are locked as the query returns them, so the empty loop walks to the end to hold
        // all three.
        Statement lock = otherPc->prepare(QStringLiteral("SELECT id FROM skins FOR UPDATE"));
        while (lock.step()) {
        }
        // Runs inside the callback, while the transaction and its locks are still open. They end
        // when the callback returns.
        apply();
    });
    ASSERT_EQ(program->services.errors.size(), 1);
    EXPECT_TRUE(program->services.errors[0].contains(QStringLiteral("заняты другим соединением")))
        << program->services.errors[0].toStdString();
    EXPECT_EQ(rows(), (table({{"Birch", "1"}, {"Night", ""}, {"Sea", ""}})));
    EXPECT_EQ(main().sSkinManager1.name(), QStringLiteral("Birch"));
    EXPECT_TRUE(skins().isVisible());

    // The box still shows Sea, so the second try needs no new choice.
    apply();
    EXPECT_EQ(rows(), (table({{"Birch", ""}, {"Night", ""}, {"Sea", "1"}}))) << "once the lock is gone";
    EXPECT_EQ(drawnButton(main().sBitBtn1), sea);
    EXPECT_EQ(program->services.errors.size(), 1);
}

} // namespace
