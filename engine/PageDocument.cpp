/*
 * Moves a page between three forms: archive bytes in memory, a page served to the engine, and a
 * file on disk. Opening or making a page fills the archive; serving puts that archive and the
 * pending pictures under a host; saving turns the references of the edited text back into archive
 * ones and lets editMht put text and pictures into the archive bytes. An inserted picture stays
 * pending until a save whose text mentions its reference. The archive, the location and the
 * pending list change only after the file has been written, so a save that throws can be tried
 * again from the same state.
 */
#include "engine/PageDocument.h"

#include "core/Error.h"
#include "engine/MhtSchemeHandler.h"
#include "platform/mht/MhtArchive.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString locationOf(const QString& path) {
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

QString newPageHtml(const QStringList& paragraphs) {
    QFile file(QStringLiteral(":/page-editor/NewPage.htm"));
    if (!file.open(QIODevice::ReadOnly)) {
        throw Error(QStringLiteral("Редактор страниц повреждён: нет шаблона новой страницы."));
    }
    QString text;
    // An empty list counts as one empty paragraph. An empty paragraph is written as <p><br></p>,
    // because a browser gives a <p> without content no line height and the caret would have no
    // line to stand on.
    for (const QString& paragraph : paragraphs.isEmpty() ? QStringList{QString()} : paragraphs) {
        text += QStringLiteral("<p>%1</p>\n")
                    .arg(paragraph.isEmpty() ? QStringLiteral("<br>") : paragraph.toHtmlEscaped());
    }
    // Drops the line break after the last paragraph: "a" and "b" give "<p>a</p>\n<p>b</p>".
    text.chop(1);
    return QString::fromUtf8(file.readAll()).replace(QStringLiteral("<!--larventa:text-->"), text);
}

// Picks a file suffix from a media type. "image/PNG; q=1" is cut at the semicolon, then after the
// slash, and gives "png"; "image/jpeg" gives "jpg". The result becomes part of a picture's name,
// so only letters and digits pass: "image/svg+xml" has a plus sign and gives "bin", as does a type
// without a slash.
QString suffixFor(const QByteArray& contentType) {
    const QString type = QString::fromLatin1(contentType);
    const QByteArray subtype =
        type.section(QLatin1Char(';'), 0, 0).section(QLatin1Char('/'), 1).trimmed().toLower().toLatin1();
    if (subtype == "jpeg") {
        return QStringLiteral("jpg");
    }
    if (subtype.isEmpty() ||
        !QRegularExpression(QStringLiteral("^[a-z0-9]+$")).match(QString::fromLatin1(subtype)).hasMatch()) {
        return QStringLiteral("bin");
    }
    return QString::fromLatin1(subtype);
}

// outerHTML keeps Word's downlevel-revealed conditional comments (<![if !vml]> ... <![endif]>) only as
// ordinary comments; Word and Internet Explorer read them back only in their own form.
QString withWordConditionalComments(QString html) {
    // Turns <!--[if !vml]--> into <![if !vml]>. The pattern needs "]-->" right after the
    // condition, so a hidden block such as <!--[if gte mso 9]>...<![endif]--> keeps its form.
    static const QRegularExpression opening(QStringLiteral(R"(<!--\[if ([^\]<>]*)\]-->)"));
    html.replace(opening, QStringLiteral("<![if \\1]>"));
    html.replace(QStringLiteral("<!--[endif]-->"), QStringLiteral("<![endif]>"));
    return html;
}

} // namespace

PageDocument::PageDocument(MhtSchemeHandler& schemeHandler, QByteArray bytes, QString name, QString path)
    : handler(&schemeHandler)
    , archive(std::move(bytes))
    , shownName(std::move(name))
    , filePath(std::move(path)) {}

std::unique_ptr<PageDocument> PageDocument::newPage(MhtSchemeHandler& handler, const QString& name,
                                                    const QStringList& paragraphs) {
    MhtDocument page;
    // A provisional address in the current directory. The archive needs some location before the
    // page has a file, and locationFollowsFile below lets the first save replace it.
    page.location = locationOf(QDir::current().filePath(name + QStringLiteral(".htm")));
    page.html = newPageHtml(paragraphs);
    std::unique_ptr<PageDocument> document(new PageDocument(handler, composeMht(page), name, QString()));
    document->location = page.location;
    document->locationFollowsFile = true;
    // Kept beside the archive for a save that has no edited text but must change the location:
    // such an edit needs the page's text as well.
    document->newHtml = page.html;
    return document;
}

