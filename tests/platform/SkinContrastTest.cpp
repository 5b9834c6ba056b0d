// Every bundled skin keeps text readable on every kind of control the windows use: a contrast ratio of
// at least 4.5:1 (WCAG 2 AA for normal text), and 3:1 between a scroll bar's handle and its groove
// (WCAG 2 non-text contrast). Colours are not read from the sheets but measured on what Qt draws, so
// inherited colours, transparent controls over their window and gradients all count as the user sees
// them.
#include "platform/skins/SkinManager.h"
#include "platform/ui/Controls.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QStyleOptionSlider>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

constexpr double textContrast = 4.5;
constexpr double componentContrast = 3.0;

// WCAG relative luminance, from 0 for black to 1 for white. Channels up to 10 take the straight
// branch, since 10/255 is about 0.039 and 11/255 about 0.043. A grey of 119 is scaled to 0.467 and
// becomes about 0.184, and because the three weights add up to 1 that is also its luminance.
double luminance(QRgb rgb) {
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(rgb)) + 0.7152 * linear(qGreen(rgb)) + 0.0722 * linear(qBlue(rgb));
}

// The order of the arguments does not matter, since the lighter colour goes on top. Black and
// white give 1.05 / 0.05 = 21, the highest ratio there is, and equal colours give 1. The grey of
// 119 on white gives 1.05 / 0.234, about 4.48.
double contrastRatio(QRgb a, QRgb b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The two greys sit on either side of the 4.5 bar: 119 just misses it and 118 (0x76) just passes.
TEST(ContrastRatioTest, MatchesTheWcagFigures) {
    EXPECT_NEAR(contrastRatio(qRgb(0, 0, 0), qRgb(255, 255, 255)), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(qRgb(119, 119, 119), qRgb(255, 255, 255)), 4.48, 0.01);
    EXPECT_NEAR(contrastRatio(qRgb(0x76, 0x76, 0x76), qRgb(255, 255, 255)), 4.54, 0.01);
    EXPECT_NEAR(contrastRatio(qRgb(10, 20, 30), qRgb(10, 20, 30)), 1.0, 1e-9);
}

// The probe writes text in full blocks and then in upper half blocks, which are exactly as wide, so
// nothing moves between the two renders. Where the two differ, in the lower half of each block, the
// first render shows the text colour and the second the background behind the text.
const QString fullBlocks(6, QChar(0x2588));
const QString upperHalves(6, QChar(0x2580));

// When found is false the other fields mean nothing; a ratio of 0 would otherwise read as a very
// bad contrast. Scroll bars reuse the type with the handle as text and the groove as background.
struct Measured {
    bool found = false;
    double ratio = 0;
    QRgb text = 0;
    QRgb background = 0;
};

// Pending events are handled first so that layout and style are settled. RGB32 drops the alpha
// channel, so pixels can be compared as plain colours.
QImage render(QWidget* surface) {
    QApplication::processEvents();
    return surface->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Finds the text colour by writing the same place in two ways and comparing the pictures, then
// returns the worst contrast inside the text. The area is in the surface's coordinates and may be
// larger than the text, because pixels that do not change are left out. The write function is
// called three times and must replace the text, not add to it; the control is left showing the
// half blocks.
Measured measureText(QWidget* surface, const QRect& area, const std::function<void(const QString&)>& write) {
    // Laid out once with text of the probe's width, so that neither write moves anything.
    write(upperHalves);
    QApplication::processEvents();
    write(fullBlocks);
    const QImage text = surface->grab().toImage().convertToFormat(QImage::Format_RGB32);
    write(upperHalves);
    const QImage background = surface->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The shrink by one pixel keeps the neighbour test below inside the image: for a width of 760,
    // x runs from 1 to 758 and its neighbours from 0 to 759. An area that sticks out of the
    // surface is cut to it first.
    const QRect inside = area.intersected(text.rect()).adjusted(1, 1, -1, -1);
    const auto differs = [&](int x, int y) { return text.pixel(x, y) != background.pixel(x, y); };
    // Only the inside of the changed region counts: its rim, and the seams where two blocks meet at a
    // fraction of a pixel, are anti-aliased and show neither colour. The text colour is then the one
    // most of the inside shows.
    std::vector<QPoint> interior;
    std::map<QRgb, int> textColours;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            bool surrounded = true;
            for (int dy = -1; dy <= 1 && surrounded; ++dy) {
                for (int dx = -1; dx <= 1 && surrounded; ++dx) {
                    surrounded = differs(x + dx, y + dy);
                }
            }
            if (surrounded) {
                interior.emplace_back(x, y);
                ++textColours[text.pixel(x, y)];
            }
        }
    }
    Measured worst;
    // So few pixels can mean that the text was hidden, cut off or drawn in the background's own
    // colour, and the result stays not found. This return must come before max_element, whose
    // result could not be dereferenced for an empty map.
    if (interior.size() < 20) {
        return worst;
    }
    const QRgb textColour =
        std::max_element(textColours.begin(), textColours.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        })->first;
    for (const QPoint& at : interior) {
        if (text.pixel(at) != textColour) {
            continue;
        }
        // The background can change from pixel to pixel, as with a gradient, so each one is rated
        // and the lowest ratio is kept. The found flag lets the first pixel in, since the ratio
        // starts at 0 and nothing could be lower.
        const double ratio = contrastRatio(textColour, background.pixel(at));
        if (!worst.found || ratio < worst.ratio) {
            worst = {true, ratio, textColour, background.pixel(at)};
        }
    }
    return worst;
}

