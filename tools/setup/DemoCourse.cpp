#include "DemoCourse.h"

#include "core/Error.h"
#include "platform/browser/MhtArchive.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringEncoder>

using namespace Qt::StringLiterals;

namespace {

const QStringList questionColumns = {u"vopros"_s, u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s, u"otvet"_s};
const QStringList rightLetters = {u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s};

[[noreturn]] void malformed(const QString& file, const QString& what) {
    throw Error(u"Файл «%1» учебного курса повреждён: %2."_s.arg(file, what));
}

QByteArray readBundled(const QString& name) {
    QFile file(u":/demo/"_s + name);
    if (!file.open(QIODevice::ReadOnly)) {
        throw Error(u"В программе установки нет файла «%1» учебного курса."_s.arg(name));
    }
    return file.readAll();
}

QString readText(const QString& name) {
    return QString::fromUtf8(readBundled(name));
}

QString requiredText(const QJsonObject& object, const QString& key) {
    const QString value = object.value(key).toString();
    if (value.isEmpty()) {
        malformed(u"course.json"_s, u"нет поля «%1»"_s.arg(key));
    }
    return value;
}

// A page as a word processor saves it: <name>.htm with its picture and style sheet in a <name>.files
// folder beside it, all under file:///C:/, the page and the style sheet in Windows-1251.
QByteArray lectureArchive(const QJsonObject& lecture, const QString& title, int number) {
    const QString folder = u"file:///C:/Lectures/"_s;
    const QString name = u"lecture%1"_s.arg(number + 1);
    const QString files = name + u".files/"_s;

    const QJsonObject colours = lecture.value(u"colours"_s).toObject();
    QString css = readText(u"lecture.css"_s);
    css.replace(u"{{HEADING}}"_s, requiredText(colours, u"heading"_s))
        .replace(u"{{ACCENT}}"_s, requiredText(colours, u"accent"_s))
        .replace(u"{{TINT}}"_s, requiredText(colours, u"tint"_s));

    MhtDocument page;
    page.location = folder + name + u".htm"_s;
    page.html = readText(u"page.html"_s);
    page.html.replace(u"{{TITLE}}"_s, title.toHtmlEscaped())
        .replace(u"{{BODY}}"_s, readText(requiredText(lecture, u"page"_s)))
        .replace(u"{{FILES}}"_s, files);
    page.resources.append({folder + files + u"image001.png"_s, u"image/png"_s,
                           readBundled(requiredText(lecture, u"picture"_s)), QString()});
    QStringEncoder windows1251("windows-1251");
    page.resources.append({folder + files + u"style.css"_s, u"text/css; charset=\"windows-1251\""_s,
                           windows1251.encode(css), QString()});
    return composeMht(page);
}

// One question a line, fields separated by tabs, under a header line naming the fields of table test.
void readQuestions(const QString& file, DemoCourse& course) {
    QStringList lines = readText(file).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    for (QString& line : lines) {
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
    }
    if (lines.isEmpty() || lines.first().split(u'\t') != questionColumns) {
        malformed(file, u"первая строка должна перечислять поля «%1»"_s.arg(questionColumns.join(u", "_s)));
    }
    course.questionFields = questionColumns;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split(u'\t');
        if (fields.size() != questionColumns.size() || fields.contains(QString())) {
            malformed(file, u"в строке %1 не %2 непустых полей"_s.arg(i + 1).arg(questionColumns.size()));
        }
        if (!rightLetters.contains(fields.last())) {
            malformed(file, u"в строке %1 правильный ответ не буква от A до E"_s.arg(i + 1));
        }
        course.questions.append(fields);
    }
}

} // namespace

DemoCourse loadDemoCourse() {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(readBundled(u"course.json"_s), &error);
    if (!document.isObject()) {
        malformed(u"course.json"_s, error.errorString());
    }
    const QJsonObject manifest = document.object();

    DemoCourse course;
    const QJsonArray lectures = manifest.value(u"lectures"_s).toArray();
    for (qsizetype i = 0; i < lectures.size(); ++i) {
        const QJsonObject lecture = lectures[i].toObject();
        const QString title = requiredText(lecture, u"title"_s);
        course.lectures.append({title, lectureArchive(lecture, title, int(i))});
    }
    readQuestions(requiredText(manifest, u"questions"_s), course);
    for (const QJsonValue& skin : manifest.value(u"skins"_s).toArray()) {
        course.skinNames.append(skin.toString());
    }
    if (course.lectures.isEmpty() || course.skinNames.isEmpty() || course.skinNames.contains(QString())) {
        malformed(u"course.json"_s, u"нет лекций или скинов"_s);
    }
    return course;
}