std::unique_ptr<PageDocument> PageDocument::open(MhtSchemeHandler& handler, const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) {
        throw Error(QStringLiteral("Не удаётся открыть страницу «%1»: файла нет.").arg(shown(path)));
    }
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        throw Error(
            QStringLiteral("Не удаётся открыть страницу «%1»: %2.")
                .arg(shown(path), info.isFile() ? file.errorString() : QStringLiteral("это не файл")));
    }
    const QByteArray bytes = file.readAll();
    QString error;
    const std::optional<MhtDocument> page = parseMht(bytes, &error);
    if (!page) {
        throw Error(QStringLiteral("Не удаётся открыть страницу «%1»: %2").arg(shown(path), error));
    }
    std::unique_ptr<PageDocument> document(
        new PageDocument(handler, bytes, info.fileName(), info.absoluteFilePath()));
    document->location = page->location;
    // Finds the highest picture number in use, so that a new picture never takes the name of a
    // numbered one already there: with image007.png in the archive the next is image008. A number
    // too large for int converts to 0 and leaves the maximum as it is.
    static const QRegularExpression numbered(QStringLiteral(R"(image(\d+)\.\w+$)"),
                                             QRegularExpression::CaseInsensitiveOption);
    for (const MhtResource& resource : page->resources) {
        const auto match = numbered.match(resource.location);
        if (match.hasMatch()) {
            document->lastPictureNumber = std::max(document->lastPictureNumber, match.captured(1).toInt());
        }
    }
    return document;
}

PageDocument::~PageDocument() {
    // The pointer is empty if the handler was destroyed before this document, as can happen when
    // the engine is shut down first.
    if (handler && !host.isEmpty()) {
        handler->drop(host);
    }
}

void PageDocument::replaceNewPageText(const QStringList& paragraphs) {
    newHtml = newPageHtml(paragraphs);
    QString error;
    // The archive and newHtml must hold the same text: serve() hands out the archive, while a
    // first save without edited text writes newHtml.
    const std::optional<QByteArray> edited = editMht(archive, MhtEdit{newHtml, {}, {}}, &error);
    if (!edited) {
        throw Error(error);
    }
    archive = *edited;
}

void PageDocument::followFile(const QString& path) {
    filePath = QFileInfo(path).absoluteFilePath();
}

void PageDocument::forgetFile() {
    // Must come before the path is cleared, since name() takes the name from filePath while there
    // is one.
    shownName = name();
    filePath.clear();
}

QString PageDocument::name() const {
    return filePath.isEmpty() ? shownName : QFileInfo(filePath).fileName();
}

QUrl PageDocument::serve() {
    if (!host.isEmpty()) {
        handler->drop(host);
    }
    host = handler->serveArchive(archive, filePath.isEmpty() ? shownName : filePath);
    // The archive does not hold the pending pictures, and a new host knows nothing of those added
    // under the old one. Each is registered again and gets the path that archivedHtml() will later
    // look for.
    for (Picture& picture : pictures) {
        picture.servedPath =
            handler->addPart(host, picture.reference, {picture.contentType.toLatin1(), picture.bytes});
    }
    return handler->address(host);
}

QString PageDocument::nextPictureName(const QString& suffix) {
    // Beside the pictures Word put in, in the folder named after the page as the archive places it.
    QString stem = QFileInfo(QUrl(location).path()).completeBaseName();
    if (stem.isEmpty()) {
        stem = QFileInfo(name()).completeBaseName();
    }
    return QStringLiteral("%1_files/image%2.%3")
        .arg(stem)
        .arg(++lastPictureNumber, 3, 10, QLatin1Char('0'))
        .arg(suffix);
}

QString PageDocument::addPicture(const QByteArray& bytes, const QByteArray& contentType,
                                 const QString& suffix) {
    Picture picture{nextPictureName(suffix), QString::fromLatin1(contentType), bytes, QString()};
    // Before the first serve() there is no host to add to; serve() registers the picture then and
    // fills in its path.
    if (!host.isEmpty()) {
        picture.servedPath = handler->addPart(host, picture.reference, {contentType, bytes});
    }
    pictures.append(picture);
    return picture.reference;
}

// Differs from addPicture() in where the picture goes: into the list of the save under way, not
// into the pending ones. A save that throws thus discards it, and the next try converts the source
// again.
QString PageDocument::pictureFromBytes(const QByteArray& bytes, const QByteArray& contentType,
                                       QList<Picture>& added) {
    Picture picture{nextPictureName(suffixFor(contentType)), QString::fromLatin1(contentType), bytes,
                    QString()};
    if (!host.isEmpty()) {
        picture.servedPath = handler->addPart(host, picture.reference, {contentType, bytes});
    }
    added.append(picture);
    return picture.reference;
}

