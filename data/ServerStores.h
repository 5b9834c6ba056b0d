#pragma once

#include "data/ServerStore.h"

#include <QString>
#include <memory>

// Opens liblarventa_postgres from beside the program at the first use of a server and calls it. Throws
// DatabaseError, the library's own or one saying it is missing.
namespace ServerStores {
QString readConnectionFile(const QString& path);
std::shared_ptr<ServerStore> open(const QString& connection, ServerStore::Tables tables,
                                  ServerStore::Sharing sharing);
} // namespace ServerStores