// mapTo needs the surface to be an ancestor of the control; it adds up the offsets in between, so
// controls nested in a group frame or a dialog come out right as well.
QRect areaIn(QWidget* surface, QWidget* control) {
    return QRect(control->mapTo(surface, QPoint(0, 0)), control->size());
}

// As if the pointer rested on the widget.
// The pointer rests on the point of the widget, as a user's mouse would.
void pointAt(QWidget* widget, QPoint at) {
    QTest::mouseMove(widget, at);
    QApplication::processEvents();
}

void pointAt(QWidget* widget) {
    pointAt(widget, widget->rect().center());
}

// A window with every kind of control the program's windows are made of, each placed by hand so that
// a change of text moves nothing.
class Specimen {
public:
    // The window takes over client as its central widget, and the controls placed on it are its
    // children, so the raw pointers stay valid as long as the Specimen. Texts left empty here are
    // filled in by the probes.
    Specimen() {
        window.setCentralWidget(client);
        window.resize(760, 560);
        // Takes the keyboard focus in show(), so that the measured controls are drawn without a
        // caret or focus frame. No probe writes to it.
        focusSink = new QPushButton(QStringLiteral("Фокус"), client);
        focusSink->setGeometry(680, 380, 70, 26);

        label = place(new QLabel(client), 10, 10, 150, 24);
        boldLabel = place(new QLabel(client), 170, 10, 150, 24);
        setBold(boldLabel, true);
        button = place(new QPushButton(client), 10, 40, 110, 28);
        hoveredButton = place(new QPushButton(client), 130, 40, 110, 28);
        pressedButton = place(new QPushButton(client), 250, 40, 110, 28);
        pressedButton->setDown(true);
        checkedButton = place(new PressButton(QString(), client), 370, 40, 110, 28);
        checkedButton->setPressed(true);
        checkedHoveredButton = place(new PressButton(QString(), client), 490, 40, 110, 28);
        checkedHoveredButton->setPressed(true);
        boldButton = place(new PressButton(QString(), client), 610, 40, 110, 28);
        setBold(boldButton, true);

        edit = place(new QLineEdit(client), 10, 80, 150, 26);
        readOnlyEdit = place(new QLineEdit(client), 170, 80, 150, 26);
        readOnlyEdit->setReadOnly(true);
        editableCombo = place(new QComboBox(client), 330, 80, 150, 26);
        editableCombo->setEditable(true);
        editableCombo->addItem(QStringLiteral("Скин"));
        listCombo = place(new QComboBox(client), 490, 80, 150, 26);
        listCombo->addItems({QStringLiteral("Скин"), QStringLiteral("Другой")});

        memo = place(new QPlainTextEdit(client), 10, 115, 150, 60);
        readOnlyMemo = place(new QPlainTextEdit(client), 170, 115, 150, 60);
        readOnlyMemo->setReadOnly(true);
        richText = place(new QTextEdit(client), 330, 115, 150, 60);
        readOnlyRichText = place(new QTextEdit(client), 490, 115, 150, 60);
        readOnlyRichText->setReadOnly(true);

        list = place(new ListBox(client), 10, 185, 150, 80);
        list->addItems({QStringLiteral("Лекция"), QStringLiteral("Лекция")});
        selectedList = place(new ListBox(client), 170, 185, 150, 80);
        selectedList->addItems({QStringLiteral("Лекция"), QStringLiteral("Лекция")});
        selectedList->setItemIndex(0);
        hoveredList = place(new ListBox(client), 330, 185, 150, 80);
        hoveredList->addItems({QStringLiteral("Лекция"), QStringLiteral("Лекция")});

        checkBox = place(new QCheckBox(client), 490, 185, 130, 24);
        checkedBox = place(new QCheckBox(client), 490, 212, 130, 24);
        checkedBox->setChecked(true);
        radio = place(new QRadioButton(client), 490, 239, 130, 24);

        group = place(new QGroupBox(QStringLiteral("Рамка"), client), 10, 275, 200, 90);
        // A child of the frame and not of client, so that its text is measured over the frame's
        // own background.
        groupLabel = new QLabel(group);
        groupLabel->setGeometry(12, 35, 150, 24);

        grid = place(new QTableView(client), 220, 275, 300, 140);
        // Three rows for the three cell probes: row 0 is plain, row 1 has the alternate colour and
        // row 2 is selected.
        gridModel.setRowCount(3);
        gridModel.setColumnCount(2);
        grid->setModel(&gridModel);
        grid->setAlternatingRowColors(true);
        grid->horizontalHeader()->setDefaultSectionSize(110);
        grid->verticalHeader()->setDefaultSectionSize(28);
        grid->verticalHeader()->setFixedWidth(70);
        grid->selectionModel()->select(gridModel.index(2, 0), QItemSelectionModel::Select);

        emptyProgress = place(new QProgressBar(client), 560, 275, 180, 24);
        // At 0 the text lies wholly on the empty groove, and at 100 on the filled part, so each
        // bar tests one of the two backgrounds.
        emptyProgress->setValue(0);
        fullProgress = place(new QProgressBar(client), 560, 305, 180, 24);
        fullProgress->setValue(100);

        panels = place(new StatusBar(client), 10, 425, 700, 23);
        panels->addPanel(50, Qt::AlignHCenter, QStringLiteral("Уровень"));
        panels->addPanel(150, Qt::AlignHCenter, QStringLiteral("Пользователь"));

        vertical = place(new QScrollBar(Qt::Vertical, client), 530, 275, 16, 140);
        horizontal = place(new QScrollBar(Qt::Horizontal, client), 220, 420, 300, 16);
        for (QScrollBar* bar : {vertical, horizontal}) {
            // A page of 25 beside a range of 100 gives a handle of about 25/125, a fifth of the
            // groove. At value 0 it sits at the start, which leaves a stretch of groove after it
            // for the contrast test to sample.
            bar->setRange(0, 100);
            bar->setPageStep(25);
            bar->setValue(0);
        }

        QMenu* file = window.menuBar()->addMenu(QStringLiteral("Файл"));
        file->addAction(QStringLiteral("Закрыть"));
        menuBarEntry = window.menuBar()->addMenu(QString())->menuAction();
        menuBarEntry->menu()->addAction(QStringLiteral("Пункт"));

        QToolBar* tools = window.addToolBar(QStringLiteral("Правка"));
        toolAction = tools->addAction(QString());
        checkedToolAction = tools->addAction(QString());
        checkedToolAction->setCheckable(true);
        checkedToolAction->setChecked(true);
        hoveredToolAction = tools->addAction(QString());
        // A tool button grows with its text by default; a fixed width keeps its neighbours still
        // while one of them is written to.
        for (QAction* action : tools->actions()) {
            tools->widgetForAction(action)->setFixedWidth(80);
        }

        window.statusBar()->showMessage(QStringLiteral("Готово"));

        menu.addAction(QStringLiteral("Длинный пункт меню, чтобы ширина не менялась"));
        menuEntry = menu.addAction(QString());
        selectedMenuEntry = menu.addAction(QString());

        box.setWindowTitle(QStringLiteral("Ларвента"));
        box.setText(QStringLiteral("Сообщение, длиннее проб"));
        box.setStandardButtons(QMessageBox::Ok);
    }

