#include "EngineLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

QFunctionPointer engineLibraryEntry(const char* symbol, QString* error) {
    static QLibrary library;
    if (library.fileName().isEmpty()) {
        library.setFileName(
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("liblarventa_webengine")));
        library.setLoadHints(QLibrary::PreventUnloadHint);
    }
    const QFunctionPointer entry = library.resolve(symbol);
    if (!entry && error) {
        *error = library.errorString();
    }
    return entry;
}
