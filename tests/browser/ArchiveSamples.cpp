/*
 * Builds web archives from literal bytes for tests and cuts an archive back into its raw pieces.
 * The Word sample's page and style sheet stand here already encoded, so a reader can be checked
 * against bytes that the program's own composer had no hand in. Its pictures come from picture(),
 * which a test can call again with the same size to get the bytes it should find. No state is kept
 * between calls.
 */
#include "ArchiveSamples.h"

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>

namespace samples {

QByteArray picture(QSize size, QColor colour, const char* format) {
    // RGB32 has no transparency, so a pixel of the drawn page can be compared with the colour
    // directly.
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return buffer.data();
}

namespace {

// For example, 60 bytes give 80 base64 characters, so one line of 76 and one of 4. The last line
// also ends in CR LF, and empty input gives no line.
QByteArray base64Lines(const QByteArray& bytes) {
    const QByteArray text = bytes.toBase64();
    QByteArray lines;
    for (qsizetype at = 0; at < text.size(); at += 76) {
        lines += text.mid(at, 76) + "\r\n";
    }
    return lines;
}

} // namespace

QByteArray wordPage() {
    // A delimiter line is two hyphens and then the boundary: the header's value starts with four
    // hyphens, so this starts with six.
    const QByteArray next = "------=_NextPart_01DA1F2E.6C0B3A40";
    QByteArray archive = "MIME-Version: 1.0\r\n"
                         "Content-Type: multipart/related; boundary=\"----=_NextPart_01DA1F2E.6C0B3A40\"\r\n"
                         "\r\n"
                         "This document is a Single File Web Page, also known as a Web Archive file.\r\n"
                         "\r\n";
    // In quoted-printable a literal "=" stands as =3D. The title's escapes are windows-1251 bytes,
    // so reading it right needs both the transfer encoding and the charset undone.
    archive += next + "\r\n"
                      "Content-Location: file:///C:/Lectures/lecture.htm\r\n"
                      "Content-Transfer-Encoding: quoted-printable\r\n"
                      "Content-Type: text/html; charset=\"windows-1251\"\r\n"
                      "\r\n"
                      "<html xmlns:v=3D\"urn:schemas-microsoft-com:vml\">\r\n"
                      "<head>\r\n"
                      "<meta http-equiv=3DContent-Type content=3D\"text/html; charset=3Dwindows-1251\">\r\n"
                      "<title>=CB=E5=EA=F6=E8=FF</title>\r\n"
                      "<link rel=3DStylesheet href=3D\"lecture_files/style.css\">\r\n"
                      "<script>document.title=3D'script ran'</script>\r\n"
                      "</head>\r\n"
                      "<body lang=3DRU>\r\n"
                      "<p class=3DMsoNormal>";
    archive += firstLectureQp;
    // A soft line break inside a word, as Word's 76-column lines make them.
    archive += ": =EE=F1=ED=EE=E2=FB =EF=F0=EE=E3=F0=E0=EC=EC=E8=F0=EE=E2=E0=ED=E8=FF, a=3Db =E8 =F1=ED=\r\n"
               "=EE=E2=E0</p>\r\n"
               "<p class=3DMsoNormal><img width=3D7 height=3D4 src=3D\"lecture_files/image001.png\">=\r\n"
               "<img src=3D\"file:///C:/Lectures/lecture_files/image002.png\">=\r\n"
               "<img src=3D\"cid:image003.png@01DA1F2E.6C0B3A40\"></p>\r\n"
               "</body>\r\n"
               "</html>\r\n"
               "\r\n";
    // The base64 lines already end in CR LF; the further one belongs to the next delimiter, so
    // rawPieces() does not count it in the body. A null contentId leaves the Content-ID header
    // out.
    const auto pictureBody = [&](const char* location, const char* contentId, QSize size) {
        archive += next + "\r\nContent-Location: " + location + "\r\n";
        if (contentId) {
            archive += QByteArray("Content-ID: <") + contentId + ">\r\n";
        }
        archive += "Content-Transfer-Encoding: base64\r\n"
                   "Content-Type: image/png\r\n"
                   "\r\n" +
                   base64Lines(picture(size)) + "\r\n";
    };
    pictureBody("file:///C:/Lectures/lecture_files/image001.png", nullptr, QSize(7, 4));
    pictureBody("file:///C:/Lectures/lecture_files/image002.png", nullptr, QSize(5, 4));
    pictureBody("file:///C:/Lectures/lecture_files/image003.png", "image003.png@01DA1F2E.6C0B3A40",
                QSize(3, 4));
    // The style sheet's comment holds windows-1251 letters, so a reader that recodes the bytes of
    // a part is caught.
    archive += next + "\r\n"
                      "Content-Location: file:///C:/Lectures/lecture_files/style.css\r\n"
                      "Content-Transfer-Encoding: quoted-printable\r\n"
                      "Content-Type: text/css; charset=\"windows-1251\"\r\n"
                      "\r\n"
                      "/* =D1=F2=E8=EB=E8 =EB=E5=EA=F6=E8=E8 */\r\n"
                      "p.MsoNormal { margin-left: 37px; }\r\n"
                      "\r\n";
    archive += next + "--\r\n";
    return archive;
}

} // namespace samples