    template<typename Control> Control* place(Control* control, int x, int y, int width, int height) {
        control->setGeometry(x, y, width, height);
        return control;
    }

    // A window becomes inactive when another one is activated, so the inactive case activates the
    // small second window. Activation is handled before the focus is set, and the events that
    // follow the focus change are handled before the caller grabs.
    void show(bool active) {
        window.show();
        other.resize(50, 50);
        other.show();
        (active ? static_cast<QWidget&>(window) : other).activateWindow();
        QApplication::processEvents();
        focusSink->setFocus();
        QApplication::processEvents();
    }

    // The pointer rests where no control is.
    void park() { pointAt(client, QPoint(745, 10)); }

    QMainWindow window;
    QWidget other;
    QWidget* client = new QWidget;
    QPushButton* focusSink;
    QLabel* label;
    QLabel* boldLabel;
    QPushButton* button;
    QPushButton* hoveredButton;
    QPushButton* pressedButton;
    PressButton* checkedButton;
    PressButton* checkedHoveredButton;
    PressButton* boldButton;
    QLineEdit* edit;
    QLineEdit* readOnlyEdit;
    QComboBox* editableCombo;
    QComboBox* listCombo;
    QPlainTextEdit* memo;
    QPlainTextEdit* readOnlyMemo;
    QTextEdit* richText;
    QTextEdit* readOnlyRichText;
    ListBox* list;
    ListBox* selectedList;
    ListBox* hoveredList;
    QCheckBox* checkBox;
    QCheckBox* checkedBox;
    QRadioButton* radio;
    QGroupBox* group;
    QLabel* groupLabel;
    QTableView* grid;
    QStandardItemModel gridModel;
    QProgressBar* emptyProgress;
    QProgressBar* fullProgress;
    StatusBar* panels;
    QScrollBar* vertical;
    QScrollBar* horizontal;
    QAction* menuBarEntry;
    QAction* toolAction;
    QAction* checkedToolAction;
    QAction* hoveredToolAction;
    QMenu menu;
    QAction* menuEntry;
    QAction* selectedMenuEntry;
    QMessageBox box;
};

