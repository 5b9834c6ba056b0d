#include "TextFile.h"

#include "FileError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace os {

namespace {
const char* const codePage = "windows-1251";

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

void replaceFile(const QString& path, const QByteArray& bytes) {
    const QFileInfo target(path);
    if (!target.dir().exists()) {
        throw FileError(QStringLiteral("Не удаётся создать файл «%1»: нет каталога «%2».")
                            .arg(shown(path), shown(target.dir().path())));
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        throw FileError(
            QStringLiteral("Не удаётся создать файл «%1»: %2.").arg(shown(path), file.errorString()));
    }
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw FileError(QStringLiteral("Не удаётся записать файл «%1»: %2.").arg(shown(path), reason));
    }
}
} // namespace

QByteArray encodeLines(const QStringList& lines) {
    QStringEncoder encoder(codePage);
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += encoder.encode(line);
        bytes += "\r\n";
    }
    return bytes;
}

QStringList decodeLines(const QByteArray& bytes) {
    QStringDecoder decoder(codePage);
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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw FileError(
            QStringLiteral("Не удаётся прочитать файл «%1»: %2.").arg(shown(path), file.errorString()));
    }
    return decodeLines(file.readAll());
}

void writeLines(const QString& path, const QStringList& lines) {
    replaceFile(path, encodeLines(lines));
}

void appendLines(const QString& path, const QStringList& lines) {
    QFile existing(path);
    if (!QFileInfo(path).isFile() || !existing.open(QIODevice::ReadOnly)) {
        throw FileError(
            QStringLiteral("Не удаётся дописать файл «%1»: файла нет или он недоступен.").arg(shown(path)));
    }
    const QByteArray before = existing.readAll();
    existing.close();
    replaceFile(path, before + encodeLines(lines));
}

} // namespace os
