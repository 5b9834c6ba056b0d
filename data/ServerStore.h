#pragma once

#include "data/Store.h"

#include <QtGlobal>
#include <memory>

// A store on a PostgreSQL server: what it has beside the Store interface. It lives in the library
// liblarventa_postgres beside the program, opened only when a working directory's tables are on a
// server, so that the program working on base.mdb never maps libpq and what it brings (TLS, Kerberos,
// LDAP); ServerStores (ServerStores.h) opens it and reaches it through the entry points below.
class ServerStore : public Store {
public:
    // Whether the tables must be there, or are still to be made in an empty database.
    enum class Tables { Required, ToBeMade };
    // The process's one session with the server, which every Database naming it shares, or a session
    // of its own (a second client, in tests and tools).
    enum class Sharing { Shared, Own };

    // The roles of the course whose tables are in this database: the lab role the lab PCs connect as,
    // which reads lectures, questions, skins and present and only moves the skins mark, and the
    // teachers' group, whose members (one role per teacher) change the course, the accounts only when
    // they are its administrators. Made or brought up to date (a course made by an earlier version
    // too); run by the server's administrator.
    virtual void createRoles() = 0;
    virtual QString labRole() const = 0;
    // This session's connection text with the lab role as its user: what base.conn holds.
    virtual QString labConnection() const = 0;
    // What the server's administrator must change before the lab's PCs and teachers can connect over
    // the network (the program sends passwords there only over TLS); empty when nothing.
    virtual QString networkAdvice() = 0;
    // The server role a teacher of this course logs in as: named after the database and a hash of it
    // and the login, so that the server's list of roles shows no login and the same login in two
    // courses on one server names two roles.
    virtual QString teacherRole(const QString& login) const = 0;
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
