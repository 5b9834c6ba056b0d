#pragma once

#include <QWidget>
#include <memory>

class BrowserEngine;
class Services;

// The browser pane of a window (WebBrowser1). The engine behind it comes from the platform seam, so a
// test sees every navigation without a browser engine running.
class BrowserPane : public QWidget {
    Q_OBJECT
public:
    BrowserPane(Services& services, QWidget* parent);
    ~BrowserPane() override;

    void navigate(const QString& path);
    QString currentPath() const { return path; }

private:
    std::unique_ptr<BrowserEngine> engine;
    QString path;
};
