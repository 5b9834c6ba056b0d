#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>
#include <memory>

class ServedArchive;

// Serves web archives to the engine under the program's own scheme. Each page shown gets a host of
// its own (larventa://p7/); the page's parts appear under the paths of their Content-Location, so
// that the page's relative references reach them. The archive is read when the engine first asks
// for it, so that navigating never waits for the file. Nothing else is served: a page reaches only
// its own archive's parts, never a local file. A plain HTML page (.htm, .html) is served alone.
class MhtSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    static QByteArray scheme();

    explicit MhtSchemeHandler(QObject* parent);
    ~MhtSchemeHandler() override;

    // Takes the file at path to be served and returns the host it is served under. A file that
    // cannot be read as an archive is served as a page that says so.
    QString serve(const QString& path);
    // The address to load for a host serve() returned.
    QUrl address(const QString& host) const;
    // Frees what a host holds once its page is no longer shown. The host still answers, reading its
    // file again, so that going back in the pane's history finds the page.
    void release(const QString& host);
    // Forgets a host that nothing can navigate to any more; it answers no request after this.
    void drop(const QString& host);

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    struct Entry {
        QString path;
        std::shared_ptr<const ServedArchive> archive;
    };

    QHash<QString, Entry> entries;
    quint64 lastHost = 0;
};
