#include "platform/ui/Controls.h"

#include <QApplication>
#include <QHelpEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

TEST(ListBoxTest, OnlyTheUsersSelectionFiresTheClickEvent) {
    QWidget window;
    ListBox list(&window);
    list.addItems({QStringLiteral("Раз"), QStringLiteral("Два"), QStringLiteral("Три")});
    window.show();
    QSignalSpy clicks(&list, &ListBox::userClicked);
    EXPECT_EQ(list.itemIndex(), -1);

    list.setItemIndex(1);
    EXPECT_EQ(list.itemIndex(), 1);
    EXPECT_EQ(clicks.count(), 0) << "selecting from code runs no handler";

    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.itemIndex(), 2);
    EXPECT_EQ(clicks.count(), 1);
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(clicks.count(), 1) << "no move at the end, no click";

    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(0)).center());
    EXPECT_EQ(list.itemIndex(), 0);
    EXPECT_EQ(clicks.count(), 2);

    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list.visualItemRect(list.item(0)).center());
    EXPECT_EQ(list.itemIndex(), -1);
    EXPECT_EQ(clicks.count(), 2) << "a Ctrl+click that clears the selection opens nothing";

    list.setItemIndex(-1);
    EXPECT_EQ(list.itemIndex(), -1);
    EXPECT_EQ(list.itemText(5), QString());
}

TEST(ListBoxTest, EveryEntryShowsItsWholeTextAsATooltip) {
    ListBox list(nullptr);
    const QString title =
        QStringLiteral("Лекция 12. Очень длинное название, которое в список не помещается целиком");
    list.addItems({QStringLiteral("Коротко"), title});
    list.resize(120, 100);
    list.show();
    const QPoint at = list.visualItemRect(list.item(1)).center();
    QHelpEvent help(QEvent::ToolTip, at, list.viewport()->mapToGlobal(at));
    QApplication::sendEvent(list.viewport(), &help);
    EXPECT_EQ(QToolTip::text(), title);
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
        for (const int width : {150, 300, 120}) {
            list.resize(width, 200);
            QApplication::processEvents();
            EXPECT_FALSE(list.horizontalScrollBar()->isVisible()) << width;
            for (int row = 0; row < list.count(); ++row) {
                EXPECT_EQ(list.visualItemRect(list.item(row)).width(), list.viewport()->width())
                    << width << " " << row;
            }
        }
    }
}

TEST(PressButtonTest, OnlyCodePressesTheButton) {
    PressButton button(QStringLiteral("7"), nullptr);
    button.click();
    EXPECT_FALSE(button.isPressed()) << "a click leaves the pressed state to the handler";
    button.setPressed(true);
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
    EXPECT_THROW(labelInteger(&label), std::exception);
}

TEST(StatusBarTest, PanelsKeepTheirWidthsAndTexts) {
    StatusBar bar(nullptr);
    bar.addPanel(50, Qt::AlignHCenter, QStringLiteral("Уровень"));
    bar.addPanel(150, Qt::AlignHCenter, QStringLiteral("Пользователь"));
    bar.setPanelText(1, QStringLiteral("Модератор"));
    EXPECT_EQ(bar.panelCount(), 2);
    EXPECT_EQ(bar.panelText(0), QStringLiteral("Уровень"));
    EXPECT_EQ(bar.panelText(1), QStringLiteral("Модератор"));
    EXPECT_EQ(bar.findChild<QLabel*>(QStringLiteral("panel1"))->width(), 150);
}

} // namespace
