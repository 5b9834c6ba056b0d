/*
 * Runs an editor script inside a loaded page and carries calls and answers between it and C++. The
 * order is open, then makeEditable once the page has loaded, then call or callAndWait, since both
 * reach an object that the script must have set up. Answers return through callbacks, while the
 * script's own notices arrive as console messages and leave as a signal.
 */
#include "engine/EditedPage.h"

#include "core/Error.h"
#include "engine/ArchivePage.h"
#include "engine/MhtSchemeHandler.h"

#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <memory>

namespace {

constexpr int scriptTimeout = 30000;

const QString& editorScript() {
    static const QString script = [] {
        QFile file(QStringLiteral(":/page-editor/PageEditor.js"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }();
    return script;
}

} // namespace

EditedPage::EditedPage(QObject* parent)
    : QWebEnginePage(parent) {
    // A file:/// picture pasted from elsewhere stays out of the page, as does anything from the network:
    // the profile's filter lets only the program's own scheme through (ArchivePage.h).
    restrictToArchive(settings());
}

void EditedPage::open(const QUrl& address) {
    // Set before the load starts, because acceptNavigationRequest compares every address with it.
    host = address.host();
    setUrl(address);
}

void EditedPage::makeEditable(bool caretAtEnd, const std::function<void(bool)>& done) {
    run(editorScript(), [this, caretAtEnd, done](const QVariant& installed) {
        if (!installed.toBool()) {
            done(false);
            return;
        }
        // Success means the script was installed; what placeCaret returns is not looked at.
        call(QStringLiteral("placeCaret"), {caretAtEnd}, [done](const QVariant&) { done(true); });
    });
}

QString EditedPage::callOf(const QString& function, const QVariantList& arguments) {
    const QByteArray list =
        QJsonDocument(QJsonArray::fromVariantList(arguments)).toJson(QJsonDocument::Compact);
    // A JSON array is also a JavaScript array literal, so quoting is done by the serializer:
    // placeCaret with true becomes window.larventaEditor.placeCaret.apply(null, [true]). Both
    // places are filled in one arg call, so a %1 inside the arguments stays text. The function
    // name goes in unquoted.
    return QStringLiteral("window.larventaEditor.%1.apply(null, %2)").arg(function, QString::fromUtf8(list));
}

void EditedPage::call(const QString& function, const QVariantList& arguments,
                      const std::function<void(const QVariant&)>& done) {
    run(callOf(function, arguments), done);
}

void EditedPage::run(const QString& script, const std::function<void(const QVariant&)>& done) {
    // The answer comes later, when the page may already be destroyed; done is then not called.
    QPointer<EditedPage> self(this);
    runJavaScript(script, QWebEngineScript::ApplicationWorld, [self, done](const QVariant& result) {
        if (self && done) {
            done(result);
        }
    });
}

QVariant EditedPage::callAndWait(const QString& function, const QVariantList& arguments) {
    // Shared with the callback, which may come after the wait has given up.
    struct Wait {
        QEventLoop loop;
        QVariant result;
        bool done = false;
    };
    auto wait = std::make_shared<Wait>();
    runJavaScript(callOf(function, arguments), QWebEngineScript::ApplicationWorld,
                  [wait](const QVariant& result) {
                      wait->result = result;
                      wait->done = true;
                      wait->loop.quit();
                  });
    // The loop is the timer's context, so a timer still pending when the loop is destroyed never
    // fires.
    QTimer::singleShot(scriptTimeout, &wait->loop, &QEventLoop::quit);
    // A quit before exec would be lost, so an answer that is already here must skip the loop.
    if (!wait->done) {
        wait->loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // The flag tells a timeout from an answer that is itself an invalid QVariant.
    if (!wait->done) {
        throw Error(QStringLiteral("Редактор страниц не отвечает."));
    }
    return wait->result;
}

void EditedPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int,
                                          const QString&) {
    // Only the editor's script writes to the console: the page's own scripts never run.
    static const QRegularExpression report(QStringLiteral(R"(^larventa:(\w+) (\d+)$)"));
    // "larventa:changed 12" emits reported("changed", 12); a message of another form is dropped.
    const auto match = report.match(message);
    if (match.hasMatch()) {
        Q_EMIT reported(match.captured(1), match.captured(2).toInt());
    }
}

// Unlike in ArchivePage, the navigation type does not matter: even a typed address must match the
// opened host.
bool EditedPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool) {
    return url.scheme() == QString::fromLatin1(MhtSchemeHandler::scheme()) && url.host() == host;
}
