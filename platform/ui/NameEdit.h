#pragma once

#include <QLineEdit>
#include <QValidator>
#include <utility>

// What a name typed at registration (group, surname, first name) may hold. It ends up in the result
// file, whose code page is Windows-1251 and whose lines are fixed, and in that file's name: so no
// control characters, only characters Windows-1251 holds, at most 60 characters, and few enough bytes
// that surname, blank, first name and ".dat" make a file name of at most 255 bytes.
class NameValidator : public QValidator {
public:
    static constexpr int maxCharacters = 60;
    static constexpr int maxFileNameBytes = 125;

    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;
    static bool isAllowed(QChar character);

    // Whether the last text refused held a character outside the rule, rather than being too long.
    // Reading it forgets it.
    bool takeRefusedCharacters() const { return std::exchange(refusedCharacters, false); }

private:
    mutable bool refusedCharacters = false;
};

// An edit for such a name. A character typed against the rule is simply not taken. A paste or a drop
// that holds one is refused whole, and pasteRefused() is emitted so that the window can say why.
class NameEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit NameEdit(QWidget* parent);
    // What the window says when a paste is refused.
    static QString pasteRefusedMessage();

Q_SIGNALS:
    void pasteRefused();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    void inputWasRejected();

    NameValidator* rule;
    bool typing = false;
};
