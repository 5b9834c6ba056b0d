#pragma once

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <vector>

// Small helpers that give Qt widgets the behaviour the windows rely on.

// A counter kept as a label's text, read back as a number. Throws when the text is not a whole number.
int labelInteger(const QLabel* label);

// A password edit that shows every typed character as "*", whatever the style or the skin would draw.
void showPasswordAsStars(QLineEdit* edit);

// Makes a screen reader name every combo box by its accessible name and read its text as its value;
// Qt's own reading on this desktop names it by the text. The box keeps the rest of Qt's reading: its
// list of entries as its child and the actions that open it. Takes effect once, for the whole program.
void nameComboBoxesByTheirLabel();

// The wait cursor over the whole program while it lives, for work the user has to wait for.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Bold type is the mark of answered questions and chosen answers, so it is read back from the font.
void setBold(QWidget* widget, bool bold);
bool isBold(const QWidget* widget);

// A list box whose click event fires when the user selects an entry, with the mouse or the keyboard,
// and never when code selects one.
class ListBox : public QListWidget {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent);
    // The selected position, -1 when nothing is selected.
    int itemIndex() const;
    // Selects from code: no click event.
    void setItemIndex(int index);
    QString itemText(int index) const;
    // Appends the entries in one step. Entries of one line each all get the same height, so a long
    // list needs no measuring of every entry.
    void appendEntries(const QStringList& entries);
    // The list as clear() and appendEntries(entries) leave it: nothing selected, no current entry,
    // scrolled where it was as far as the entries reach. Entries that already read so are kept, so a
    // list filled again with what it shows (a window coming back over unchanged data) makes no new
    // entries.
    void replaceEntries(const QStringList& entries);

Q_SIGNALS:
    void userClicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Every entry shows its whole text as a tooltip, for titles longer than the list is wide.
    bool viewportEvent(QEvent* event) override;

private:
    // The entries appendEntries put in since the list was last empty, while nothing else has
    // changed its entries: what replaceEntries compares with, without reading every entry back.
    QStringList appended;
    bool onlyAppended = true;
    bool appending = false;
};

// A button that can be shown pressed, like the current question's button. Only code presses it:
// a click by the user runs its handler and leaves the pressed state to the handler.
class PressButton : public QPushButton {
    Q_OBJECT
public:
    PressButton(const QString& caption, QWidget* parent);
    void setPressed(bool pressed) { setChecked(pressed); }
    bool isPressed() const { return isChecked(); }

protected:
    void nextCheckState() override {}
};

// A status bar of panels, placed by its window like any other control: each panel at least the width
// given, and wider where its text needs it.
class StatusBar : public QFrame {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent);
    void addPanel(int width, Qt::Alignment alignment, const QString& text = {});
    QString panelText(int index) const;
    void setPanelText(int index, const QString& text);
    int panelCount() const { return int(panels.size()); }

private:
    std::vector<QLabel*> panels;
};
