#pragma once

#include "data/Database.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// A fresh working directory for one test: base.mdb with the schema, lection, usersfile and Skins.
// It becomes the current directory while it lives. Rows are added with plain SQL, so that no cursor
// of the test is open when the program opens its own.
class TestDirectory {
public:
    enum class Contents { Full, Empty };
    explicit TestDirectory(Contents contents = Contents::Full);
    ~TestDirectory();

    QString path() const { return directory.path(); }
    QString file(const QString& relative) const { return QDir(directory.path()).filePath(relative); }
    Database& database() { return *db; }

    void addLecture(const QString& title);
    void addLectures(const QStringList& titles);
    // Returns the new question's id.
    int addQuestion(const QString& text, const QString& right = QStringLiteral("A"));
    void addQuestions(int count);
    void addSkin(const QString& name, const QString& mark = {}, const QByteArray& styleSheet = {});
    void addUser(const QString& login, const QString& pass, const QString& level);
    void execute(const QString& sql) { db->execute(sql); }
    // Closes the test's own connection, for tests that replace or remove base.mdb.
    void closeDatabase() { db.reset(); }

    void writeFile(const QString& relative, const QByteArray& bytes) const;
    QByteArray readFile(const QString& relative) const;

private:
    QTemporaryDir directory;
    QString previous;
    std::unique_ptr<Database> db;
};
