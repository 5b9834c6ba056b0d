#include "TestDirectory.h"

#include "Files.h"

#include <QFile>
#include <stdexcept>

TestDirectory::TestDirectory(Contents contents)
    : previous(QDir::currentPath()) {
    if (!directory.isValid()) {
        throw std::runtime_error("no temporary directory");
    }
    QDir::setCurrent(directory.path());
    if (contents == Contents::Empty) {
        return;
    }
    QDir root(directory.path());
    root.mkpath(QStringLiteral("lection"));
    root.mkpath(QStringLiteral("usersfile"));
    root.mkpath(QStringLiteral("Skins"));
    db = Database::create(databaseFileName);
}

TestDirectory::~TestDirectory() {
    db.reset();
    QDir::setCurrent(previous);
}

void TestDirectory::addLecture(const QString& title) {
    Statement insert = db->prepare(QStringLiteral("INSERT INTO lection (lection) VALUES (?1)"));
    insert.bindText(1, title);
    insert.step();
}

void TestDirectory::addLectures(const QStringList& titles) {
    for (const QString& title : titles) {
        addLecture(title);
    }
}

int TestDirectory::addQuestion(const QString& text, const QString& right) {
    Statement insert = db->prepare(
        QStringLiteral("INSERT INTO test (vopros, A, B, C, D, E, otvet) VALUES (?1, ?1 || ' a', ?1 || ' b', "
                       "?1 || ' c', ?1 || ' d', ?1 || ' e', ?2) RETURNING id"));
    insert.bindText(1, text);
    insert.bindText(2, right);
    insert.step();
    const int id = int(insert.integer(0));
    while (insert.step()) {
    }
    return id;
}

void TestDirectory::addQuestions(int count) {
    db->transaction([&] {
        for (int i = 1; i <= count; ++i) {
            addQuestion(QStringLiteral("Вопрос %1").arg(i), QString(QChar(u'A' + (i % 5))));
        }
    });
}

void TestDirectory::addSkin(const QString& name, const QString& mark, const QByteArray& styleSheet) {
    Statement insert = db->prepare(QStringLiteral("INSERT INTO skins (skinname, metka) VALUES (?1, ?2)"));
    insert.bindText(1, name);
    insert.bindText(2, mark);
    insert.step();
    if (!styleSheet.isEmpty()) {
        writeFile(QStringLiteral("Skins/") + name + QStringLiteral(".qss"), styleSheet);
    }
}

void TestDirectory::addUser(const QString& login, const QString& pass, const QString& level) {
    Statement insert =
        db->prepare(QStringLiteral("INSERT INTO users (user, pass, uroven) VALUES (?1, ?2, ?3)"));
    insert.bindText(1, login);
    insert.bindText(2, pass);
    insert.bindText(3, level);
    insert.step();
}

void TestDirectory::writeFile(const QString& relative, const QByteArray& bytes) const {
    QFile out(file(relative));
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
        throw std::runtime_error("cannot write test file");
    }
}

QByteArray TestDirectory::readFile(const QString& relative) const {
    return fileContents(file(relative));
}
