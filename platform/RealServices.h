/*
 * Implements the services with real dialogs, engines and clocks; it adds no state of its own,
 * since the owner of the boxes is kept in the base class, whose startWork() is used unchanged.
 */
#pragma once

#include "platform/Services.h"

// The seam as the desktop provides it.
class RealServices : public Services {
public:
    void messageBox(const QString& text) override;
    void warningBox(const QString& text) override;
    bool questionBox(const QString& text) override;
    void errorBox(const QString& text) override;
    std::unique_ptr<BrowserEngine> browserEngine(QWidget* pane) override;
    std::unique_ptr<WordApplication> createWordApplication() override;
    void followMovedFiles(const os::FileMoves& moves) override;
    void waitForOutsideWindows() override;
    void startShellScript(const QString& fileName, const QByteArray& text) override;
    QString openFileName(const QString& caption, const QString& filter) override;
    SaveChoice saveFileName(const QString& caption, const QString& suggested,
                            const QStringList& filters) override;
    // paint may be called more than once before this returns, and is not kept afterwards.
    void printPreview(const QString& title, const std::function<void(QPagedPaintDevice&)>& paint) override;
    QDate today() override;
    quint64 clockTicks() override;
};
