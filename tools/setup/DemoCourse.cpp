/*
 * Builds the demonstration course from files compiled in under :/demo, steered by course.json.
 * loadDemoCourse walks the manifest's lectures in order, makes a web archive of each from a page
 * template, a body, a picture and a coloured style sheet, then reads the question table the
 * manifest names, and last the skins. Each bundled file is read through readBundled, which throws
 * when it is missing, and content that does not fit ends in malformed, so the caller gets a filled
 * course or an Error.
 */
#include "tools/setup/DemoCourse.h"

#include "core/Error.h"
#include "platform/mht/MhtArchive.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringEncoder>

namespace {

const QStringList questionColumns = {QStringLiteral("vopros"), QStringLiteral("A"), QStringLiteral("B"),
                                     QStringLiteral("C"),      QStringLiteral("D"), QStringLiteral("E"),
                                     QStringLiteral("otvet")};
const QStringList rightLetters = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                  QStringLiteral("D"), QStringLiteral("E")};

[[noreturn]] void malformed(const QString& file, const QString& what) {
    throw Error(QStringLiteral("Файл «%1» учебного курса повреждён: %2.").arg(file, what));
}

QByteArray readBundled(const QString& name) {
    QFile file(QStringLiteral(":/demo/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        throw Error(QStringLiteral("В программе установки нет файла «%1» учебного курса.").arg(name));
    }
    return file.readAll();
}

QString readText(const QString& name) {
    return QString::fromUtf8(readBundled(name));
}

// toString gives an empty string for an absent key and for a value that is not a string, so both
// fail here just as an empty text does.
QString requiredText(const QJsonObject& object, const QString& key) {
    const QString value = object.value(key).toString();
    if (value.isEmpty()) {
        malformed(QStringLiteral("course.json"), QStringLiteral("нет поля «%1»").arg(key));
    }
    return value;
}

// A page as a word processor saves it: <name>.htm with its picture and style sheet in a <name>.files
// folder beside it, all under file:///C:/, the page and the style sheet in Windows-1251.
QByteArray lectureArchive(const QJsonObject& lecture, const QString& title, int number) {
    const QString folder = QStringLiteral("file:///C:/Lectures/");
    const QString name = QStringLiteral("lecture%1").arg(number + 1);
    // Relative to the page's own folder. The page's links get this path and the resources get it
    // with the folder before it, so the two must stay in step for the links to resolve. Lecture
    // number 0 gives lecture1.htm and lecture1.files/.
    const QString files = name + QStringLiteral(".files/");

    const QJsonObject colours = lecture.value(QStringLiteral("colours")).toObject();
    QString css = readText(QStringLiteral("lecture.css"));
    css.replace(QStringLiteral("{{HEADING}}"), requiredText(colours, QStringLiteral("heading")))
        .replace(QStringLiteral("{{ACCENT}}"), requiredText(colours, QStringLiteral("accent")))
        .replace(QStringLiteral("{{TINT}}"), requiredText(colours, QStringLiteral("tint")));

    MhtDocument page;
    page.location = folder + name + QStringLiteral(".htm");
    page.html = readText(QStringLiteral("page.html"));
    // The title is plain text and is escaped; the body is markup and goes in as it is. {{FILES}}
    // is filled last so that markers inside the inserted body are replaced too.
    page.html.replace(QStringLiteral("{{TITLE}}"), title.toHtmlEscaped())
        .replace(QStringLiteral("{{BODY}}"), readText(requiredText(lecture, QStringLiteral("page"))))
        .replace(QStringLiteral("{{FILES}}"), files);
    page.resources.append({folder + files + QStringLiteral("image001.png"), QStringLiteral("image/png"),
                           readBundled(requiredText(lecture, QStringLiteral("picture"))), QString()});
    // A resource carries bytes, so the style sheet is encoded here, in the charset its content
    // type declares; the page itself is handed on as text.
    QStringEncoder windows1251("windows-1251");
    page.resources.append({folder + files + QStringLiteral("style.css"),
                           QStringLiteral("text/css; charset=\"windows-1251\""), windows1251.encode(css),
                           QString()});
    return composeMht(page);
}

// One question a line, fields separated by tabs, under a header line naming the fields of table test.
void readQuestions(const QString& file, DemoCourse& course) {
    QStringList lines = readText(file).split(u'\n');
    // A line feed at the end of the file leaves one empty piece after the split. Only that one is
    // dropped: an empty line elsewhere fails the field count below.
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    for (QString& line : lines) {
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
    }
    if (lines.isEmpty() || lines.first().split(u'\t') != questionColumns) {
        malformed(file, QStringLiteral("первая строка должна перечислять поля «%1»")
                            .arg(questionColumns.join(QStringLiteral(", "))));
    }
    course.questionFields = questionColumns;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split(u'\t');
        // An empty QString equals a null one, so contains(QString()) finds any empty field.
        if (fields.size() != questionColumns.size() || fields.contains(QString())) {
            malformed(
                file,
                QStringLiteral("в строке %1 не %2 непустых полей").arg(i + 1).arg(questionColumns.size()));
        }
        if (!rightLetters.contains(fields.last())) {
            malformed(file, QStringLiteral("в строке %1 правильный ответ не буква от A до E").arg(i + 1));
        }
        course.questions.append(fields);
    }
}

} // namespace

DemoCourse loadDemoCourse() {
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(readBundled(QStringLiteral("course.json")), &error);
    if (!document.isObject()) {
        malformed(QStringLiteral("course.json"), error.errorString());
    }
    const QJsonObject manifest = document.object();

    DemoCourse course;
    const QJsonArray lectures = manifest.value(QStringLiteral("lectures")).toArray();
    for (qsizetype i = 0; i < lectures.size(); ++i) {
        const QJsonObject lecture = lectures[i].toObject();
        const QString title = requiredText(lecture, QStringLiteral("title"));
        course.lectures.append({title, lectureArchive(lecture, title, int(i))});
    }
    readQuestions(requiredText(manifest, QStringLiteral("questions")), course);
    for (const QJsonValue& skin : manifest.value(QStringLiteral("skins")).toArray()) {
        course.skinNames.append(skin.toString());
    }
    // A skin entry that is not a string has become an empty name above, and is refused here.
    if (course.lectures.isEmpty() || course.skinNames.isEmpty() || course.skinNames.contains(QString())) {
        malformed(QStringLiteral("course.json"), QStringLiteral("нет лекций или скинов"));
    }
    return course;
}
