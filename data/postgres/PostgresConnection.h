#pragma once

#include <QByteArray>
#include <QString>
#include <libpq-fe.h>
#include <memory>

// A session with the server as the program makes it: the base.conn text read and checked, the
// connection made with the program's TLS and password rules, and the messages for a server that
// refuses it. PostgresStore keeps the session; no other file of the library calls libpq's connect.
namespace PostgresConnection {

// How long a statement of a window may wait for a row another client holds locked, and how long any
// statement may run. A lab's transactions hold their locks for milliseconds, so a lock still held
// after a few seconds is a session left open (a console, a stopped PC): the window says so instead of
// freezing. The longest statements of the program (a search over the bank, the results index on a
// busy server) take well under a second; half a minute leaves room for a slow server and its network.
constexpr int lockWaitSeconds = 5;
constexpr int statementSeconds = 30;

// The connection text of base.conn: its one line. Throws DatabaseError for an empty or malformed
// text and for one that holds a password.
QString readConnectionFile(const QString& path);
// Throws DatabaseError when the text is not a connection string or names a password; the file,
// when given, is named in the message.
void checkConnectionText(const QString& connection, const QString& file = {});
// The text with the user replaced: what base.conn holds for the lab's PCs. The database is named
// when the text leaves it to libpq's default. A host, when given, stands for the text's own.
QString withUser(const QString& connection, const QString& database, const QString& user,
                 const QString& host = {});

struct ConnectionFree {
    void operator()(PGconn* opened) const { PQfinish(opened); }
};
using Connection = std::unique_ptr<PGconn, ConnectionFree>;

// The server as a message names it: its host (or socket directory) and port.
QString serverOf(const PGconn* opened);

// A connection as libpq makes it, its steps run here so that it is seen whether TLS came up on the way.
struct Attempt {
    Connection connection;
    bool local = false;
    bool askedForTls = false;
    bool tls = false;
    bool timedOut = false;

    bool made() const { return PQstatus(connection.get()) == CONNECTION_OK && !timedOut; }
    // A server on the network that answered but would not take TLS, or whose certificate libpq refused.
    bool tlsRefused() const { return !made() && !local && askedForTls && !tls; }
};

// Connects as the text says, as the user with the password when they are given; the password goes
// over the network only over TLS in a SCRAM exchange bound to its channel (see the definition).
Attempt connectTo(const QString& text, const QByteArray& user = {}, const QByteArray& password = {},
                  bool channelBinding = true);

// Why a server on the network that TLS reached let the role neither in nor past its password.
enum class Refusal { None, UnsafePassword, NoPassword };
Refusal refusalOf(const Attempt& refused, const QString& text);
QString tlsMessage(const PGconn* refused);
QString refusalMessage(Refusal refusal, const PGconn* refused);
// Whether the server refused the session because it has none left: every one of max_connections is
// taken, or only the few it keeps for superusers are free (SQLSTATE 53300).
bool outOfSessions(const PGconn* refused);
QString outOfSessionsMessage(const PGconn* refused);

// Sets the limits of every statement of the session, once it is made; false when the server refuses.
bool limitStatements(PGconn* opened);

} // namespace PostgresConnection
