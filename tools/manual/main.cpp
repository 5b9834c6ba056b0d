// larventa-manual: makes the user's manual, rukovodstvo.mht. The text comes from assets/manual; the
// pictures are taken from the program itself: its windows are created offscreen in a working
// directory with the demo course and worked as a user works them (see ManualScenes).
#include "app/Program.h"
#include "core/Error.h"
#include "core/WorkingDirectoryLayout.h"
#include "platform/browser/BrowserEnvironment.h"
#include "platform/browser/LazyWebEngine.h"
#include "platform/recording/RecordingServices.h"
#include "tools/manual/ManualArchive.h"
#include "tools/manual/ManualScenes.h"
#include "tools/setup/WorkingDirectory.h"

#include <QApplication>
#include <QBuffer>
#include <QCommandLineParser>
#include <QDir>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryDir>
#include <iostream>

namespace {

// Recording services, so that no box ever waits for a click, whose browser panes draw real pages.
class PictureServices : public RecordingServices {
public:
    std::unique_ptr<BrowserEngine> browserEngine(QWidget* pane) override {
        return std::make_unique<LazyWebEngine>(pane);
    }
};

// Gives twenty letters for one run. make() hands them first to the new course and then to the
// scenes, so both must get the same string; it is drawn once and passed on, never drawn again.
QString throwawayPassword() {
    QString password;
    for (int i = 0; i < 20; ++i) {
        // bounded(26) gives 0 to 25, so the letters run from a (0) to z (25).
        password += QChar(u'a' + QRandomGenerator::system()->bounded(26));
    }
    return password;
}

QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    image.save(&out, "PNG");
    return bytes;
}

// The bytes go to a temporary file that takes the place of path only on commit. When the open, a
// short write or the commit fails, an earlier file at path stays as it was and Error carries the
// reason.
void writeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw Error(QStringLiteral("Не удаётся записать «%1»: %2")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
    }
}

struct Options {
    QString output;
    QString picturesFolder;
};

ManualShots takePictures(const QString& course, const QString& password) {
    const QString previous = QDir::currentPath();
    // The switch comes before the manual is written and the program is built, so that relative
    // file names lead into the demo course.
    QDir::setCurrent(course);
    // The manual window shows this manual's own text, with blank pictures for now.
    writeFile(manualFileName, ManualArchive::compose({}, ManualArchive::MissingPictures::Blank));
    ManualShots shots;
    {
        // Declared before the program, so destroyed after it: the program holds a reference to the
        // services. The block ends both while the course is still the current directory; the
        // shots, declared outside, outlive them.
        PictureServices services;
        Program program(services);
        program.start();
        shots = takeManualPictures(program, services, password);
    }
    QDir::setCurrent(previous);
    return shots;
}

// Builds the course, takes the pictures, then composes the manual from them. The result is 0 or 1:
// errors reported by a window give 1 although the manual has been written, while skipped steps are
// only listed. The staging directory, with the course in it, is deleted on return or on an
// exception.
int make(const Options& options) {
    QTemporaryDir staging;
    if (!staging.isValid()) {
        throw Error(QStringLiteral("Не удаётся создать временный каталог: %1").arg(staging.errorString()));
    }
    SetupRequest request;
    request.directory = staging.filePath(QStringLiteral("course"));
    request.adminLogin = QStringLiteral("admin");
    request.adminPassword = throwawayPassword();
    request.demo = true;
    createWorkingDirectory(request);

    const ManualShots shots = takePictures(request.directory, request.adminPassword);
    ManualArchive::Pictures pictures;
    for (auto shot = shots.pictures.cbegin(); shot != shots.pictures.cend(); ++shot) {
        // The key under which a shot was taken is also the picture's name in the manual and its
        // file name: "Form1.N2" is saved as Form1.N2.png.
        pictures.insert(shot.key(), png(shot.value()));
        std::cout << shot.key().toStdString() << ' ' << shot.value().width() << 'x' << shot.value().height()
                  << '\n';
        if (!options.picturesFolder.isEmpty()) {
            QDir().mkpath(options.picturesFolder);
            writeFile(QDir(options.picturesFolder).filePath(shot.key() + QStringLiteral(".png")),
                      pictures.value(shot.key()));
        }
    }
    for (const QString& step : shots.skipped) {
        std::cerr << "пропущено: " << step.toStdString() << '\n';
    }
    writeFile(options.output, ManualArchive::compose(pictures));
    std::cout << "Руководство записано: " << QDir::toNativeSeparators(options.output).toStdString()
              << std::endl;
    for (const QString& error : shots.errors) {
        std::cerr << "ошибка: " << error.toStdString() << '\n';
    }
    return shots.errors.isEmpty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    // The windows are drawn offscreen: the tool needs no display and shows nothing.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // This has to happen before QApplication is constructed, because its constructor chooses
        // the platform plugin. A value already set in the environment is kept, so the windows can
        // still be shown on a real display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    prepareBrowserEnvironment();
    QApplication application(argc, argv);
    prepareApplication();

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Создаёт руководство пользователя rukovodstvo.mht со снимками окон программы."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("файл"), QStringLiteral("Куда записать руководство (.mht)."));
    const QCommandLineOption pictures(QStringLiteral("pictures"),
                                      QStringLiteral("Сохранить снимки окон ещё и в этот каталог."),
                                      QStringLiteral("каталог"));
    parser.addOption(pictures);
    parser.process(application);
    // The size is tested first, since first() needs a non-empty list. showHelp ends the process
    // with code 2, so exactly one non-empty argument is certain below.
    if (parser.positionalArguments().size() != 1 || parser.positionalArguments().first().isEmpty()) {
        parser.showHelp(2);
    }
    Options options;
    // Both paths are made absolute here, against the directory the tool was started in, so the
    // later switch into the course has no effect on them.
    options.output = QDir::current().absoluteFilePath(parser.positionalArguments().first());
    if (parser.isSet(pictures)) {
        options.picturesFolder = QDir::current().absoluteFilePath(parser.value(pictures));
    }
    try {
        return make(options);
    } catch (const std::exception& error) {
        std::cerr << "larventa-manual: " << error.what() << std::endl;
        return 1;
    }
}
