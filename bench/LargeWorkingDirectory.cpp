/*
 * Builds the benchmark's big course on disk: one lecture page, a database of lectures, questions
 * and skins, and a style sheet for each skin. largeWorkingDirectory passes fill as the callback
 * that writes these contents under the root it is given.
 */
#include "LargeWorkingDirectory.h"

#include "BenchDirectory.h"
#include "core/WorkingDirectoryLayout.h"
#include "data/Database.h"
#include "platform/mht/MhtArchive.h"

#include <QFile>

namespace {
constexpr int lectures = 1000;
constexpr int questions = 100000;
constexpr int skins = 55;

// The body has no margin, so the 160 by 120 block starts at the page's corner and
// insideFirstLectureBlock (80, 60) is its centre. The colour is padded to six digits: 0x008080
// would otherwise come out as #8080, a different CSS colour.
void writeFirstLecturePage(const QDir& root) {
    MhtDocument page;
    page.location = QStringLiteral("file:///C:/Lectures/0.htm");
    page.html = QStringLiteral("<html><head><title>Лекция 1</title></head><body style=\"margin:0\">"
                               "<div style=\"width:160px;height:120px;background:#%1\"></div>"
                               "<p>%2</p></body></html>")
                    .arg(firstLectureColour, 6, 16, QLatin1Char('0'))
                    .arg(largeLectureTitle(1));
    // Page files count from 0 and titles from 1, so 0.mht belongs to lecture 1. QFile creates no
    // folders; the lectures folder must already exist.
    QFile first(root.filePath(lecturesFolderName + QStringLiteral("/0.mht")));
    first.open(QIODevice::WriteOnly);
    first.write(composeMht(page));
}

void fill(const QDir& root) {
    writeFirstLecturePage(root);
    auto database = Database::create(root.filePath(databaseFileName));
    // One transaction spares the lecture and skin inserts a commit per row.
    database->transaction([&] {
        Statement lecture = database->prepare(QStringLiteral("INSERT INTO lection (lection) VALUES (?1)"));
        for (int i = 1; i <= lectures; ++i) {
            lecture.reset();
            lecture.bindText(1, largeLectureTitle(i));
            lecture.step();
        }
        addBenchQuestions(*database, questions);
        Statement skin =
            database->prepare(QStringLiteral("INSERT INTO skins (skinname, metka) VALUES (?1, ?2)"));
        for (int i = 1; i <= skins; ++i) {
            skin.reset();
            skin.bindText(1, QStringLiteral("Skin%1").arg(i));
            // Skin28 alone is marked with "1"; the others get a null string.
            skin.bindText(2, i == 28 ? QStringLiteral("1") : QString());
            skin.step();
            QFile sheet(root.filePath(skinsFolderName + QStringLiteral("/Skin%1.qss").arg(i)));
            sheet.open(QIODevice::WriteOnly);
            // The greys repeat every 15 skins: skin 1 gives #202020, skin 14 #f0f0f0, skin 15
            // #101010.
            sheet.write(
                QStringLiteral("QWidget { background-color: #%1; } QPushButton { border: 1px solid #333; "
                               "padding: 3px; } QListWidget::item:selected { background: #369; }")
                    .arg(0x101010 * (i % 15 + 1), 6, 16, QLatin1Char('0'))
                    .toUtf8());
        }
    });
}
} // namespace

QString largeWorkingDirectory() {
    // Later runs reuse what an earlier one made, so after a change to fill the old contents can
    // stay in use under this name.
    return reusedWorkingDirectory(QStringLiteral("larventa-bench-large-v2"), fill);
}
