#pragma once

#include <QUrl>
#include <QVariant>
#include <QWebEnginePage>
#include <functional>

// A page in Qt WebEngine's editing mode. The page's own scripts stay off; the editor's script runs in
// the application's script world, the only one that runs with them off, and is reached through call().
// The page never gives way to another, which would lose the edit (a dropped file, a link, a form), and
// reaches no local file.
class EditedPage : public QWebEnginePage {
    Q_OBJECT
public:
    explicit EditedPage(QObject* parent);

    // Loads the page at the address; only its host's addresses are let in.
    void open(const QUrl& address);
    // Makes the loaded page editable, with the caret at its start or end; done(false) when it could not.
    void makeEditable(bool caretAtEnd, const std::function<void(bool)>& done);
    // Calls a function of the editor's script with the arguments; done gets its result.
    void call(const QString& function, const QVariantList& arguments = {},
              const std::function<void(const QVariant&)>& done = {});
    // The same, waiting for the result; the user's input waits meanwhile. Throws an Error when the page
    // does not answer.
    QVariant callAndWait(const QString& function, const QVariantList& arguments = {});

Q_SIGNALS:
    // The editor's script saw the page change ("changed", changes counts them) or the selection move
    // ("selection").
    void reported(const QString& kind, int changes);

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override;
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    void run(const QString& script, const std::function<void(const QVariant&)>& done);
    static QString callOf(const QString& function, const QVariantList& arguments);

    QString host;
};
