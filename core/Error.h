#pragma once

#include <QString>
#include <stdexcept>

// The root of every failure the program reports: a Russian message for the error box. The layers
// never show anything themselves; they throw, and the guard around every window handler shows it.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message)
        : std::runtime_error(message.toStdString())
        , text(message) {}
    QString message() const { return text; }

private:
    QString text;
};