// One kind of text to measure: the name for the report, the widget to grab, the place to look and
// the way to write. The area is a function so that it is worked out at the time of measuring, when
// the window is shown and laid out.
struct Probe {
    QString kind;
    QWidget* surface;
    std::function<QRect()> area;
    std::function<void(const QString&)> write;
};

// The probes on the window itself, drawn as it is active or not.
std::vector<Probe> windowProbes(Specimen& s) {
    QWidget* w = &s.window;
    const auto on = [w](QWidget* control) { return [w, control] { return areaIn(w, control); }; };
    const auto labelText = [](QLabel* label) { return [label](const QString& t) { label->setText(t); }; };
    const auto buttonText = [](QAbstractButton* button) {
        return [button](const QString& t) { button->setText(t); };
    };
    const auto lineText = [](QLineEdit* edit) { return [edit](const QString& t) { edit->setText(t); }; };
    const auto memoText = [](QPlainTextEdit* memo) {
        return [memo](const QString& t) { memo->setPlainText(t); };
    };
    const auto richText = [](QTextEdit* text) { return [text](const QString& t) { text->setPlainText(t); }; };
    const auto firstEntry = [](ListBox* list) {
        return [list](const QString& t) { list->item(0)->setText(t); };
    };
    // Cells and headers use the whole grid as their area: measureText looks at changed pixels
    // alone, so the one cell written to stands out by itself.
    const auto cell = [&s](int row, int column) {
        return
            [&s, row, column](const QString& t) { s.gridModel.setData(s.gridModel.index(row, column), t); };
    };
    const auto header = [&s](Qt::Orientation orientation, int section) {
        return [&s, orientation, section](const QString& t) {
            s.gridModel.setHeaderData(section, orientation, t);
        };
    };
    const auto actionText = [](QAction* action) {
        return [action](const QString& t) { action->setText(t); };
    };
    // The pointer moves before each write, so the control is hovered in both pictures that
    // measureText compares.
    const auto hovered = [](QWidget* widget, std::function<void(const QString&)> write) {
        return [widget, write](const QString& t) {
            pointAt(widget);
            write(t);
        };
    };
    QToolBar* tools = s.window.findChild<QToolBar*>();
    return {
        {QStringLiteral("label"), w, on(s.label), labelText(s.label)},
        {QStringLiteral("bold label"), w, on(s.boldLabel), labelText(s.boldLabel)},
        {QStringLiteral("button"), w, on(s.button), buttonText(s.button)},
        {QStringLiteral("button, hovered"), w, on(s.hoveredButton),
         hovered(s.hoveredButton, buttonText(s.hoveredButton))},
        {QStringLiteral("button, pressed"), w, on(s.pressedButton), buttonText(s.pressedButton)},
        {QStringLiteral("button, checked"), w, on(s.checkedButton), buttonText(s.checkedButton)},
        {QStringLiteral("button, checked and hovered"), w, on(s.checkedHoveredButton),
         hovered(s.checkedHoveredButton, buttonText(s.checkedHoveredButton))},
        {QStringLiteral("button, bold"), w, on(s.boldButton), buttonText(s.boldButton)},
        {QStringLiteral("edit"), w, on(s.edit), lineText(s.edit)},
        {QStringLiteral("edit, read-only"), w, on(s.readOnlyEdit), lineText(s.readOnlyEdit)},
        {QStringLiteral("combo box with an edit part"), w, on(s.editableCombo),
         [&s](const QString& t) { s.editableCombo->setEditText(t); }},
        {QStringLiteral("combo box"), w, on(s.listCombo),
         [&s](const QString& t) { s.listCombo->setItemText(0, t); }},
        {QStringLiteral("memo"), w, on(s.memo), memoText(s.memo)},
        {QStringLiteral("memo, read-only"), w, on(s.readOnlyMemo), memoText(s.readOnlyMemo)},
        {QStringLiteral("rich text"), w, on(s.richText), richText(s.richText)},
        {QStringLiteral("rich text, read-only"), w, on(s.readOnlyRichText), richText(s.readOnlyRichText)},
        {QStringLiteral("list entry"), w, on(s.list), firstEntry(s.list)},
        {QStringLiteral("list entry, selected"), w, on(s.selectedList), firstEntry(s.selectedList)},
        {QStringLiteral("list entry, hovered"), w, on(s.hoveredList),
         [&s](const QString& t) {
             // Aims at the middle of the first row, in the viewport's coordinates, which
             // visualItemRect uses; the middle of the whole list could fall on another row or
             // below the rows.
             pointAt(s.hoveredList->viewport(),
                     s.hoveredList->visualItemRect(s.hoveredList->item(0)).center());
             s.hoveredList->item(0)->setText(t);
         }},
        {QStringLiteral("check box"), w, on(s.checkBox), buttonText(s.checkBox)},
        {QStringLiteral("check box, checked"), w, on(s.checkedBox), buttonText(s.checkedBox)},
        {QStringLiteral("radio button"), w, on(s.radio), buttonText(s.radio)},
        {QStringLiteral("group frame title"), w, on(s.group),
         [&s](const QString& t) { s.group->setTitle(t); }},
        {QStringLiteral("label in a group frame"), w, on(s.groupLabel), labelText(s.groupLabel)},
        {QStringLiteral("grid cell"), w, on(s.grid), cell(0, 0)},
        {QStringLiteral("grid cell, alternate row"), w, on(s.grid), cell(1, 0)},
        {QStringLiteral("grid cell, selected"), w, on(s.grid), cell(2, 0)},
        {QStringLiteral("grid column header"), w, on(s.grid), header(Qt::Horizontal, 1)},
        {QStringLiteral("grid row header"), w, on(s.grid), header(Qt::Vertical, 1)},
        {QStringLiteral("progress text on the empty bar"), w, on(s.emptyProgress),
         [&s](const QString& t) { s.emptyProgress->setFormat(t); }},
        {QStringLiteral("progress text on the filled bar"), w, on(s.fullProgress),
         [&s](const QString& t) { s.fullProgress->setFormat(t); }},
        {QStringLiteral("status bar panel"), w, on(s.panels),
         [&s](const QString& t) { s.panels->setPanelText(1, t); }},
        {QStringLiteral("status bar message"), w, on(s.window.statusBar()),
         [&s](const QString& t) { s.window.statusBar()->showMessage(t); }},
        {QStringLiteral("menu bar entry"), w, on(s.window.menuBar()), actionText(s.menuBarEntry)},
        {QStringLiteral("tool bar button"), w, on(tools), actionText(s.toolAction)},
        {QStringLiteral("tool bar button, checked"), w, on(tools), actionText(s.checkedToolAction)},
        {QStringLiteral("tool bar button, hovered"), w, on(tools),
         hovered(tools->widgetForAction(s.hoveredToolAction), actionText(s.hoveredToolAction))},
    };
}

