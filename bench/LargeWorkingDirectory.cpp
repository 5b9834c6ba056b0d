#include "LargeWorkingDirectory.h"

#include "data/Database.h"
#include "platform/browser/MhtArchive.h"

#include <QDir>
#include <QFile>

namespace {
constexpr int lectures = 1000;
constexpr int questions = 100000;
constexpr int skins = 55;

void writeFirstLecturePage(const QDir& root) {
    MhtDocument page;
    page.location = QStringLiteral("file:///C:/Lectures/0.htm");
    page.html =
        QStringLiteral("<html><head><title>Лекция 1</title></head><body style=\"margin:0\">"
                       "<div style=\"width:160px;height:120px;background:#%1\"></div>"
                       "<p>Лекция 1. Тема лекции об устройстве вычислительных систем</p></body></html>")
            .arg(firstLectureColour, 6, 16, QLatin1Char('0'));
    QFile first(root.filePath(QStringLiteral("lection/0.mht")));
    first.open(QIODevice::WriteOnly);
    first.write(composeMht(page));
}

void fill(const QString& path) {
    QDir root(path);
    root.mkpath(QStringLiteral("lection"));
    root.mkpath(QStringLiteral("usersfile"));
    root.mkpath(QStringLiteral("Skins"));
    // Before the database, whose presence marks the directory complete.
    writeFirstLecturePage(root);
    const QString previous = QDir::currentPath();
    QDir::setCurrent(path);
    {
        auto database = Database::create(databaseFileName);
        database->transaction([&] {
            Statement lecture =
                database->prepare(QStringLiteral("INSERT INTO lection (lection) VALUES (?1)"));
            for (int i = 1; i <= lectures; ++i) {
                lecture.reset();
                lecture.bindText(
                    1, QStringLiteral("Лекция %1. Тема лекции об устройстве вычислительных систем").arg(i));
                lecture.step();
            }
            Statement question = database->prepare(QStringLiteral(
                "INSERT INTO test (vopros, A, B, C, D, E, otvet) VALUES (?1, ?2, ?2, ?2, ?2, ?2, 'C')"));
            const QString answer =
                QStringLiteral("Вариант ответа средней длины, как в настоящем тесте по курсу");
            for (int i = 1; i <= questions; ++i) {
                question.reset();
                question.bindText(
                    1, QStringLiteral("Вопрос %1: какое из утверждений об архитектуре ЭВМ верно?").arg(i));
                question.bindText(2, answer);
                question.step();
            }
            Statement skin =
                database->prepare(QStringLiteral("INSERT INTO skins (skinname, metka) VALUES (?1, ?2)"));
            for (int i = 1; i <= skins; ++i) {
                skin.reset();
                skin.bindText(1, QStringLiteral("Skin%1").arg(i));
                skin.bindText(2, i == 28 ? QStringLiteral("1") : QString());
                skin.step();
                QFile sheet(root.filePath(QStringLiteral("Skins/Skin%1.qss").arg(i)));
                sheet.open(QIODevice::WriteOnly);
                sheet.write(
                    QStringLiteral("QWidget { background-color: #%1; } QPushButton { border: 1px solid #333; "
                                   "padding: 3px; } QListWidget::item:selected { background: #369; }")
                        .arg(0x101010 * (i % 15 + 1), 6, 16, QLatin1Char('0'))
                        .toUtf8());
            }
        });
    }
    QDir::setCurrent(previous);
}
} // namespace

QString largeWorkingDirectory() {
    const QString path = QDir::temp().filePath(QStringLiteral("larventa-bench-large-v2"));
    if (!QFile::exists(QDir(path).filePath(QStringLiteral("base.mdb")))) {
        QDir(path).removeRecursively();
        fill(path);
    }
    return path;
}
