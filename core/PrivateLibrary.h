#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QString>

// The program's private libraries live beside it (liblarventa_postgres, liblarventa_xlsx): each is
// opened at its first use, so that a start that needs none of them maps none of their dependencies.
namespace privateLibrary {

// Beside the program; a tool without an application object finds its own file through the process.
inline QString file(const QString& baseName) {
    const QString directory = QCoreApplication::instance()
                                  ? QCoreApplication::applicationDirPath()
                                  : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    return QDir(directory).filePath(baseName);
}

// The library's function of that name and type, or nullptr with the reason (the library or a library
// it needs missing, the name not there) in error. The library stays loaded for the process once
// opened; resolving again is a lookup. The type is given as decltype(&declaredFunction): an unevaluated
// operand, so the program never refers to the symbol itself, which only the library defines.
template<typename Function> Function function(const QString& baseName, const char* name, QString& error) {
    QLibrary library(file(baseName));
    library.setLoadHints(QLibrary::PreventUnloadHint);
    const auto found = reinterpret_cast<Function>(library.resolve(name));
    if (!found) {
        error = QStringLiteral("«%1»: %2")
                    .arg(QDir::toNativeSeparators(library.fileName()), library.errorString());
    }
    return found;
}

} // namespace privateLibrary