// The measure itself, on a sheet that sets a field's background and lets its text inherit a colour
// meant for the window: the text of the edit must come out unreadable and the label's readable.
TEST(TextMeasureTest, TakesTheColoursQtDrawsInheritedOnesIncluded) {
    // Set on the application, so it reaches the Specimen made afterwards. The edit gets the
    // window's dark text on its own dark field, about 1.2:1, while the label has the same text on
    // #f0f0f0, about 14:1.
    qApp->setStyleSheet(
        QStringLiteral("QWidget { color: #222222; } QMainWindow { background-color: #f0f0f0; } "
                       "QLineEdit { background-color: #303030; border: none; }"));
    Specimen s;
    s.show(true);
    const Measured edit =
        measureText(&s.window, areaIn(&s.window, s.edit), [&s](const QString& t) { s.edit->setText(t); });
    const Measured label =
        measureText(&s.window, areaIn(&s.window, s.label), [&s](const QString& t) { s.label->setText(t); });
    // Cleared before the first ASSERT, which leaves the test when it fails; the sheet would
    // otherwise stay on the application for the tests that follow. The results are plain values
    // and no longer need it.
    qApp->setStyleSheet(QString());
    ASSERT_TRUE(edit.found);
    EXPECT_EQ(QColor(edit.text), QColor(0x22, 0x22, 0x22));
    EXPECT_EQ(QColor(edit.background), QColor(0x30, 0x30, 0x30));
    EXPECT_NEAR(edit.ratio, contrastRatio(qRgb(0x22, 0x22, 0x22), qRgb(0x30, 0x30, 0x30)), 1e-9);
    EXPECT_LT(edit.ratio, textContrast);
    ASSERT_TRUE(label.found);
    EXPECT_EQ(QColor(label.background), QColor(0xf0, 0xf0, 0xf0)) << "a label shows its window through";
    EXPECT_GT(label.ratio, textContrast);
}

