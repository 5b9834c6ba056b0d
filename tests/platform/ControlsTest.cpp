/*
 * Tests the program's own list box, press button, status bar and label helpers with real key,
 * mouse and help events. The rule behind several of them is that a change made by code is silent
 * and a change made by the user is reported. For refilling a list, the plain way of clearing and
 * appending serves as the reference: the visible state is written out as text after it, and the
 * quicker replacement must give the same text.
 */
#include "platform/ui/Controls.h"

#include <QApplication>
#include <QHelpEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <functional>
#include <gtest/gtest.h>

namespace {

TEST(ListBoxTest, OnlyTheUsersSelectionFiresTheClickEvent) {
    QWidget window;
    ListBox list(&window);
    list.addItems({QStringLiteral("Раз"), QStringLiteral("Два"), QStringLiteral("Три")});
    window.show();
    // Attached after the entries are added, so the count starts with the selections made below.
    QSignalSpy clicks(&list, &ListBox::userClicked);
    EXPECT_EQ(list.itemIndex(), -1);

    list.setItemIndex(1);
    EXPECT_EQ(list.itemIndex(), 1);
    EXPECT_EQ(clicks.count(), 0) << "selecting from code runs no handler";

    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.itemIndex(), 2);
    EXPECT_EQ(clicks.count(), 1);
    // Row 2 is the last of three, so the key changes nothing and must not be reported.
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(clicks.count(), 1) << "no move at the end, no click";

    // Item rectangles are in the viewport's coordinates, so the click is sent there and not to the
    // list itself.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(0)).center());
    EXPECT_EQ(list.itemIndex(), 0);
    EXPECT_EQ(clicks.count(), 2);

    // Ctrl+click on the selected entry takes the selection away. It is an action of the user, yet
    // there is no entry to open, so the count stays at 2.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list.visualItemRect(list.item(0)).center());
    EXPECT_EQ(list.itemIndex(), -1);
    EXPECT_EQ(clicks.count(), 2) << "a Ctrl+click that clears the selection opens nothing";

    list.setItemIndex(-1);
    EXPECT_EQ(list.itemIndex(), -1);
    // A row past the end gives an empty text instead of an error.
    EXPECT_EQ(list.itemText(5), QString());
}

TEST(ListBoxTest, EveryEntryShowsItsWholeTextAsATooltip) {
    ListBox list(nullptr);
    const QString title =
        QStringLiteral("Лекция 12. Очень длинное название, которое в список не помещается целиком");
    list.addItems({QStringLiteral("Коротко"), title});
    // Far too narrow for the long title, so the tooltip is the place where it can be read whole.
    list.resize(120, 100);
    list.show();
    const QPoint at = list.visualItemRect(list.item(1)).center();
    // Sent directly instead of hovering, which would depend on the tooltip delay. The first point
    // finds the entry, and the global one places the tip.
    QHelpEvent help(QEvent::ToolTip, at, list.viewport()->mapToGlobal(at));
    QApplication::sendEvent(list.viewport(), &help);
    EXPECT_EQ(QToolTip::text(), title);
    // The tooltip is shared by the whole application, so it is put away for the tests that follow.
    QToolTip::hideText();
}

// Titles wider than the list end in an ellipsis within it, whichever entry comes last: entries of one
// line share the size of the last one, and a long last title once gave the list a horizontal scroll bar
// and entries cut at its width instead.
TEST(ListBoxTest, LongTitlesEndInAnEllipsisWhicheverComesLast) {
    const QString longTitle = QStringLiteral("Лекция 5. Архитектура компьютера и его основные устройства");
    const QString shortTitle = QStringLiteral("Лекция 6. Сети");
    for (const QStringList& titles :
         {QStringList{longTitle, shortTitle}, QStringList{shortTitle, longTitle}}) {
        SCOPED_TRACE(titles.last().toStdString());
        ListBox list(nullptr);
        list.resize(150, 200);
        list.appendEntries(titles);
        list.show();
        QApplication::processEvents();
        // Goes wider and then narrower than the first width, so sizes remembered from an earlier
        // layout would show up.
        for (const int width : {150, 300, 120}) {
            list.resize(width, 200);
            QApplication::processEvents();
            EXPECT_FALSE(list.horizontalScrollBar()->isVisible()) << width;
            for (int row = 0; row < list.count(); ++row) {
                // An entry exactly as wide as the viewport has nothing to scroll to and is not cut
                // short of the edge.
                EXPECT_EQ(list.visualItemRect(list.item(row)).width(), list.viewport()->width())
                    << width << " " << row;
            }
        }
    }
}

// What the user sees of a list: its entries, the selected and the current one, and how far it is
// scrolled.
QString listState(const ListBox& list) {
    QStringList entries;
    for (int row = 0; row < list.count(); ++row) {
        entries << list.itemText(row);
    }
    // The entries are passed last because each arg replaces the lowest marker left: a "%1" inside
    // an entry would otherwise be taken for a marker by a later call.
    return QStringLiteral("%1 entries, selected %2, current %3, scrolled %4/%5, uniform %6: %7")
        .arg(list.count())
        .arg(list.itemIndex())
        .arg(list.currentRow())
        .arg(list.verticalScrollBar()->value())
        .arg(list.horizontalScrollBar()->value())
        .arg(list.uniformItemSizes())
        .arg(entries.join(QLatin1Char(',')));
}

