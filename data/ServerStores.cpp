/*
 * Passes two requests, reading a connection file and opening a server session, to functions found
 * by name in liblarventa_postgres. entryPoint gives a callable pointer or throws DatabaseError;
 * the called function fills its result and error through references, and libraryEntry::require
 * receives the outcome. No pointer is kept here, so each request asks for its function again.
 */
#include "data/ServerStores.h"

#include "core/LibraryEntry.h"
#include "core/PrivateLibrary.h"
#include "data/Errors.h"

namespace {

template<typename Function> Function entryPoint(const char* name) {
    QString error;
    const Function found =
        privateLibrary::function<Function>(QStringLiteral("liblarventa_postgres"), name, error);
    if (!found) {
        throw DatabaseError(
            QStringLiteral("Не удаётся открыть библиотеку программы для работы с сервером PostgreSQL %1. "
                           "Установите программу заново.")
                .arg(error));
    }
    return found;
}

} // namespace

namespace ServerStores {

QString readConnectionFile(const QString& path) {
    QString connection;
    QString error;
    // decltype takes the signature from the declaration in ServerStore.h, so a changed signature
    // follows here by itself; the name in the string must be kept equal to it by hand.
    libraryEntry::require<DatabaseError>(entryPoint<decltype(&larventaReadServerConnectionFile)>(
                                             "larventaReadServerConnectionFile")(path, connection, error),
                                         error);
    return connection;
}

std::shared_ptr<ServerStore> open(const QString& connection, ServerStore::Tables tables,
                                  ServerStore::Sharing sharing) {
    std::shared_ptr<ServerStore> opened;
    QString error;
    libraryEntry::require<DatabaseError>(
        entryPoint<decltype(&larventaOpenServerStore)>("larventaOpenServerStore")(connection, tables, sharing,
                                                                                  opened, error),
        error);
    return opened;
}

} // namespace ServerStores
