#pragma once

#include "data/Store.h"

#include <QtGlobal>
#include <memory>

// A store on a PostgreSQL server: a store that keeps accounts and roles of its own. It lives in the library
// liblarventa_postgres beside the program, opened only when a working directory's tables are on a
// server, so that the program working on base.mdb never maps libpq and what it brings (TLS, Kerberos,
// LDAP); ServerStores (ServerStores.h) opens it and reaches it through the entry points below.
class ServerStore : public Store, public StoreAccounts {
public:
    // Whether the tables must be there, or are still to be made in an empty database.
    enum class Tables { Required, ToBeMade };
    // The process's one session with the server, which every Database naming it shares, or a session
    // of its own (a second client, in tests and tools).
    enum class Sharing { Shared, Own };

    StoreAccounts* accounts() final { return this; }
};

// The entry points of liblarventa_postgres, resolved by name when a server is first named. The library
// defines them under these very declarations; each keeps to the convention of core/LibraryEntry.h, its
// error the message of the DatabaseError the store threw.
extern "C" {
// The connection text of base.conn: its one line. Refuses an empty or malformed text and one that
// holds a password.
Q_DECL_EXPORT bool larventaReadServerConnectionFile(const QString& path, QString& connection, QString& error);
// The session with the server the text names (see ServerStore::Sharing); refuses a server that cannot
// be reached or lacks the program's tables, unless they are to be made.
Q_DECL_EXPORT bool larventaOpenServerStore(const QString& connection, ServerStore::Tables tables,
                                           ServerStore::Sharing sharing, std::shared_ptr<ServerStore>& opened,
                                           QString& error);
}