// What a user reads in a skin, kind by kind, as "kind: ratio" for every kind below the bar.
class SkinContrastTest : public ::testing::TestWithParam<QString> {
protected:
    // The folder and the name have to be in place when the skin is switched on. A failed ASSERT
    // here keeps the test body from running, so a skin that does not load is not reported as a
    // series of contrast failures.
    void SetUp() override {
        manager.setSkinDirectory(QStringLiteral(LARVENTA_SKINS));
        manager.setSkinName(GetParam());
        manager.switchOn();
        ASSERT_TRUE(manager.skinLoaded()) << "the bundled skin loads whole";
    }
    void TearDown() override { qApp->setStyleSheet(QString()); }

    // Notes a failure and goes on, so that one run lists all the unreadable kinds of a skin. Text
    // that was not found counts as a failure too, since a control that shows nothing must not
    // pass. A ratio equal to the bar passes.
    void check(const QString& kind, const Measured& measured, double bar = textContrast) {
        if (!measured.found) {
            failures << kind + QStringLiteral(": no text found");
        } else if (measured.ratio < bar) {
            // Gives, for example, "edit [active window]: 1.21 (#222222 on #303030)".
            failures << QStringLiteral("%1: %2 (%3 on %4)")
                            .arg(kind)
                            .arg(measured.ratio, 0, 'f', 2)
                            .arg(QColor(measured.text).name(), QColor(measured.background).name());
        }
        ++checked;
    }

