#include "TextFile.h"

#include "FileError.h"
#include "PlainFile.h"
#include "core/CodePage.h"

#include <QDir>
#include <QStringDecoder>
#include <QStringEncoder>

namespace os {

QByteArray encodeLines(const QStringList& lines) {
    QStringEncoder encoder(codepage::windows1251);
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += encoder.encode(line);
        bytes += "\r\n";
    }
    return bytes;
}

QStringList decodeLines(const QByteArray& bytes) {
    QStringDecoder decoder(codepage::windows1251);
    QString text = decoder.decode(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A last line break ends the last line; it does not start another one.
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

QStringList readLines(const QString& path) {
    return decodeLines(readPlainFile(path));
}

void writeLines(const QString& path, const QStringList& lines) {
    writePlainFile(path, encodeLines(lines));
}

void appendLines(const QString& path, const QStringList& lines) {
    if (entryKind(path) == EntryKind::Missing) {
        throw FileError(
            QStringLiteral("Не удаётся дописать файл «%1»: файла нет.").arg(QDir::toNativeSeparators(path)));
    }
    writePlainFile(path, readPlainFile(path) + encodeLines(lines));
}

} // namespace os