QList<QByteArray> rawPieces(const QByteArray& archive) {
    // Only the headers, up to the first blank line, are searched, so similar text in a part is not
    // taken for the boundary. Latin-1 maps each byte to one character and back.
    const QByteArray boundary = QRegularExpression(QStringLiteral("boundary=\"([^\"]+)\""))
                                    .match(QString::fromLatin1(archive.left(archive.indexOf("\r\n\r\n"))))
                                    .captured(1)
                                    .toLatin1();
    // The CR LF before a boundary line counts as part of the delimiter. A part's piece therefore
    // starts with the CR LF that ends its boundary line, and the piece after the closing line
    // starts with "--". wordPage() gives 7 pieces.
    const QByteArray delimiter = "\r\n--" + boundary;
    QList<QByteArray> pieces;
    qsizetype at = 0;
    for (qsizetype next = archive.indexOf(delimiter); next >= 0; next = archive.indexOf(delimiter, at)) {
        pieces.append(archive.mid(at, next - at));
        at = next + delimiter.size();
    }
    pieces.append(archive.mid(at));
    return pieces;
}

namespace samples {

QList<PageReachingOut> pagesReachingOut(const QByteArray& origin, const QByteArray& secureOrigin) {
    // The markup has to cause the request by itself: media start through autoplay, the font is
    // used by a paragraph because an unused one need not be fetched, and the srcdoc markup is
    // escaped so that it becomes elements only inside the frame.
    const QList<std::pair<const char*, QByteArray>> bodies = {
        {"styleSheet", "<link rel=\"stylesheet\" href=\"{web}/style.css\">"},
        {"secureStyleSheet", "<link rel=\"stylesheet\" href=\"{secure}/style.css\">"},
        {"import", "<style>@import url(\"{web}/import.css\");</style>"},
        {"picture", "<img src=\"{web}/picture.png\" width=\"10\" height=\"10\">"},
        {"securePicture", "<img src=\"{secure}/picture.png\" width=\"10\" height=\"10\">"},
        {"backgroundPicture", "<p style=\"background-image: url('{web}/background.png')\">Фон</p>"},
        {"prefetch", "<link rel=\"prefetch\" href=\"{web}/prefetch.htm\"><link rel=\"preload\" as=\"image\" "
                     "href=\"{web}/preload.png\">"},
        {"frame", "<iframe src=\"{web}/frame.htm\"></iframe>"},
        {"sourceDocument", "<iframe srcdoc=\"&lt;img src='{web}/srcdoc.png'&gt;&lt;link rel=stylesheet "
                           "href='{web}/srcdoc.css'&gt;\"></iframe>"},
        {"svgImage",
         "<svg width=\"20\" height=\"20\"><image href=\"{web}/svg.png\" width=\"20\" height=\"20\"/>"
         "</svg><img src=\"{web}/picture.svg\" width=\"10\" height=\"10\">"},
        {"video",
         "<video src=\"{web}/video.webm\" poster=\"{web}/poster.png\" autoplay preload=\"auto\"></video>"},
        {"audio", "<audio src=\"{web}/audio.ogg\" autoplay preload=\"auto\"></audio>"},
        {"fontFace", "<style>@font-face { font-family: Remote; src: url(\"{web}/font.woff\"); }"
                     " p { font-family: Remote; }</style><p>Текст</p>"},
        {"embed", "<embed src=\"{web}/embed.swf\" type=\"application/x-shockwave-flash\" width=\"20\" "
                  "height=\"20\">"},
        {"object", "<object data=\"{web}/object.pdf\" type=\"application/pdf\" width=\"20\" height=\"20\">"
                   "</object>"},
        {"favicon", "<link rel=\"icon\" href=\"{web}/favicon.ico\"><link rel=\"shortcut icon\" "
                    "href=\"{web}/shortcut.ico\">"},
        {"refresh", "<meta http-equiv=\"refresh\" content=\"0; url={web}/refresh.htm\">"},
    };
    QList<PageReachingOut> pages;
    for (const auto& [name, body] : bodies) {
        QByteArray html = "<html><head><meta charset=\"utf-8\"><title>Лекция</title></head><body><p>"
                          "Лекция</p>" +
                          body + "</body></html>";
        // The origins go in once the body is in place, and each occurrence is replaced, so a page
        // with two addresses gets both.
        html.replace("{web}", origin).replace("{secure}", secureOrigin);
        const QByteArray page = QByteArray("MIME-Version: 1.0\r\n"
                                           "Content-Type: multipart/related; boundary=\"part\"\r\n\r\n"
                                           "--part\r\n"
                                           "Content-Location: file:///C:/Lectures/page.htm\r\n"
                                           "Content-Type: text/html; charset=\"utf-8\"\r\n\r\n") +
                                html + "\r\n--part--\r\n";
        // The name points to a string literal, so it stays valid after the local list is gone.
        pages.append({name, page});
    }
    return pages;
}

} // namespace samples
