#pragma once

#include <QByteArray>
#include <clocale>
#include <cstdlib>
#include <string>

// The process's C locale taken from the environment the way QApplication takes it at start
// (setlocale(LC_ALL, "")), under LC_ALL set to the named locale, while the object lives; then the
// environment and the locale as they were. A Russian desktop's is "ru_RU.UTF-8": its numbers have a
// decimal comma, which the C library's printf then writes. Whether it took is told by usable().
class DesktopLocale {
public:
    explicit DesktopLocale(const char* name)
        : savedVariable(qgetenv("LC_ALL"))
        , hadVariable(qEnvironmentVariableIsSet("LC_ALL"))
        , savedLocale(std::setlocale(LC_ALL, nullptr)) {
        qputenv("LC_ALL", name);
        took = std::setlocale(LC_ALL, "") != nullptr;
    }
    ~DesktopLocale() {
        if (hadVariable) {
            qputenv("LC_ALL", savedVariable);
        } else {
            qunsetenv("LC_ALL");
        }
        std::setlocale(LC_ALL, savedLocale.c_str());
    }
    DesktopLocale(const DesktopLocale&) = delete;
    DesktopLocale& operator=(const DesktopLocale&) = delete;

    bool usable() const { return took; }
    // The decimal separator printf writes now.
    static char decimalPoint() { return *std::localeconv()->decimal_point; }

private:
    QByteArray savedVariable;
    bool hadVariable;
    std::string savedLocale;
    bool took = false;
};