    SkinManager manager;
    QStringList failures;
    int checked = 0;
};

TEST_P(SkinContrastTest, EveryControlKindKeepsItsTextReadable) {
    Specimen s;
    for (const bool active : {true, false}) {
        const QString state =
            active ? QStringLiteral(" [active window]") : QStringLiteral(" [inactive window]");
        s.show(active);
        // If the platform ignored the request, both rounds would measure the same colours and one
        // state would go untested.
        ASSERT_EQ(s.window.isActiveWindow(), active);
        for (const Probe& probe : windowProbes(s)) {
            s.park();
            check(probe.kind + state, measureText(probe.surface, probe.area(), probe.write));
        }
        // The menu bar takes its hover from the move itself, which the test library's moves do not
        // deliver to it.
        QMenuBar* bar = s.window.menuBar();
        // The entry was made with no text. The probe loop has left the half blocks in it, so it
        // has a real width and its centre is a usable point.
        const QPointF at = bar->actionGeometry(s.menuBarEntry).center();
        QMouseEvent move(QEvent::MouseMove, at, bar->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(bar, &move);
        ASSERT_EQ(s.window.menuBar()->activeAction(), s.menuBarEntry);
        check(QStringLiteral("menu bar entry, hovered") + state,
              measureText(s.window.menuBar(), s.window.menuBar()->rect(),
                          [&s](const QString& t) { s.menuBarEntry->setText(t); }));
        s.park();
    }

    s.menu.popup(QPoint(100, 100));
    QApplication::processEvents();
    const QRect wholeMenu = s.menu.rect();
    check(QStringLiteral("menu entry"),
          measureText(&s.menu, wholeMenu, [&s](const QString& t) { s.menuEntry->setText(t); }));
    s.menu.setActiveAction(s.selectedMenuEntry);
    check(QStringLiteral("menu entry, selected"),
          measureText(&s.menu, wholeMenu, [&s](const QString& t) { s.selectedMenuEntry->setText(t); }));
    s.menu.hide();

    s.listCombo->showPopup();
    QApplication::processEvents();
    // The open list is a window of its own, so the grab is taken from there and not from the main
    // window.
    QWidget* dropDown = s.listCombo->view()->window();
    const auto entry = [&s](int row) {
        return [&s, row](const QString& t) { s.listCombo->setItemText(row, t); };
    };
    // Row 0 becomes the current one, so one open list shows both a highlighted and a plain entry.
    s.listCombo->view()->setCurrentIndex(s.listCombo->model()->index(0, 0));
    check(QStringLiteral("drop-down entry, current"), measureText(dropDown, dropDown->rect(), entry(0)));
    check(QStringLiteral("drop-down entry"), measureText(dropDown, dropDown->rect(), entry(1)));
    s.listCombo->hidePopup();

    s.box.show();
    QApplication::processEvents();
    // The object name is the one Qt gives the text label of a message box; the ASSERT catches a Qt
    // that names it otherwise.
    QLabel* boxText = s.box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(boxText, nullptr);
    check(QStringLiteral("message box text"),
          measureText(&s.box, areaIn(&s.box, boxText), [&s](const QString& t) { s.box.setText(t); }));
    QAbstractButton* ok = s.box.button(QMessageBox::Ok);
    check(QStringLiteral("message box button"),
          measureText(&s.box, areaIn(&s.box, ok), [ok](const QString& t) { ok->setText(t); }));
    s.box.hide();

    QToolTip::showText(s.button->mapToGlobal(QPoint(5, 5)), fullBlocks, s.button);
    QApplication::processEvents();
    QWidget* tip = nullptr;
    // Qt's tip widget is a private class, so it is found by its class name among the top-level
    // windows and written to through its QLabel base.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->inherits("QTipLabel") && top->isVisible()) {
            tip = top;
        }
    }
    ASSERT_NE(tip, nullptr);
    check(QStringLiteral("tool tip"),
          measureText(tip, tip->rect(), [tip](const QString& t) { static_cast<QLabel*>(tip)->setText(t); }));
    QToolTip::hideText();

    EXPECT_TRUE(failures.isEmpty()) << GetParam().toStdString() << ", below " << textContrast << ":1\n  "
                                    << failures.join(QStringLiteral("\n  ")).toStdString();
    // Guards against probes dropping out unnoticed. Each of the two rounds checks 37 window probes
    // and the hovered menu bar entry, which makes 76; two menu entries, two drop-down entries, two
    // message box parts and the tool tip bring it to 83.
    EXPECT_GT(checked, 70);
}

