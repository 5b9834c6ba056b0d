#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>
#include <optional>

class MhtSchemeHandler;

// A lecture page as the editor holds it: the web archive it was opened from or made as, the pictures
// put into it since it was last saved, and the file it is saved in. The archive is served to the engine
// under a host of the program's scheme; what the engine edits is read back and written into the
// archive in place of its page, every other part kept as it was.
class PageDocument {
public:
    // A new page: the template, with paragraphs of text, not saved anywhere yet. name stands in for the
    // file's name until the first save ("Документ1").
    static std::unique_ptr<PageDocument> newPage(MhtSchemeHandler& handler, const QString& name,
                                                 const QStringList& paragraphs = {});
    // The page in the file at path. Throws Error when it cannot be read or is not a web archive.
    static std::unique_ptr<PageDocument> open(MhtSchemeHandler& handler, const QString& path);
    ~PageDocument();
    PageDocument(const PageDocument&) = delete;
    PageDocument& operator=(const PageDocument&) = delete;

    // The name the window shows: the file's name, or the stand-in of a page never saved.
    QString name() const;
    // Empty for a page never saved.
    QString path() const { return filePath; }

    // The file the page is saved in moved to path, as its lecture moved in the list.
    void followFile(const QString& path);
    // The file is gone with its lecture: the page is saved nowhere until it is given a file anew, and
    // keeps the name it was shown under.
    void forgetFile();

    // Replaces a new page's text before the engine has been given it.
    void replaceNewPageText(const QStringList& paragraphs);

    // Serves the archive as it stands now under a host of its own and returns the address to load.
    // A host served before is dropped.
    QUrl serve();

    // Puts a picture into the page, served at once; returns the reference the page's img gives it.
    // The picture joins the archive at the next save that finds the reference in the page.
    QString addPicture(const QByteArray& bytes, const QByteArray& contentType, const QString& suffix);

    // Writes the page to path: with editedHtml, the page as the engine has it (its references as they
    // were served); without, the archive as it stands. Throws Error, leaving the file at path as it was;
    // afterwards the written archive is the one the page keeps.
    void save(const QString& path, const std::optional<QString>& editedHtml);

private:
    struct Picture {
        QString reference;
        QString contentType;
        QByteArray bytes;
        // The path the engine asks for it at, under the host that served it.
        QString servedPath;
    };

    PageDocument(MhtSchemeHandler& handler, QByteArray archive, QString name, QString path);
    QString archivedHtml(QString html, QList<Picture>& added);
    QString pictureFromBytes(const QByteArray& bytes, const QByteArray& contentType, QList<Picture>& added);
    QString nextPictureName(const QString& suffix);

    QPointer<MhtSchemeHandler> handler;
    QByteArray archive;
    QString shownName;
    QString filePath;
    QString host;
    // The page's Content-Location as the archive has it.
    QString location;
    // A new page's location follows the file it is first saved in.
    bool locationFollowsFile = false;
    // A new page's text until the engine has it.
    QString newHtml;
    // Pictures put in that the archive does not hold yet.
    QList<Picture> pictures;
    int lastPictureNumber = 0;
    // Pictures that came in as data or from another page, by a hash of where they came from, with the
    // reference they were saved under; the ones of the save under way.
    QHash<QByteArray, QString> convertedSources;
    QHash<QByteArray, QString> pendingSources;
};

// A picture to put into a page, read from a file: PNG, JPEG and GIF as they are, any other format Qt
// reads turned into PNG, since every reader of a page shows those three.
struct PictureFile {
    QByteArray bytes;
    QByteArray contentType;
    QString suffix;
    QSize size;
};
// Throws an Error for a file that is missing, too large or no picture.
PictureFile readPictureFile(const QString& path);

// Writes bytes to path atomically: a regular file directly at that name, never through a link, and
// every byte on the disk or an Error with the old file kept.
void writePageFile(const QString& path, const QByteArray& bytes);
