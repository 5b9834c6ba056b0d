#include "platform/skins/SkinSheet.h"

#include <QStringDecoder>
#include <QtGui/private/qcssparser_p.h>

std::optional<QString> skinStyleSheet(const QByteArray& bytes) {
    if (bytes.size() > maxSkinFileBytes) {
        return std::nullopt;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString sheet = utf8.decode(bytes);
    if (utf8.hasError()) {
        return std::nullopt;
    }
    if (sheet.startsWith(QLatin1String("file:///"))) {
        return std::nullopt;
    }
    // The parse Qt itself runs on an application style sheet, with the same settings.
    QCss::Parser parser(sheet);
    QCss::StyleSheet parsed;
    if (!parser.parse(&parsed)) {
        return std::nullopt;
    }
    return sheet;
}