// Filling a list again with what it shows keeps its entries, and leaves it as a list emptied and
// filled anew: nothing selected, no current entry, scrolled as it was.
TEST(ListBoxTest, ReplacedEntriesLeaveTheListAsEmptiedAndFilledAgain) {
    // Enough entries to scroll a list 120 pixels high and to have a row 200 to select.
    QStringList many;
    for (int i = 0; i < 300; ++i) {
        many << QStringLiteral("Иванов%1 Иван").arg(i);
    }
    QStringList changedOne = many;
    changedOne[150] = QStringLiteral("Петров Пётр");
    QStringList twoLines = many;
    // One entry of two lines rules out a single height for all rows, which the "uniform" part of
    // the state text records.
    twoLines[3] = QStringLiteral("две\nстроки");
    const auto untouched = [](ListBox&) {};
    struct Case {
        const char* name;
        QStringList before;
        QStringList after;
        // What happens to the list between its first filling and the second. Left empty, it stands
        // for nothing, and the harmless lambda above is called instead.
        std::function<void(ListBox&)> between = {};
    } cases[] = {
        {"the same entries", many, many},
        {"one entry changed", many, changedOne},
        {"one entry fewer", many, many.mid(1)},
        {"an entry more", many.mid(1), many},
        {"from none", {}, many},
        {"to none", many, {}},
        {"the same, one of two lines", twoLines, twoLines},
        {"the same, filled in two steps", many, many,
         [&](ListBox& list) {
             list.clear();
             list.appendEntries(many.mid(0, 100));
             list.appendEntries(many.mid(100));
         }},
        // Entries changed by other means than the list's own filling are read again.
        {"an entry renamed in between", many, many,
         [](ListBox& list) { list.item(7)->setText(QStringLiteral("Другой")); }},
        {"an entry added in between", many, many,
         [](ListBox& list) { list.addItem(QStringLiteral("Лишний")); }},
        {"an entry taken in between", many, many, [](ListBox& list) { delete list.takeItem(0); }},
        {"the entries sorted in between", many, many,
         [](ListBox& list) { list.sortItems(Qt::DescendingOrder); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString expected;
        // The plain way runs first because it produces the expected text for the second round.
        for (const bool replaced : {false, true}) {
            ListBox list(nullptr);
            list.resize(150, 120);
            list.appendEntries(c.before);
            list.show();
            QApplication::processEvents();
            // Selects and scrolls so that there is something to lose. The guard skips the case
            // that starts with no entries.
            if (list.count() > 200) {
                list.setItemIndex(200);
                list.scrollToItem(list.item(200));
            }
            QApplication::processEvents();
            (c.between ? c.between : untouched)(list);
            // Taken after the step in between, which may have deleted or moved the first entry. It
            // is compared as a pointer later, and not dereferenced, since clearing the list frees
            // the entry.
            QListWidgetItem* const kept = list.count() > 0 ? list.item(0) : nullptr;
            if (replaced) {
                list.replaceEntries(c.after);
            } else {
                list.clear();
                list.appendEntries(c.after);
            }
            QApplication::processEvents();
            if (!replaced) {
                expected = listState(list);
            } else {
                EXPECT_EQ(listState(list), expected);
                // The same address means that the entry was kept and not made again with equal
                // text. This is asked only where the texts are equal and nothing touched the list
                // in between.
                if (c.before == c.after && !c.between && kept) {
                    EXPECT_EQ(list.item(0), kept) << "the entries are kept";
                }
            }
        }
        // Checks the reference itself: if clearing left a selection behind, both ways could agree
        // and still be wrong.
        EXPECT_TRUE(expected.contains(QStringLiteral("selected -1, current -1,"))) << expected.toStdString();
    }
}

TEST(PressButtonTest, OnlyCodePressesTheButton) {
    PressButton button(QStringLiteral("7"), nullptr);
    button.click();
    EXPECT_FALSE(button.isPressed()) << "a click leaves the pressed state to the handler";
    button.setPressed(true);
    // Nor does a click release a button that code has pressed.
    button.click();
    EXPECT_TRUE(button.isPressed());
}

TEST(ControlsTest, BoldTypeAndCountersReadBack) {
    QLabel label(QStringLiteral("12"));
    setBold(&label, true);
    EXPECT_TRUE(isBold(&label));
    setBold(&label, false);
    EXPECT_FALSE(isBold(&label));
    EXPECT_EQ(labelInteger(&label), 12);
    label.setText(QStringLiteral("двенадцать"));
    // A text that is no number throws instead of counting as 0.
    EXPECT_THROW(labelInteger(&label), std::exception);
}

TEST(StatusBarTest, PanelsKeepTheirWidthsAndTexts) {
    StatusBar bar(nullptr);
    bar.addPanel(50, Qt::AlignHCenter, QStringLiteral("Уровень"));
    bar.addPanel(150, Qt::AlignHCenter, QStringLiteral("Пользователь"));
    // Panels are counted from 0, so this replaces the text of the second one and must leave the
    // first alone.
    bar.setPanelText(1, QStringLiteral("Модератор"));
    EXPECT_EQ(bar.panelCount(), 2);
    EXPECT_EQ(bar.panelText(0), QStringLiteral("Уровень"));
    EXPECT_EQ(bar.panelText(1), QStringLiteral("Модератор"));
    // The label of a panel is found by its object name, "panel" followed by its index.
    EXPECT_EQ(bar.findChild<QLabel*>(QStringLiteral("panel1"))->width(), 150);
}

} // namespace