// Works in order: absolute addresses of this scheme first, then pictures held as data, and last
// the handler's own rewritten references. Pictures found in the first two steps become parts of
// this archive through added.
QString PageDocument::archivedHtml(QString html, QList<Picture>& added) {
    // References made absolute on the way through the clipboard: into this page, or into another page
    // of the program, whose picture then becomes a part of this one.
    static const QRegularExpression servedAddress(
        QStringLiteral(R"(%1://(p\d+)(/[^"'\s()<>]*))").arg(QString::fromLatin1(MhtSchemeHandler::scheme())));
    // Pictures pasted as data.
    static const QRegularExpression inlinePicture(
        QStringLiteral(R"(data:(image/[\w.+-]+);base64,([A-Za-z0-9+/=\s]+))"));

    QString result;
    qsizetype done = 0;
    // Builds the new text from the stretches between matches and the replacements. html is
    // assigned only after the loop, because the match offsets refer to the old text.
    const auto replaceMatches = [&](const QRegularExpression& pattern, const auto& replacement) {
        result.clear();
        done = 0;
        for (auto matches = pattern.globalMatch(html); matches.hasNext();) {
            const auto match = matches.next();
            result += QStringView(html).mid(done, match.capturedStart() - done);
            result += replacement(match);
            done = match.capturedEnd();
        }
        result += QStringView(html).mid(done);
        html = result;
    };
    const auto converted = [&](const QString& source, const auto& makePicture) {
        // A hash stands for the source, since a data: source can be megabytes long. If the
        // engine's page still holds the same source at a later save, the lookup returns the
        // reference already in the archive instead of adding the picture again.
        const QByteArray key = QCryptographicHash::hash(source.toUtf8(), QCryptographicHash::Sha1);
        if (const auto known = convertedSources.constFind(key); known != convertedSources.constEnd()) {
            return known.value();
        }
        const std::optional<QString> reference = makePicture();
        if (!reference) {
            // What cannot be converted stays in the text as it was, and the save goes on.
            return source;
        }
        // Not entered in convertedSources yet: until the file is written, no archive holds this
        // part, and a later save would refer to a picture that is missing.
        pendingSources.insert(key, *reference);
        return *reference;
    };

    replaceMatches(servedAddress, [&](const QRegularExpressionMatch& match) -> QString {
        const QUrl url(match.captured(0));
        if (match.captured(1) == host) {
            const QString path = url.path(QUrl::FullyDecoded);
            // A picture still pending is unknown to the archive, so its reference comes from the
            // list here.
            for (const Picture& picture : pictures) {
                if (picture.servedPath.compare(path, Qt::CaseInsensitive) == 0) {
                    return picture.reference;
                }
            }
            return match.captured(2);
        }
        return converted(match.captured(0), [&]() -> std::optional<QString> {
            const std::optional<MhtSchemeHandler::Part> part = handler->part(url);
            if (!part) {
                return std::nullopt;
            }
            return pictureFromBytes(part->body, part->contentType, added);
        });
    });
    replaceMatches(inlinePicture, [&](const QRegularExpressionMatch& match) -> QString {
        return converted(match.captured(0), [&]() -> std::optional<QString> {
            QByteArray encoded = match.captured(2).toLatin1();
            // Data may be wrapped over several lines, which the pattern allows, but strict
            // decoding rejects any character outside the Base64 alphabet, white space included.
            encoded.replace(' ', "").replace('\n', "").replace('\r', "").replace('\t', "");
            const auto decoded =
                QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded) {
                return std::nullopt;
            }
            return pictureFromBytes(*decoded, match.captured(1).toLatin1(), added);
        });
    });
    return withWordConditionalComments(handler->archivedReferences(host, html));
}

void PageDocument::save(const QString& path, const std::optional<QString>& editedHtml) {
    const QString newLocation = locationFollowsFile
                                    ? locationOf(QFileInfo(path).absoluteDir().filePath(
                                          QFileInfo(path).completeBaseName() + QStringLiteral(".htm")))
                                    : location;
    // Discards what a save that threw may have left behind.
    pendingSources.clear();
    QByteArray bytes = archive;
    QList<Picture> saved;
    // With no edited text and no new location, the archive's bytes are written exactly as they
    // are.
    if (editedHtml || newLocation != location) {
        MhtEdit edit;
        QList<Picture> added;
        // Without edited text this branch is reached only when the location changes, which happens
        // only for a new page, and such a page has newHtml.
        edit.html = editedHtml ? archivedHtml(*editedHtml, added) : newHtml;
        if (newLocation != location) {
            edit.location = newLocation;
        }
        for (const Picture& picture : pictures) {
            // A picture no longer mentioned, for instance deleted in the editor, is left out but
            // stays pending, so a later save can still store it if it comes back.
            if (edit.html.contains(picture.reference)) {
                saved.append(picture);
            }
        }
        const QUrl base(newLocation);
        for (const Picture& picture : saved + added) {
            edit.addedParts.append({base.resolved(QUrl(picture.reference)).toString(QUrl::FullyEncoded),
                                    picture.contentType, picture.bytes, QString()});
        }
        QString error;
        const std::optional<QByteArray> edited = editMht(archive, edit, &error);
        if (!edited) {
            throw Error(QStringLiteral("Не удаётся сохранить страницу «%1»: %2").arg(shown(path), error));
        }
        bytes = *edited;
    }
    // Throws on failure, so nothing below runs unless the file is complete.
    writePageFile(path, bytes);

    archive = bytes;
    filePath = QFileInfo(path).absoluteFilePath();
    location = newLocation;
    locationFollowsFile = false;
    for (const Picture& picture : saved) {
        pictures.removeIf([&](const Picture& pending) { return pending.reference == picture.reference; });
    }
    convertedSources.insert(pendingSources);
    pendingSources.clear();
}

PictureFile readPictureFile(const QString& path) {
    constexpr qint64 largestPicture = 20 * 1024 * 1024;
    const QFileInfo info(path);
    const QString shownFile = shown(path);
    if (!info.isFile()) {
        throw Error(QStringLiteral("Не удаётся вставить рисунок «%1»: файла нет.").arg(shownFile));
    }
    // Checked before reading, so that a huge file is never loaded; exactly 20 MB is still
    // accepted.
    if (info.size() > largestPicture) {
        throw Error(QStringLiteral("Рисунок «%1» слишком велик: %2 МБ, а можно не больше %3 МБ.")
                        .arg(shownFile)
                        .arg(info.size() / (1024 * 1024))
                        .arg(largestPicture / (1024 * 1024)));
    }
    QFile input(path);
    if (!input.open(QIODevice::ReadOnly)) {
        throw Error(
            QStringLiteral("Не удаётся прочитать рисунок «%1»: %2.").arg(shownFile, input.errorString()));
    }
    PictureFile picture;
    picture.bytes = input.readAll();
    QBuffer buffer(&picture.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Detected from the bytes, not from the file's name: a JPEG named photo.png is stored as JPEG.
    const QByteArray format = reader.format().toLower();
    // Decoding proves that the file is a picture and gives its size. PNG, GIF and JPEG still keep
    // their original bytes, so an animated GIF stays animated.
    const QImage image = reader.read();
    if (image.isNull()) {
        throw Error(QStringLiteral("Файл «%1» — не рисунок: вставить можно рисунок PNG, JPEG, GIF или BMP.")
                        .arg(shownFile));
    }
    picture.size = image.size();
    if (format == "png" || format == "gif") {
        picture.contentType = "image/" + format;
        picture.suffix = QString::fromLatin1(format);
    } else if (format == "jpeg" || format == "jpg") {
        picture.contentType = "image/jpeg";
        picture.suffix = QStringLiteral("jpg");
    } else {
        // Bytes, type and suffix change together here: a BMP leaves as PNG data, "image/png" and
        // "png".
        QBuffer converted;
        converted.open(QIODevice::WriteOnly);
        image.save(&converted, "PNG");
        picture.bytes = converted.data();
        picture.contentType = "image/png";
        picture.suffix = QStringLiteral("png");
    }
    return picture;
}

void writePageFile(const QString& path, const QByteArray& bytes) {
    const QFileInfo target(path);
    if (!target.dir().exists()) {
        throw Error(QStringLiteral("Не удаётся сохранить страницу «%1»: нет каталога «%2».")
                        .arg(shown(path), shown(target.dir().path())));
    }
    // QSaveFile would write through a link to wherever it points.
    if (target.isSymLink() || (target.exists() && !target.isFile())) {
        throw Error(QStringLiteral("Не удаётся сохранить страницу «%1»: под этим именем не обычный файл, а "
                                   "ссылка или каталог. Страница не записана.")
                        .arg(shown(path)));
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        throw Error(
            QStringLiteral("Не удаётся сохранить страницу «%1»: %2.").arg(shown(path), file.errorString()));
    }
    // The order matters: QSaveFile writes to a temporary file, and only commit() puts it in the
    // target's place. A short write or failed flush stops before that, leaving the old file.
    if (file.write(bytes) != bytes.size() || !file.flush() || !file.commit()) {
        // Copied before cancelWriting() acts on the same object.
        const QString reason = file.errorString();
        file.cancelWriting();
        throw Error(QStringLiteral("Не удаётся сохранить страницу «%1»: %2. Файл на диске не изменён.")
                        .arg(shown(path), reason));
    }
}
