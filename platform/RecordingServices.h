#pragma once

#include "platform/Services.h"

#include <QStringList>
#include <vector>

// The recording side of the seam: boxes are noted instead of shown, navigations and started programs
// are listed, and the clock reads what the test sets.
class RecordingServices : public Services {
public:
    struct Navigation {
        QString pane; // "Form1.WebBrowser1"
        QString path;
    };

    void messageBox(const QString& text) override { messages << text; }
    void errorBox(const QString& text) override { errors << text; }
    std::unique_ptr<BrowserEngine> browserEngine(QWidget* pane) override;
    void startProgram(const QString& command) override { startedPrograms << command; }
    QDate today() override { return date; }
    quint64 clockTicks() override { return ticks++; }

    QStringList messages;
    QStringList errors;
    QStringList startedPrograms;
    std::vector<Navigation> navigations;
    QDate date = QDate(2026, 12, 20);
    quint64 ticks = 1;
};