TEST_P(SkinContrastTest, ScrollBarHandlesStandOutFromTheirGrooves) {
    Specimen s;
    s.show(true);
    for (QScrollBar* bar : {s.vertical, s.horizontal}) {
        const QImage drawn = render(bar);
        // The bar's own initStyleOption is protected, so the option is filled by hand. The style
        // works out the handle from these values; if they differed from the bar's, the rectangles
        // would not match the picture.
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = bar->orientation();
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.pageStep = bar->pageStep();
        option.singleStep = bar->singleStep();
        option.subControls = QStyle::SC_All;
        const QRect handle =
            bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
        const QRect groove =
            bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddPage, bar);
        ASSERT_FALSE(handle.isEmpty());
        ASSERT_FALSE(groove.isEmpty());
        // One pixel from the middle of each part stands for it, away from borders and rounded
        // corners. The ratio is filled in on the next line from the two colours just read.
        Measured measured{true, 0, drawn.pixel(handle.center()), drawn.pixel(groove.center())};
        measured.ratio = contrastRatio(measured.text, measured.background);
        check(bar->orientation() == Qt::Vertical ? QStringLiteral("vertical scroll bar")
                                                 : QStringLiteral("horizontal scroll bar"),
              measured, componentContrast);
    }
    EXPECT_TRUE(failures.isEmpty()) << GetParam().toStdString() << ", below " << componentContrast << ":1\n  "
                                    << failures.join(QStringLiteral("\n  ")).toStdString();
}

// chopped(4) takes off ".qss", so that "night.qss" gives "night", the form setSkinName is given. A
// folder without sheets gives an empty list and leaves the parameterised tests without cases; the
// minimum in BundledSkinsTest then fails.
QStringList bundledSkins() {
    QStringList names;
    for (const QString& file :
         QDir(QStringLiteral(LARVENTA_SKINS)).entryList({QStringLiteral("*.qss")}, QDir::Files)) {
        names << file.chopped(4);
    }
    return names;
}

INSTANTIATE_TEST_SUITE_P(Bundled, SkinContrastTest, ::testing::ValuesIn(bundledSkins()),
                         [](const ::testing::TestParamInfo<QString>& skin) {
                             // The skin's name becomes part of the test name, where GoogleTest
                             // accepts letters, digits and underscores and refuses duplicates, so
                             // the sheets' file names have to keep to that.
                             return skin.param.toStdString();
                         });

TEST(BundledSkinsTest, AtLeastEightSkinsAmongThemLightAndDarkOnes) {
    SkinManager manager;
    manager.setSkinDirectory(QStringLiteral(LARVENTA_SKINS));
    QStringList light;
    QStringList dark;
    for (const QString& name : bundledSkins()) {
        manager.setSkinName(name);
        manager.switchOn();
        QMainWindow window;
        window.setCentralWidget(new QWidget);
        window.resize(100, 100);
        // The middle of the 100 by 100 window is plain background. As luminances, #f0f0f0 is about
        // 0.87 and #303030 about 0.03, so they fall on either side of 0.2.
        const double background = luminance(render(&window).pixel(50, 50));
        (background < 0.2 ? dark : light) << name;
    }
    qApp->setStyleSheet(QString());
    EXPECT_GE(light.size() + dark.size(), 8);
    EXPECT_FALSE(light.isEmpty());
    EXPECT_FALSE(dark.isEmpty());
}

} // namespace
