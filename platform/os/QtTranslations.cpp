/*
 * Loads Qt's own Russian catalogues and installs those found on the application object, which must
 * exist by the time of the call.
 */
#include "platform/os/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace os {
void loadRussianQtTranslations() {
    const QString directory = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString& catalogue : {QStringLiteral("qtbase"), QStringLiteral("qtwebengine")}) {
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(QLocale(QLocale::Russian), catalogue, QStringLiteral("_"), directory)) {
            QCoreApplication::installTranslator(translator);
        } else {
            // A missing catalogue is passed over: the other is still tried.
            delete translator;
        }
    }
}
} // namespace os
