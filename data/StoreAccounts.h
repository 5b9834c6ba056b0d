#pragma once

#include <QString>

// Who may do what, where the store checks it: a PostgreSQL server, on which each teacher logs in as a
// role of their own and the lab PCs as one role that only reads and marks skins. A file checks nothing
// and has none of this: Store::accounts() is null there, and everyone is let in.
class StoreAccounts {
public:
    virtual ~StoreAccounts() = default;

    // Makes this process's session the teacher's own role; false when the server refuses the login or
    // the password.
    virtual bool signIn(const QString& login, const QString& password) = 0;
    // Back to the session the store was opened with (the lab role on a lab PC).
    virtual void signOut() = 0;
    // The server role of a teacher's account: made, or given the new password; administrators may make
    // the accounts of others.
    virtual void setAccount(const QString& login, const QString& password, bool administrator) = 0;
    virtual void dropAccount(const QString& login) = 0;

    // The roles of the course whose tables are in this database: the lab role the lab PCs connect as,
    // which reads lectures, questions, skins and present and only moves the skins mark, and the
    // teachers' group, whose members (one role per teacher) change the course, the accounts only when
    // they are its administrators. Made or brought up to date (a course made by an earlier version
    // too); run by the server's administrator.
    virtual void createRoles() = 0;
    virtual QString labRole() const = 0;
    // This session's connection text with the lab role as its user: what base.conn holds. A course made
    // on the server itself names the host the lab's PCs reach it by (labHost), not this computer's socket.
    virtual QString labConnection(const QString& labHost) const = 0;
    // What the server's administrator must change before the lab's PCs and teachers can connect over
    // the network (the program sends passwords there only over TLS); empty when nothing.
    virtual QString networkAdvice() = 0;
    // The server role a teacher of this course logs in as: named after the database and a hash of it
    // and the login, so that the server's list of roles shows no login and the same login in two
    // courses on one server names two roles.
    virtual QString teacherRole(const QString& login) const = 0;
};
