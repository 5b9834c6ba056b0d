// larventa-open: the desktop entry's launcher. Starts Ларвента in the course directory chosen last, or
// asks for one (and offers to make a demo course there).
//
//   larventa-open            opens the remembered course, or asks
//   larventa-open --choose   always asks
#include "platform/identity/DesktopIdentity.h"
#include "platform/translations/QtTranslations.h"
#include "tools/launcher/Desktop.h"
#include "tools/launcher/LauncherWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QSettings>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Larventa"));
    QApplication::setApplicationName(QStringLiteral("larventa-open"));
    desktopIdentity::identifyEveryWindow();
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral("larventa"), QIcon(QStringLiteral(":/icons/larventa.png"))));
    os::loadRussianQtTranslations();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Открывает курс в программе «Ларвента»."));
    parser.addHelpOption();
    const QCommandLineOption choose(QStringLiteral("choose"),
                                    QStringLiteral("Выбрать каталог курса заново."));
    parser.addOption(choose);
    parser.process(application);

    RealDesktop desktop;
    QSettings settings;
    LauncherWindow window(desktop, settings, QCoreApplication::applicationDirPath());
    if (!parser.isSet(choose) && window.openRemembered()) {
        return 0;
    }
    window.show();
    window.exec();
    return 0;
}
