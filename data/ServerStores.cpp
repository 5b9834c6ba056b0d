#include "data/ServerStores.h"

#include "data/Errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace {

// Beside the program, as its other private library; a tool without an application object finds its
// own file through the process.
QString libraryFile() {
    const QString directory = QCoreApplication::instance()
                                  ? QCoreApplication::applicationDirPath()
                                  : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    return QDir(directory).filePath(QStringLiteral("liblarventa_postgres"));
}

// The library stays loaded once opened (Qt keeps it for the process); resolving again is a lookup.
template<typename Function> Function entryPoint(Function, const char* name) {
    QLibrary library(libraryFile());
    library.setLoadHints(QLibrary::PreventUnloadHint);
    const auto function = reinterpret_cast<Function>(library.resolve(name));
    if (!function) {
        throw DatabaseError(QStringLiteral("Не удаётся открыть библиотеку программы для работы с сервером "
                                           "PostgreSQL «%1»: %2. Установите программу заново.")
                                .arg(QDir::toNativeSeparators(library.fileName()), library.errorString()));
    }
    return function;
}

} // namespace

namespace ServerStores {

QString readConnectionFile(const QString& path) {
    QString connection;
    entryPoint(&larventaReadServerConnectionFile, "larventaReadServerConnectionFile")(path, connection);
    return connection;
}

std::shared_ptr<ServerStore> open(const QString& connection, ServerStore::Tables tables,
                                  ServerStore::Sharing sharing) {
    std::shared_ptr<ServerStore> opened;
    entryPoint(&larventaOpenServerStore, "larventaOpenServerStore")(connection, tables, sharing, opened);
    return opened;
}

} // namespace ServerStores
