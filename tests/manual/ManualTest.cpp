/*
 * Checks the user's manual as a web archive in three forms: the installed one, one composed in
 * memory from the current sources, and one written by the real tool in a child process. Archive
 * bytes go through readArchive into a document, and picturesShown turns the pictures its page
 * refers to into decoded images keyed by base name. Two tests join those keys with the object
 * names from programWindows, so a window and its picture must carry the same name. The sizes come
 * from windows really shown in this process, which is why a QApplication must exist before these
 * tests run.
 */
#include "core/Error.h"
#include "platform/mht/MhtArchive.h"
#include "platform/ui/Form.h"
#include "tests/support/Files.h"
#include "tests/support/RunningProgram.h"
#include "tests/support/TestDirectory.h"
#include "tools/manual/ManualArchive.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <map>

namespace {

// Unreadable bytes record a failure and give an empty document, so the calling test runs on and
// its later checks fail as well. ADD_FAILURE is used because the ASSERT macros need a function
// that returns void.
MhtDocument readArchive(const QByteArray& bytes) {
    QString error;
    const std::optional<MhtDocument> document = parseMht(bytes, &error);
    if (!document) {
        ADD_FAILURE() << "not a web archive the viewer reads: " << error.toStdString();
        return {};
    }
    return *document;
}

// Every window of the program with the size it has when shown.
// The windows' sizes in the look the tool takes its pictures in: the demo course's marked skin.
std::map<QString, QSize> programWindows() {
    TestDirectory folder;
    QFile demoSkin(QStringLiteral(LARVENTA_DEMO_SKIN));
    demoSkin.open(QIODevice::ReadOnly);
    // The skin's name is the file name without its folder and last extension: "a/b.c.skn" would
    // give "b.c".
    folder.addSkin(QFileInfo(demoSkin.fileName()).completeBaseName(), QStringLiteral("1"),
                   demoSkin.readAll());
    RunningProgram program;
    std::map<QString, QSize> windows;
    for (const auto& window : program->windows()) {
        window->show();
        // The size is read after the pending events have run, because showing a window can still
        // change its layout. Each window is hidden again before the next one is measured.
        RunningProgram::settle();
        windows[window->objectName()] = window->size();
        window->hide();
    }
    // The style sheet belongs to the application object, not to the locals here, so it would stay
    // in force for later tests in this process if it were not cleared.
    qApp->setStyleSheet(QString());
    return windows;
}

// The pictures the page shows, by the name of their part, each as the part's image.
std::map<QString, QImage> picturesShown(const MhtDocument& manual) {
    std::map<QString, QImage> pictures;
    // [^>]* keeps the match inside one tag, and the capture ends at the closing quote of src.
    static const QRegularExpression image(QStringLiteral(R"re(<img\b[^>]*\bsrc="([^"]+)")re"));
    for (auto found = image.globalMatch(manual.html); found.hasNext();) {
        const QString source = found.next().captured(1);
        // Resources are looked up by full location, so a relative source is first resolved against
        // the page's own: a page at "a/b.htm" showing "img/Form1.png" needs the resource
        // "a/img/Form1.png".
        const QString location = QUrl(manual.location).resolved(QUrl(source)).toString();
        const auto part =
            std::find_if(manual.resources.begin(), manual.resources.end(),
                         [&](const MhtResource& resource) { return resource.location == location; });
        // A missing part is a failure that does not end the loop, so one run reports all the
        // pictures that are lacking.
        if (part == manual.resources.end()) {
            ADD_FAILURE() << "the page shows a picture the archive lacks: " << source.toStdString();
            continue;
        }
        EXPECT_EQ(part->contentType, QStringLiteral("image/png")) << source.toStdString();
        // The key is the last path segment without its extension: "img/Form2.png" gives
        // "Form2.png", then "Form2". Data that does not decode as PNG leaves a null image under
        // the key, and a picture shown twice keeps one entry.
        pictures[source.section(u'/', -1).section(u'.', 0, -2)] = QImage::fromData(part->data, "PNG");
    }
    return pictures;
}

// How many colours an area holds: a picture of a window has many, a blank stand-in one.
int coloursIn(const QImage& picture, const QRect& area) {
    QSet<QRgb> colours;
    // Clipping keeps pixel() within the image. QRect's bottom and right are inclusive, hence <= in
    // the loops. With a step of two, a height of 10 reads rows 0, 2, 4, 6 and 8, so the result is
    // a lower bound on the colours present.
    const QRect inside = area.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); y += 2) {
        for (int x = inside.left(); x <= inside.right(); x += 2) {
            colours.insert(picture.pixel(x, y));
        }
    }
    return int(colours.size());
}

TEST(UsersManualTest, TheInstalledManualShowsEveryWindowAndItsContentsLeadToItsSections) {
    const MhtDocument manual = readArchive(fileContents(QStringLiteral(LARVENTA_MANUAL)));
    EXPECT_TRUE(manual.html.contains(QStringLiteral("Руководство пользователя")));
    const std::map<QString, QImage> pictures = picturesShown(manual);
    for (const auto& [window, size] : programWindows()) {
        SCOPED_TRACE(window.toStdString());
        const auto picture = pictures.find(window);
        // This has to end the test, since the lines below dereference the iterator.
        ASSERT_NE(picture, pictures.end()) << "every window has its picture in the manual";
        ASSERT_FALSE(picture->second.isNull());
        // At least the window's size is enough here, which leaves room for a frame round the
        // picture; the tool's test below demands the exact size.
        EXPECT_GE(picture->second.width(), size.width());
        EXPECT_GE(picture->second.height(), size.height());
        EXPECT_GT(coloursIn(picture->second, picture->second.rect()), 8) << "a real picture, not a blank";
    }
    static const QRegularExpression link(QStringLiteral(R"re(<a href="#([^"]+)")re"));
    int links = 0;
    for (auto found = link.globalMatch(manual.html); found.hasNext(); ++links) {
        const QString target = found.next().captured(1);
        EXPECT_TRUE(manual.html.contains(QStringLiteral("id=\"%1\"").arg(target))) << target.toStdString();
    }
    // With no links found the loop body would never run and the check of targets would pass on
    // nothing; this floor rules that out.
    EXPECT_GE(links, 10);
}

TEST(UsersManualTest, TheInstalledManualCarriesTheTextOfItsSources) {
    const MhtDocument installed = readArchive(fileContents(QStringLiteral(LARVENTA_MANUAL)));
    // Composed with no pictures at all, so blanks stand in for them. The text and the style sheet
    // can then be compared without drawing a window.
    const MhtDocument current =
        readArchive(ManualArchive::compose({}, ManualArchive::MissingPictures::Blank));
    EXPECT_EQ(installed.html, current.html)
        << "assets/manual changed since rukovodstvo.mht was made: cmake --build build --target manual";
    // The number of resources must agree, but of their bytes just the first resource's are
    // compared, because the pictures in the fresh archive are blanks.
    ASSERT_EQ(installed.resources.size(), current.resources.size());
    EXPECT_EQ(installed.resources.first().data, current.resources.first().data) << "the style sheet";
}

TEST(UsersManualTest, APictureThatIsMissingIsRefusedUnlessBlanksAreAskedFor) {
    const QStringList asked = ManualArchive::picturesAskedFor();
    // If the manual did not ask for this picture, taking it away below would prove nothing.
    ASSERT_TRUE(asked.contains(QStringLiteral("Form2")));
    ManualArchive::Pictures pictures;
    for (const QString& name : asked) {
        // Four bytes that begin like a PNG but hold no image: what counts in this test is whether
        // a name has an entry.
        pictures.insert(name, QByteArrayLiteral("\x89PNG"));
    }
    pictures.remove(QStringLiteral("Form2"));
    try {
        // Called without the second argument, so the default treatment of missing pictures
        // applies. The error must name the picture, so that whoever builds the manual knows which
        // one to supply.
        ManualArchive::compose(pictures);
        ADD_FAILURE() << "a manual without the users window's picture was made";
    } catch (const Error& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("Form2"))) << error.message().toStdString();
    }
}

// The real tool, as the build's "manual" target runs it: the program's own windows, offscreen, with
// the browser engine drawing the pages.
TEST(ManualToolTest, TakesThePicturesFromTheProgramsWindowsAndWritesAnArchiveTheViewerReads) {
    QTemporaryDir folder;
    const QString output = folder.filePath(QStringLiteral("rukovodstvo.mht"));
    QProcess tool;
    tool.start(QStringLiteral(LARVENTA_MANUAL_TOOL), {output});
    // Waits up to four minutes; if the tool has not finished by then, the test ends here.
    ASSERT_TRUE(tool.waitForFinished(240000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();

    const MhtDocument manual = readArchive(fileContents(output));
    const std::map<QString, QImage> pictures = picturesShown(manual);
    // The sizes are exact here: a window of 800 by 600 must give a picture of 802 by 625.
    for (const auto& [window, size] : programWindows()) {
        SCOPED_TRACE(window.toStdString());
        const auto picture = pictures.find(window);
        ASSERT_NE(picture, pictures.end());
        // The window's inside under a title bar of 24 pixels, in a frame of one.
        EXPECT_EQ(picture->second.size(), size + QSize(2, 25));
    }
    // The main window shows the lecture a student picked, drawn by the browser engine.
    const QImage& main = pictures.at(QStringLiteral("Form1"));
    // For a picture of 900 by 600 this samples columns 300 to 749 and rows 60 to 359, away from
    // the title bar and the left third.
    EXPECT_GT(coloursIn(main, QRect(main.width() / 3, 60, main.width() / 2, main.height() / 2)), 20);
    // The manual window shows the manual itself.
    const QImage& help = pictures.at(QStringLiteral("Form16"));
    EXPECT_GT(coloursIn(help, QRect(0, 30, help.width(), help.height() / 2)), 20);
}

} // namespace
