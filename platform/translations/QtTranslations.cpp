#include "platform/translations/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstring>

namespace {
// Qt 6 names the file dialog's column of kinds under a context of its own, which the Russian
// catalogue of Qt 6.4 does not have yet: every folder there reads "Folder". These are its texts.
class FileKindTexts final : public QTranslator {
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                      int /*n*/) const override {
        if (context == nullptr || sourceText == nullptr ||
            std::strcmp(context, "QAbstractFileIconProvider") != 0) {
            return {};
        }
        static const struct {
            const char* english;
            const char* russian;
        } texts[] = {{"Folder", "Папка"},      {"File Folder", "Папка"}, {"Drive", "Диск"},
                     {"File", "Файл"},         {"Shortcut", "Ярлык"},    {"Alias", "Ярлык"},
                     {"Unknown", "Неизвестно"}};
        for (const auto& text : texts) {
            if (std::strcmp(sourceText, text.english) == 0) {
                return QString::fromUtf8(text.russian);
            }
        }
        return {};
    }
};
} // namespace

namespace os {
void loadRussianQtTranslations() {
    const QString directory = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString& catalogue : {QStringLiteral("qtbase"), QStringLiteral("qtwebengine")}) {
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(QLocale(QLocale::Russian), catalogue, QStringLiteral("_"), directory)) {
            QCoreApplication::installTranslator(translator);
        } else {
            delete translator;
        }
    }
    QCoreApplication::installTranslator(new FileKindTexts(QCoreApplication::instance()));
}
} // namespace os
