#include "DemoCourse.h"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr int PictureWidth = 400;
constexpr int PictureHeight = 250;

const QColor Ink(0x2b, 0x2b, 0x2b);

using Drawing = void (*)(QPainter&);

QByteArray render(Drawing draw) {
    QImage image(PictureWidth, PictureHeight, QImage::Format_RGB32);
    image.fill(QColor(0xff, 0xff, 0xff));
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setPen(Ink);
        draw(painter);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

void drawTitle(QPainter& p, const QString& text) {
    p.save();
    QFont font = p.font();
    font.setBold(true);
    p.setFont(font);
    p.setPen(Ink);
    p.drawText(QRectF(0, 4, PictureWidth, 20), Qt::AlignCenter, text);
    p.restore();
}

void drawText(QPainter& p, const QRectF& rect, const QString& text, const QColor& colour = Ink,
              Qt::Alignment alignment = Qt::AlignCenter) {
    p.save();
    p.setPen(colour);
    p.drawText(rect, int(alignment) | Qt::TextWordWrap, text);
    p.restore();
}

void drawBox(QPainter& p, const QRectF& rect, const QColor& fill, const QString& text, qreal radius = 6) {
    p.save();
    p.setPen(QPen(fill.darker(170), 1.5));
    p.setBrush(fill);
    p.drawRoundedRect(rect, radius, radius);
    p.restore();
    drawText(p, rect, text);
}

void drawHead(QPainter& p, const QPointF& tip, const QPointF& tail) {
    const qreal angle = std::atan2(tail.y() - tip.y(), tail.x() - tip.x());
    const qreal size = 8;
    const QPointF head[] = {tip, tip + QPointF(std::cos(angle + 0.4) * size, std::sin(angle + 0.4) * size),
                            tip + QPointF(std::cos(angle - 0.4) * size, std::sin(angle - 0.4) * size)};
    p.drawPolygon(head, 3);
}

void drawArrow(QPainter& p, const QPointF& from, const QPointF& to, bool bothWays = false) {
    p.save();
    p.setPen(QPen(Ink, 1.5));
    p.setBrush(Ink);
    p.drawLine(from, to);
    drawHead(p, to, from);
    if (bothWays) {
        drawHead(p, from, to);
    }
    p.restore();
}

void drawLine(QPainter& p, const QPointF& from, const QPointF& to) {
    p.save();
    p.setPen(QPen(Ink, 1.5));
    p.drawLine(from, to);
    p.restore();
}

void drawChannel(QPainter& p) {
    drawTitle(p, u"Схема передачи информации по К. Шеннону"_s);
    const QColor station(0xd6, 0xe6, 0xf5);
    const QColor device(0xe2, 0xef, 0xda);
    const QColor noise(0xf8, 0xd7, 0xcf);
    const QRectF source(10, 95, 100, 36);
    const QRectF coder(140, 95, 90, 36);
    const QRectF channel(260, 95, 130, 36);
    const QRectF interference(275, 38, 100, 30);
    const QRectF decoder(140, 185, 90, 36);
    const QRectF receiver(10, 185, 100, 36);
    drawBox(p, source, station, u"Источник"_s);
    drawBox(p, coder, device, u"Кодер"_s);
    drawBox(p, channel, QColor(0xfc, 0xf0, 0xc8), u"Канал связи"_s);
    drawBox(p, interference, noise, u"Шум (помехи)"_s, 14);
    drawBox(p, decoder, device, u"Декодер"_s);
    drawBox(p, receiver, station, u"Приёмник"_s);
    drawArrow(p, QPointF(source.right(), 113), QPointF(coder.left(), 113));
    drawArrow(p, QPointF(coder.right(), 113), QPointF(channel.left(), 113));
    drawArrow(p, QPointF(325, interference.bottom()), QPointF(325, channel.top()));
    drawLine(p, QPointF(325, channel.bottom()), QPointF(325, 203));
    drawArrow(p, QPointF(325, 203), QPointF(decoder.right(), 203));
    drawArrow(p, QPointF(decoder.left(), 203), QPointF(receiver.right(), 203));
    const QColor note(0x55, 0x55, 0x55);
    drawText(p, QRectF(10, 135, 100, 18), u"сообщение"_s, note);
    drawText(p, QRectF(330, 150, 70, 18), u"сигнал"_s, note, Qt::AlignLeft | Qt::AlignVCenter);
    drawText(p, QRectF(10, 225, 100, 18), u"сообщение"_s, note);
}

void drawPositional(QPainter& p) {
    drawTitle(p, u"Перевод числа 13 в двоичную систему"_s);
    const QColor remainder(0xc0, 0x39, 0x2b);
    drawText(p, QRectF(10, 28, 130, 18), u"деление на 2"_s, QColor(0x55, 0x55, 0x55));
    drawText(p, QRectF(140, 28, 70, 18), u"остаток"_s, QColor(0x55, 0x55, 0x55));
    int row = 0;
    for (int n = 13; n > 0; n /= 2, ++row) {
        const qreal y = 50 + row * 28;
        drawText(p, QRectF(20, y, 120, 22), u"%1 : 2 = %2"_s.arg(n).arg(n / 2), Ink,
                 Qt::AlignLeft | Qt::AlignVCenter);
        p.save();
        p.setPen(QPen(remainder, 1.5));
        p.setBrush(QColor(0xfb, 0xe4, 0xe1));
        p.drawEllipse(QPointF(175, y + 11), 11, 11);
        p.restore();
        drawText(p, QRectF(164, y, 22, 22), QString::number(n % 2), remainder);
    }
    p.save();
    p.setPen(QPen(remainder, 2));
    p.setBrush(remainder);
    p.drawLine(QPointF(200, 155), QPointF(200, 52));
    drawHead(p, QPointF(200, 50), QPointF(200, 155));
    p.restore();
    drawText(p, QRectF(10, 165, 215, 20), u"остатки читаем снизу вверх"_s, remainder);

    const QString digits[] = {u"1"_s, u"1"_s, u"0"_s, u"1"_s};
    const QString powers[] = {u"2³"_s, u"2²"_s, u"2¹"_s, u"2⁰"_s};
    const QString weights[] = {u"8"_s, u"4"_s, u"2"_s, u"1"_s};
    for (int k = 0; k < 4; ++k) {
        const qreal x = 240 + k * 40;
        drawText(p, QRectF(x, 34, 36, 20), powers[k], QColor(0x55, 0x55, 0x55));
        drawBox(p, QRectF(x, 56, 36, 36), QColor(0xd6, 0xe6, 0xf5), digits[k], 4);
        drawText(p, QRectF(x, 96, 36, 20), weights[k]);
    }
    drawText(p, QRectF(232, 122, 168, 20), u"8 + 4 + 0 + 1 = 13"_s);

    p.save();
    QFont font = p.font();
    font.setPointSizeF(font.pointSizeF() * 1.6);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0x1f, 0x4e, 0x79));
    p.drawText(QRectF(0, 195, PictureWidth, 45), Qt::AlignCenter, u"13₁₀ = 1101₂"_s);
    p.restore();
}

void drawVenn(QPainter& p) {
    drawTitle(p, u"Логические операции на диаграммах Эйлера — Венна"_s);
    const QColor fill(0x7f, 0xb3, 0xe0);
    const QString names[] = {u"A И B"_s, u"A ИЛИ B"_s, u"НЕ A"_s};
    const QString terms[] = {u"конъюнкция"_s, u"дизъюнкция"_s, u"инверсия"_s};
    for (int k = 0; k < 3; ++k) {
        const qreal left = 12 + k * 128;
        const QRectF universe(left, 40, 120, 130);
        const QPointF centreA(left + 45, 105);
        const QPointF centreB(left + 75, 105);
        const qreal radius = 33;
        QPainterPath a;
        a.addEllipse(centreA, radius, radius);
        QPainterPath b;
        b.addEllipse(centreB, radius, radius);
        QPainterPath whole;
        whole.addRect(universe);
        const QPainterPath region = k == 0 ? a.intersected(b) : k == 1 ? a.united(b) : whole.subtracted(a);
        p.fillPath(region, fill);
        p.save();
        p.setPen(QPen(Ink, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRect(universe);
        p.drawPath(a);
        if (k != 2) {
            p.drawPath(b);
        }
        p.restore();
        drawText(p, QRectF(centreA.x() - 28, 95, 20, 20), u"A"_s);
        if (k != 2) {
            drawText(p, QRectF(centreB.x() + 8, 95, 20, 20), u"B"_s);
        }
        p.save();
        QFont font = p.font();
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRectF(left, 178, 120, 20), Qt::AlignCenter, names[k]);
        p.restore();
        drawText(p, QRectF(left, 198, 120, 20), terms[k], QColor(0x55, 0x55, 0x55));
    }
    drawText(p, QRectF(0, 224, PictureWidth, 20), u"закрашены наборы, на которых выражение истинно"_s,
             QColor(0x55, 0x55, 0x55));
}

void drawTerminal(QPainter& p, const QRectF& rect, const QString& text) {
    drawBox(p, rect, QColor(0xe2, 0xef, 0xda), text, rect.height() / 2);
}

void drawData(QPainter& p, const QRectF& rect, const QString& text) {
    const qreal skew = 10;
    const QPointF corners[] = {QPointF(rect.left() + skew, rect.top()), rect.topRight(),
                               QPointF(rect.right() - skew, rect.bottom()), rect.bottomLeft()};
    const QColor fill(0xfc, 0xf0, 0xc8);
    p.save();
    p.setPen(QPen(fill.darker(170), 1.5));
    p.setBrush(fill);
    p.drawPolygon(corners, 4);
    p.restore();
    drawText(p, rect, text);
}

void drawFlowchart(QPainter& p) {
    const QColor note(0x55, 0x55, 0x55);
    drawText(p, QRectF(6, 4, 142, 40), u"Блок-схема:\nнаибольшее из a и b"_s, note,
             Qt::AlignLeft | Qt::AlignTop);
    drawTerminal(p, QRectF(150, 6, 100, 24), u"Начало"_s);
    drawArrow(p, QPointF(200, 30), QPointF(200, 42));
    drawData(p, QRectF(140, 42, 120, 24), u"Ввод a, b"_s);
    drawArrow(p, QPointF(200, 66), QPointF(200, 78));
    const QColor decision(0xf8, 0xd7, 0xcf);
    const QPointF diamond[] = {QPointF(200, 78), QPointF(250, 102), QPointF(200, 126), QPointF(150, 102)};
    p.save();
    p.setPen(QPen(decision.darker(170), 1.5));
    p.setBrush(decision);
    p.drawPolygon(diamond, 4);
    p.restore();
    drawText(p, QRectF(150, 90, 100, 24), u"a > b ?"_s);
    drawLine(p, QPointF(150, 102), QPointF(80, 102));
    drawArrow(p, QPointF(80, 102), QPointF(80, 128));
    drawLine(p, QPointF(250, 102), QPointF(320, 102));
    drawArrow(p, QPointF(320, 102), QPointF(320, 128));
    drawText(p, QRectF(90, 82, 50, 18), u"да"_s, note);
    drawText(p, QRectF(260, 82, 50, 18), u"нет"_s, note);
    const QColor action(0xd6, 0xe6, 0xf5);
    drawBox(p, QRectF(25, 128, 110, 26), action, u"max := a"_s, 0);
    drawBox(p, QRectF(265, 128, 110, 26), action, u"max := b"_s, 0);
    drawLine(p, QPointF(80, 154), QPointF(80, 166));
    drawLine(p, QPointF(320, 154), QPointF(320, 166));
    drawLine(p, QPointF(80, 166), QPointF(320, 166));
    drawArrow(p, QPointF(200, 166), QPointF(200, 178));
    drawData(p, QRectF(140, 178, 120, 24), u"Вывод max"_s);
    drawArrow(p, QPointF(200, 202), QPointF(200, 214));
    drawTerminal(p, QRectF(150, 214, 100, 24), u"Конец"_s);
}

void drawVonNeumann(QPainter& p) {
    drawTitle(p, u"Структура компьютера по фон Нейману"_s);
    const QColor processor(0xe8, 0xee, 0xf6);
    p.save();
    p.setPen(QPen(processor.darker(170), 1.5));
    p.setBrush(processor);
    p.drawRoundedRect(QRectF(15, 30, 200, 96), 6, 6);
    p.restore();
    drawText(p, QRectF(15, 32, 200, 18), u"Процессор"_s);
    const QColor unit(0xd6, 0xe6, 0xf5);
    drawBox(p, QRectF(25, 54, 85, 62), unit, u"Устройство управления"_s);
    drawBox(p, QRectF(120, 54, 85, 62), unit, u"АЛУ"_s);
    drawBox(p, QRectF(240, 30, 145, 96), QColor(0xe2, 0xef, 0xda), u"Память (ОЗУ)\nпрограммы и данные"_s);

    const QRectF bus(15, 150, 370, 24);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1f, 0x4e, 0x79));
    p.drawRoundedRect(bus, 4, 4);
    p.restore();
    drawText(p, bus, u"Системная шина: адрес, данные, управление"_s, QColor(0xff, 0xff, 0xff));

    const QColor device(0xfc, 0xf0, 0xc8);
    drawBox(p, QRectF(15, 204, 170, 36), device, u"Устройства ввода"_s);
    drawBox(p, QRectF(215, 204, 170, 36), device, u"Устройства вывода"_s);
    drawArrow(p, QPointF(115, 126), QPointF(115, 150), true);
    drawArrow(p, QPointF(312, 126), QPointF(312, 150), true);
    drawArrow(p, QPointF(100, 204), QPointF(100, 174));
    drawArrow(p, QPointF(300, 174), QPointF(300, 204));
}

void drawNode(QPainter& p, const QPointF& centre) {
    const QColor node(0x7f, 0xb3, 0xe0);
    p.save();
    p.setPen(QPen(node.darker(170), 1.5));
    p.setBrush(node);
    p.drawEllipse(centre, 9, 9);
    p.restore();
}

void drawTopologies(QPainter& p) {
    drawTitle(p, u"Основные топологии компьютерных сетей"_s);
    const QString names[] = {u"Шина"_s, u"Звезда"_s, u"Кольцо"_s};
    const qreal pi = std::acos(-1.0);
    for (int k = 0; k < 3; ++k) {
        const qreal left = 8 + k * 132;
        const QPointF centre(left + 62, 115);
        p.save();
        p.setPen(QPen(QColor(0xbb, 0xbb, 0xbb), 1, Qt::DashLine));
        p.drawRoundedRect(QRectF(left, 34, 124, 170), 8, 8);
        p.restore();
        if (k == 0) {
            drawLine(p, QPointF(left + 8, 115), QPointF(left + 116, 115));
            p.save();
            p.setPen(Qt::NoPen);
            p.setBrush(Ink);
            p.drawRect(QRectF(left + 6, 109, 4, 12));
            p.drawRect(QRectF(left + 114, 109, 4, 12));
            p.restore();
            for (int n = 0; n < 4; ++n) {
                const qreal x = left + 26 + n * 24;
                const qreal y = n % 2 == 0 ? 75 : 155;
                drawLine(p, QPointF(x, y), QPointF(x, 115));
                drawNode(p, QPointF(x, y));
            }
        } else if (k == 1) {
            for (int n = 0; n < 6; ++n) {
                const qreal angle = 2 * pi * n / 6 - pi / 2;
                const QPointF at = centre + QPointF(std::cos(angle) * 50, std::sin(angle) * 50);
                drawLine(p, centre, at);
                drawNode(p, at);
            }
            drawBox(p, QRectF(centre.x() - 13, centre.y() - 13, 26, 26), QColor(0xf8, 0xd7, 0xcf), u"К"_s, 3);
        } else {
            p.save();
            p.setPen(QPen(Ink, 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(centre, 48, 48);
            p.restore();
            for (int n = 0; n < 6; ++n) {
                const qreal angle = 2 * pi * n / 6 - pi / 2;
                drawNode(p, centre + QPointF(std::cos(angle) * 48, std::sin(angle) * 48));
            }
        }
        p.save();
        QFont font = p.font();
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRectF(left, 208, 124, 20), Qt::AlignCenter, names[k]);
        p.restore();
    }
    drawText(p, QRectF(0, 228, PictureWidth, 20), u"К — коммутатор; кружки — компьютеры сети"_s,
             QColor(0x55, 0x55, 0x55));
}

QString pageCss(const QString& heading, const QString& accent, const QString& tint) {
    return uR"css(body { font-family: "Georgia", "Times New Roman", serif; font-size: 12pt; line-height: 1.5;
       color: #222222; background: #ffffff; margin: 18px 28px; }
h1 { color: %1; font-size: 20pt; border-bottom: 2px solid %2; padding-bottom: 4px; }
h2 { color: %2; font-size: 15pt; margin-top: 22px; }
table { border-collapse: collapse; margin: 10px 0; }
th, td { border: 1px solid %2; padding: 4px 10px; text-align: left; vertical-align: top; }
th { background: %3; }
.definition { background: %3; border-left: 4px solid %2; padding: 8px 12px; }
.example { border: 1px dashed %2; padding: 8px 12px; }
.formula { text-align: center; }
.figure { text-align: center; margin: 16px 0; }
.caption { font-style: italic; color: #555555; }
pre.code { background: #f6f6f6; border: 1px solid #dddddd; padding: 8px;
           font-family: "Consolas", "Courier New", monospace; }
)css"_s.arg(heading, accent, tint);
}

QString figure(int number, const QString& caption) {
    return u"<div class=\"figure\">{{PICTURE}}<p class=\"caption\">Рис. %1.1. %2</p></div>"_s.arg(number).arg(
        caption);
}

DemoLecture information() {
    DemoLecture lecture;
    lecture.title = u"Лекция 1. Информация и её измерение"_s;
    lecture.pictureTitle = u"Схема передачи информации по К. Шеннону"_s;
    lecture.picturePng = render(drawChannel);
    lecture.css = pageCss(u"#1f4e79"_s, u"#2e75b6"_s, u"#e8f1fa"_s);
    lecture.bodyHtml = uR"html(<h1>Лекция 1. Информация и её измерение</h1>
<p>Информатика — это наука о способах получения, хранения, передачи и обработки информации, прежде всего
с помощью компьютеров. Само слово пришло из французского языка: <i>informatique</i> образовано из слов
<i>information</i> (информация) и <i>automatique</i> (автоматика). В этой лекции мы выясним, что понимают
под информацией, какие процессы с ней связаны и как измерить её количество.</p>

<h2>Понятие информации</h2>
<p>Информация относится к базовым понятиям науки, и единого строгого определения у неё нет: разные науки
рассматривают её с разных сторон. В информатике удобно считать, что <b>информация</b> — это сведения
об объектах и явлениях окружающего мира, которые уменьшают имеющуюся о них неопределённость. Сообщение,
которое не добавляет получателю нового знания, информации для него не несёт.</p>
<p>Человек воспринимает информацию органами чувств, поэтому по способу восприятия различают зрительную,
слуховую, тактильную, обонятельную и вкусовую информацию. По форме представления информация бывает
текстовой, числовой, графической, звуковой и комбинированной (мультимедийной).</p>
<p class="definition">Свойства информации: <b>достоверность</b> — она отражает истинное положение дел;
<b>полнота</b> — её достаточно для понимания и принятия решения; <b>актуальность</b> — она важна в данный
момент; <b>понятность</b> — она выражена на языке получателя; <b>полезность</b> — она помогает решить
стоящую задачу; <b>объективность</b> — она не зависит от чьего-либо мнения.</p>

<h2>Информационные процессы</h2>
<p>С информацией всегда что-то происходит: её <b>хранят</b> (в памяти человека, в книгах, на электронных
носителях), <b>передают</b> (речью, письмом, по каналам связи) и <b>обрабатывают</b> (вычисляют, сортируют,
ищут, кодируют). Общую схему передачи предложил американский инженер и математик Клод Шеннон в 1948 году:
источник создаёт сообщение, кодирующее устройство превращает его в сигнал, сигнал проходит по каналу связи,
где на него действуют помехи, а декодирующее устройство восстанавливает сообщение для приёмника.</p>
)html"_s + figure(1, lecture.pictureTitle) +
                       uR"html(
<h2>Содержательный подход к измерению информации</h2>
<p>При содержательном подходе количество информации связывают с уменьшением неопределённости знания.
За единицу принимают <b>бит</b> — количество информации в сообщении, которое уменьшает неопределённость
вдвое, то есть позволяет сделать выбор из двух равновероятных вариантов: «да» или «нет», 0 или 1.</p>
<p>Если возможно N равновероятных исходов, то количество информации i в сообщении о том, какой из них
произошёл, находят по <b>формуле Хартли</b> (1928): N = 2<sup>i</sup>, или i = log<sub>2</sub>N.
Например, чтобы наверняка угадать задуманное число от 1 до 16, достаточно четырёх вопросов с ответами
«да» или «нет», если каждый раз делить оставшийся диапазон пополам: 16 = 2<sup>4</sup>, и сообщение
о задуманном числе несёт 4 бита.</p>
<p>Когда исходы неравновероятны, применяют <b>формулу Шеннона</b>:</p>
<p class="formula">I = &minus;(p<sub>1</sub>log<sub>2</sub>p<sub>1</sub> +
p<sub>2</sub>log<sub>2</sub>p<sub>2</sub>
+ &hellip; + p<sub>N</sub>log<sub>2</sub>p<sub>N</sub>),</p>
<p>где p<sub>k</sub> — вероятность k-го исхода. При равных вероятностях p<sub>k</sub> = 1/N она
превращается в формулу Хартли. Чем менее вероятно событие, тем больше информации несёт сообщение о нём.</p>

<h2>Алфавитный подход</h2>
<p>В технике смысл сообщения не учитывают: текст рассматривают как последовательность символов некоторого
алфавита. Число символов алфавита называют его <b>мощностью</b> N, а количество информации, приходящееся
на один символ, — <b>информационным весом</b> символа i; они связаны той же формулой N = 2<sup>i</sup>.
Информационный объём сообщения из K символов равен I = K&middot;i.</p>
<p class="example">Пример. Алфавит содержит 64 символа, значит, вес одного символа — 6 бит
(64 = 2<sup>6</sup>). Сообщение из 200 таких символов имеет объём 200&middot;6 = 1200 бит, то есть
150 байт.</p>

<h2>Единицы измерения</h2>
<p>Восемь бит образуют <b>байт</b>. Более крупные единицы в информатике традиционно образуют
с множителем 2<sup>10</sup> = 1024:</p>
<table>
<tr><th>Единица</th><th>Обозначение</th><th>Величина</th></tr>
<tr><td>Бит</td><td>бит</td><td>один двоичный разряд: 0 или 1</td></tr>
<tr><td>Байт</td><td>байт</td><td>8 бит</td></tr>
<tr><td>Килобайт</td><td>Кбайт</td><td>1024 байта</td></tr>
<tr><td>Мегабайт</td><td>Мбайт</td><td>1024 Кбайт</td></tr>
<tr><td>Гигабайт</td><td>Гбайт</td><td>1024 Мбайт</td></tr>
<tr><td>Терабайт</td><td>Тбайт</td><td>1024 Гбайт</td></tr>
</table>
<p>Международная электротехническая комиссия рекомендует для степеней 1024 отдельные названия — кибибайт
(КиБ), мебибайт (МиБ) и так далее, — а приставки «кило», «мега», «гига» оставляет за степенями 1000.
Производители накопителей указывают ёмкость в десятичных единицах, поэтому диск «на 1 Тбайт»
операционная система показывает как примерно 931 Гбайт.</p>

<h2>Кодирование текста и изображений</h2>
<p>Компьютер хранит любые данные в виде двоичных кодов. Для текста каждому символу ставят в соответствие
числовой код по таблице кодировки. Таблица ASCII использует 7 бит и содержит 128 символов: латинские
буквы, цифры, знаки препинания и управляющие коды. Восьмибитные кодировки (Windows-1251, КОИ-8Р)
добавляют ещё 128 символов, среди которых кириллица. Стандарт Unicode охватывает письменности всего мира;
в его распространённой форме UTF-8 латинская буква занимает 1 байт, русская — 2 байта, а некоторые
символы — до 4 байт.</p>
<p>Растровое изображение состоит из точек — пикселей. Если на цвет пикселя отведено i бит (глубина цвета),
можно передать N = 2<sup>i</sup> различных цветов. Изображение 1024 на 768 точек при глубине цвета 16 бит
(65 536 цветов) занимает 1024&middot;768&middot;2 = 1 572 864 байта, то есть 1,5 Мбайт.</p>

<h2>Вопросы для самопроверки</h2>
<ol>
<li>Почему одно и то же сообщение может быть информативным для одного человека и не нести информации
для другого?</li>
<li>Сколько бит информации несёт сообщение о выпадении одной из граней игрального кубика с восемью
гранями?</li>
<li>Чем алфавитный подход к измерению информации отличается от содержательного?</li>
</ol>
)html"_s;
    return lecture;
}

DemoLecture numberSystems() {
    DemoLecture lecture;
    lecture.title = u"Лекция 2. Системы счисления"_s;
    lecture.pictureTitle = u"Перевод числа 13 в двоичную систему делением на 2"_s;
    lecture.picturePng = render(drawPositional);
    lecture.css = pageCss(u"#375623"_s, u"#548235"_s, u"#eef5e8"_s);
    lecture.bodyHtml = uR"html(<h1>Лекция 2. Системы счисления</h1>
<p><b>Система счисления</b> — это способ записи чисел с помощью набора знаков, называемых цифрами,
и правила, по которым из цифр составляют числа. Привычная нам десятичная система — лишь одна из многих:
компьютер работает с двоичной, а программисты постоянно пользуются восьмеричной и шестнадцатеричной.</p>

<h2>Непозиционные и позиционные системы</h2>
<p>В <b>непозиционной</b> системе значение цифры не зависит от её места в записи. Пример — римская
система: I = 1, V = 5, X = 10, L = 50, C = 100, D = 500, M = 1000. Значения цифр складывают, а меньшую
цифру, стоящую перед большей, вычитают: XIV = 10 + (5 &minus; 1) = 14, MCMXC = 1000 + 900 + 90 = 1990.
Выполнять арифметические действия в такой записи неудобно.</p>
<p>В <b>позиционной</b> системе вклад цифры зависит от её позиции — разряда. Количество различных цифр
системы называют её <b>основанием</b> q; цифры принимают значения от 0 до q&nbsp;&minus;&nbsp;1. Любое число
можно записать в развёрнутой форме как сумму произведений цифр на степени основания:</p>
<p class="formula">A<sub>q</sub> = a<sub>n&minus;1</sub>&middot;q<sup>n&minus;1</sup> + &hellip;
+ a<sub>1</sub>&middot;q<sup>1</sup> + a<sub>0</sub>&middot;q<sup>0</sup>
+ a<sub>&minus;1</sub>&middot;q<sup>&minus;1</sup> + &hellip;</p>
<p>Например, 2024<sub>10</sub> = 2&middot;10<sup>3</sup> + 0&middot;10<sup>2</sup> + 2&middot;10<sup>1</sup>
+ 4&middot;10<sup>0</sup>, а 1101<sub>2</sub> = 1&middot;2<sup>3</sup> + 1&middot;2<sup>2</sup>
+ 0&middot;2<sup>1</sup> + 1&middot;2<sup>0</sup> = 8 + 4 + 0 + 1 = 13<sub>10</sub>. Так же, по развёрнутой
форме, в десятичную систему переводят число из любой другой системы. В шестнадцатеричной системе
недостающие цифры обозначают латинскими буквами: A = 10, B = 11, C = 12, D = 13, E = 14, F = 15.</p>
<table>
<tr><th>10</th><th>2</th><th>8</th><th>16</th><th>10</th><th>2</th><th>8</th><th>16</th></tr>
<tr><td>0</td><td>0000</td><td>0</td><td>0</td><td>8</td><td>1000</td><td>10</td><td>8</td></tr>
<tr><td>1</td><td>0001</td><td>1</td><td>1</td><td>9</td><td>1001</td><td>11</td><td>9</td></tr>
<tr><td>2</td><td>0010</td><td>2</td><td>2</td><td>10</td><td>1010</td><td>12</td><td>A</td></tr>
<tr><td>3</td><td>0011</td><td>3</td><td>3</td><td>11</td><td>1011</td><td>13</td><td>B</td></tr>
<tr><td>4</td><td>0100</td><td>4</td><td>4</td><td>12</td><td>1100</td><td>14</td><td>C</td></tr>
<tr><td>5</td><td>0101</td><td>5</td><td>5</td><td>13</td><td>1101</td><td>15</td><td>D</td></tr>
<tr><td>6</td><td>0110</td><td>6</td><td>6</td><td>14</td><td>1110</td><td>16</td><td>E</td></tr>
<tr><td>7</td><td>0111</td><td>7</td><td>7</td><td>15</td><td>1111</td><td>17</td><td>F</td></tr>
</table>

<h2>Перевод из десятичной системы</h2>
<p>Чтобы перевести целое число из десятичной системы в систему с основанием q, его последовательно делят
на q с остатком, пока частное не станет равным нулю. Остатки, выписанные в обратном порядке — от последнего
к первому, — и дают запись числа в новой системе.</p>
)html"_s + figure(2, lecture.pictureTitle) +
                       uR"html(
<p>Дробную часть, наоборот, последовательно умножают на q и выписывают целые части произведений в прямом
порядке. Так, 0,625&middot;2 = 1,25; 0,25&middot;2 = 0,5; 0,5&middot;2 = 1,0, откуда
0,625<sub>10</sub> = 0,101<sub>2</sub>. Не всякая конечная десятичная дробь остаётся конечной в двоичной
системе: 0,1<sub>10</sub> = 0,0(0011)<sub>2</sub> — бесконечная периодическая дробь, поэтому компьютер
хранит такое число приближённо.</p>

<h2>Связь двоичной, восьмеричной и шестнадцатеричной систем</h2>
<p>Поскольку 8 = 2<sup>3</sup> и 16 = 2<sup>4</sup>, каждая восьмеричная цифра соответствует группе из трёх
двоичных цифр (триаде), а шестнадцатеричная — группе из четырёх (тетраде). В целой части группы отсчитывают
справа налево, дополняя крайнюю левую группу нулями: 101101<sub>2</sub> = 101&nbsp;101 = 55<sub>8</sub>,
101101<sub>2</sub> = 0010&nbsp;1101 = 2D<sub>16</sub>. Обратный перевод выполняют заменой каждой цифры
её двоичной группой: 7F<sub>16</sub> = 0111&nbsp;1111<sub>2</sub>.</p>

<h2>Двоичная арифметика</h2>
<p>Действия в двоичной системе выполняют столбиком так же, как в десятичной, но по очень простым таблицам:
0 + 0 = 0, 0 + 1 = 1, 1 + 1 = 10 (ноль и единица переноса в старший разряд); 0&middot;0 = 0,
0&middot;1 = 0, 1&middot;1 = 1. Например, 1011<sub>2</sub> + 110<sub>2</sub> = 10001<sub>2</sub>
(11 + 6 = 17), а 101<sub>2</sub>&middot;11<sub>2</sub> = 1111<sub>2</sub> (5&middot;3 = 15).</p>

<h2>Представление чисел в компьютере</h2>
<p>Целое число без знака в n-разрядной ячейке может принимать значения от 0 до
2<sup>n</sup>&nbsp;&minus;&nbsp;1,
в одном байте — от 0 до 255. Для чисел со знаком используют <b>дополнительный код</b>: старший разряд
служит знаковым, а код отрицательного числа получают из двоичной записи его модуля, инвертируя все разряды
и прибавляя единицу. В байте так представляются числа от &minus;128 до 127.</p>
<p class="example">Пример. Дополнительный код числа &minus;5 в восьми разрядах: 5 = 00000101,
после инвертирования — 11111010, после прибавления единицы — 11111011. Сложив 11111011 и 00000101,
получим 1&nbsp;00000000; единица переноса выходит за пределы байта, и остаётся 0, как и должно быть:
&minus;5 + 5 = 0.</p>
<p>Вещественные числа хранят в форме с плавающей запятой: число представляют как мантиссу, умноженную
на основание в некоторой степени (порядок), например 0,000123 = 1,23&middot;10<sup>&minus;4</sup>.
В компьютере по стандарту IEEE 754 и мантиссу, и порядок записывают в двоичной системе.</p>

<h2>Вопросы для самопроверки</h2>
<ol>
<li>Почему в записи числа в системе с основанием 5 не может встретиться цифра 5?</li>
<li>Переведите число 100 в двоичную, восьмеричную и шестнадцатеричную системы.</li>
<li>Как с помощью дополнительного кода заменить вычитание сложением?</li>
</ol>
)html"_s;
    return lecture;
}

DemoLecture logic() {
    DemoLecture lecture;
    lecture.title = u"Лекция 3. Основы алгебры логики"_s;
    lecture.pictureTitle = u"Логические операции на диаграммах Эйлера — Венна"_s;
    lecture.picturePng = render(drawVenn);
    lecture.css = pageCss(u"#7030a0"_s, u"#8e5cb8"_s, u"#f3ecf8"_s);
    lecture.bodyHtml = uR"html(<h1>Лекция 3. Основы алгебры логики</h1>
<p>Логика — наука о формах и законах правильного мышления. В середине XIX века английский математик
Джордж Буль предложил записывать рассуждения в виде формул и вычислять их истинность подобно тому, как
вычисляют значения алгебраических выражений. Так возникла <b>алгебра логики</b>, или булева алгебра.
В 1938 году Клод Шеннон показал, что с её помощью можно описывать и проектировать релейно-контактные
схемы, и сегодня она служит математической основой всех цифровых устройств.</p>

<h2>Высказывания</h2>
<p class="definition"><b>Высказывание</b> — это повествовательное предложение, о котором можно однозначно
сказать, истинно оно или ложно.</p>
<p>«Москва — столица России» — истинное высказывание, «2 + 2 = 5» — ложное. Вопросительные и побудительные
предложения («Который час?», «Закройте дверь!») высказываниями не являются; не является им и выражение
«x &gt; 3», пока не задано значение x. Истинность обозначают цифрой 1, ложность — цифрой 0. Из простых
высказываний с помощью связок «не», «и», «или», «если&hellip; то» строят составные, и истинность
составного высказывания зависит только от истинности входящих в него простых.</p>

<h2>Логические операции</h2>
<ul>
<li><b>Инверсия</b> (отрицание, НЕ), &not;A: истинна, когда A ложно, и ложна, когда A истинно.</li>
<li><b>Конъюнкция</b> (логическое умножение, И), A &#8743; B или A &amp; B: истинна, только когда истинны
оба высказывания.</li>
<li><b>Дизъюнкция</b> (логическое сложение, ИЛИ), A &#8744; B: ложна, только когда ложны оба
высказывания.</li>
<li><b>Импликация</b> (следование, «если A, то B»), A &rarr; B: ложна лишь в одном случае — когда из истины
следует ложь, то есть A = 1, B = 0.</li>
<li><b>Эквивалентность</b> (равносильность), A &harr; B: истинна, когда значения A и B совпадают.</li>
<li><b>Исключающее ИЛИ</b> (строгая дизъюнкция, сложение по модулю 2), A &oplus; B: истинна, когда
значения A и B различны.</li>
</ul>
<table>
<tr><th>A</th><th>B</th><th>&not;A</th><th>A &#8743; B</th><th>A &#8744; B</th><th>A &rarr; B</th>
<th>A &harr; B</th><th>A &oplus; B</th></tr>
<tr><td>0</td><td>0</td><td>1</td><td>0</td><td>0</td><td>1</td><td>1</td><td>0</td></tr>
<tr><td>0</td><td>1</td><td>1</td><td>0</td><td>1</td><td>1</td><td>0</td><td>1</td></tr>
<tr><td>1</td><td>0</td><td>0</td><td>0</td><td>1</td><td>0</td><td>0</td><td>1</td></tr>
<tr><td>1</td><td>1</td><td>0</td><td>1</td><td>1</td><td>1</td><td>1</td><td>0</td></tr>
</table>
<p>Если в выражении нет скобок, операции выполняют в порядке убывания приоритета: сначала инверсию, затем
конъюнкцию, потом дизъюнкцию, импликацию и, наконец, эквивалентность. Таблица истинности выражения
с n переменными содержит 2<sup>n</sup> строк — по числу всех наборов значений переменных.</p>
)html"_s + figure(3, lecture.pictureTitle) +
                       uR"html(
<h2>Законы алгебры логики</h2>
<table>
<tr><th>Закон</th><th>Формулы</th></tr>
<tr><td>Переместительный</td><td>A &#8743; B = B &#8743; A;&nbsp;&nbsp; A &#8744; B = B &#8744; A</td></tr>
<tr><td>Сочетательный</td><td>(A &#8743; B) &#8743; C = A &#8743; (B &#8743; C);&nbsp;&nbsp;
(A &#8744; B) &#8744; C = A &#8744; (B &#8744; C)</td></tr>
<tr><td>Распределительный</td><td>A &#8743; (B &#8744; C) = (A &#8743; B) &#8744; (A &#8743; C);&nbsp;&nbsp;
A &#8744; (B &#8743; C) = (A &#8744; B) &#8743; (A &#8744; C)</td></tr>
<tr><td>Законы де Моргана</td><td>&not;(A &#8743; B) = &not;A &#8744; &not;B;&nbsp;&nbsp;
&not;(A &#8744; B) = &not;A &#8743; &not;B</td></tr>
<tr><td>Двойного отрицания</td><td>&not;&not;A = A</td></tr>
<tr><td>Идемпотентности</td><td>A &#8743; A = A;&nbsp;&nbsp; A &#8744; A = A</td></tr>
<tr><td>Поглощения</td><td>A &#8744; (A &#8743; B) = A;&nbsp;&nbsp; A &#8743; (A &#8744; B) = A</td></tr>
<tr><td>Исключённого третьего и противоречия</td><td>A &#8744; &not;A = 1;&nbsp;&nbsp; A &#8743; &not;A =
0</td></tr>
<tr><td>Действия с константами</td><td>A &#8743; 1 = A;&nbsp; A &#8743; 0 = 0;&nbsp; A &#8744; 1 = 1;&nbsp;
A &#8744; 0 = A</td></tr>
<tr><td>Выражение импликации</td><td>A &rarr; B = &not;A &#8744; B</td></tr>
</table>
<p class="example">Пример упрощения:
(A &#8744; B) &#8743; (A &#8744; &not;B) = A &#8744; (B &#8743; &not;B) = A &#8744; 0 = A.
Сначала применён распределительный закон, затем закон противоречия и правило A &#8744; 0 = A.</p>

<h2>Логические элементы</h2>
<p>В цифровой технике логические операции выполняют электронные схемы — <b>логические элементы</b>
(вентили): конъюнктор (И), дизъюнктор (ИЛИ) и инвертор (НЕ). Высокий уровень напряжения соответствует 1,
низкий — 0. Из небольшого набора элементов можно построить схему для любой логической функции; например,
одних только элементов И-НЕ для этого достаточно.</p>
<p>Из логических элементов собраны важнейшие узлы процессора. <b>Полусумматор</b> складывает два
одноразрядных двоичных числа: бит суммы S = A &oplus; B, бит переноса P = A &#8743; B. <b>Триггер</b> — схема
с двумя устойчивыми состояниями, способная хранить один бит; из триггеров строят регистры процессора.</p>

<h2>Вопросы для самопроверки</h2>
<ol>
<li>Постройте таблицу истинности выражения &not;A &#8744; B и сравните её со столбцом импликации.</li>
<li>Сформулируйте законы де Моргана словами.</li>
<li>Упростите выражение A &#8743; (&not;A &#8744; B).</li>
</ol>
)html"_s;
    return lecture;
}

DemoLecture algorithms() {
    DemoLecture lecture;
    lecture.title = u"Лекция 4. Алгоритмы и их свойства"_s;
    lecture.pictureTitle = u"Блок-схема алгоритма выбора наибольшего из двух чисел"_s;
    lecture.picturePng = render(drawFlowchart);
    lecture.css = pageCss(u"#843c0c"_s, u"#c55a11"_s, u"#fbeee4"_s);
    lecture.bodyHtml = uR"html(<h1>Лекция 4. Алгоритмы и их свойства</h1>
<p>Слово «алгоритм» происходит от имени среднеазиатского учёного IX века Мухаммеда ибн Мусы аль-Хорезми,
чей трактат об индийской арифметике в латинском переводе начинался словами «Dixit Algorizmi» — «сказал
аль-Хорезми». Долгое время алгоритмами называли правила действий над числами в десятичной записи,
а сегодня это одно из центральных понятий информатики.</p>
<p class="definition"><b>Алгоритм</b> — это понятное и точное предписание исполнителю выполнить конечную
последовательность команд, приводящую от исходных данных к искомому результату.</p>
<p><b>Исполнитель</b> — человек, устройство или программа, способные выполнять определённый набор команд.
Этот набор называется <b>системой команд исполнителя</b> (СКИ). Компьютер — формальный исполнитель: он
выполняет команды, не вникая в их смысл, поэтому алгоритм для него должен быть записан без каких-либо
неоднозначностей.</p>

<h2>Свойства алгоритма</h2>
<ol>
<li><b>Дискретность</b> — алгоритм разбит на отдельные элементарные шаги, и каждый следующий шаг
начинается после окончания предыдущего.</li>
<li><b>Понятность</b> — каждая команда входит в систему команд исполнителя.</li>
<li><b>Детерминированность</b> (определённость) — каждая команда понимается однозначно, и при одних и тех
же исходных данных алгоритм всегда даёт один и тот же результат.</li>
<li><b>Результативность</b> (конечность) — при допустимых исходных данных алгоритм завершается за конечное
число шагов и выдаёт результат.</li>
<li><b>Массовость</b> — алгоритм пригоден для решения целого класса однотипных задач с разными исходными
данными.</li>
</ol>

<h2>Способы записи алгоритмов</h2>
<p>Алгоритм можно записать словесно, на естественном языке; графически — в виде блок-схемы; на псевдокоде
или учебном алгоритмическом языке, которые соединяют строгость структуры с близостью к обычной речи;
наконец, на языке программирования, и тогда его может выполнить компьютер. Обозначения блок-схем
установлены стандартом ГОСТ 19.701-90.</p>
<table>
<tr><th>Блок</th><th>Назначение</th></tr>
<tr><td>Скруглённый прямоугольник (терминатор)</td><td>начало и конец алгоритма</td></tr>
<tr><td>Прямоугольник</td><td>действие (процесс), например присваивание</td></tr>
<tr><td>Параллелограмм</td><td>ввод и вывод данных</td></tr>
<tr><td>Ромб</td><td>проверка условия (решение) с выходами «да» и «нет»</td></tr>
<tr><td>Шестиугольник</td><td>подготовка, например заголовок цикла с параметром</td></tr>
<tr><td>Линии со стрелками</td><td>порядок выполнения блоков</td></tr>
</table>
)html"_s + figure(4, lecture.pictureTitle) +
                       uR"html(
<h2>Базовые алгоритмические структуры</h2>
<p><b>Следование</b> — команды выполняются одна за другой в порядке записи. <b>Ветвление</b> —
в зависимости от истинности условия выполняется одна из двух серий команд (полное ветвление) или серия
либо выполняется, либо пропускается (неполное ветвление). <b>Цикл</b> — серия команд, называемая телом
цикла, повторяется многократно.</p>
<p>Различают цикл <b>с предусловием</b> («пока условие истинно, повторять»): условие проверяется до тела,
и тело может не выполниться ни разу; цикл <b>с постусловием</b> («повторять, пока не станет истинным
условие»): условие проверяется после тела, и тело выполняется хотя бы один раз; цикл <b>с параметром</b>
(«для i от 1 до n»), в котором число повторений известно заранее.</p>
<p>По теореме Бёма — Якопини (1966) любой алгоритм можно построить из этих трёх структур, вкладывая их
друг в друга. На этом основано структурное программирование, отказавшееся от произвольных переходов.</p>

<h2>Пример: алгоритм Евклида</h2>
<p>Один из древнейших известных алгоритмов находит наибольший общий делитель (НОД) двух натуральных чисел.
Пока второе число не равно нулю, пару (a, b) заменяют парой (b, остаток от деления a на b); когда второе
число станет нулём, первое и будет НОД. Для чисел 48 и 18: 48 mod 18 = 12, 18 mod 12 = 6, 12 mod 6 = 0,
значит, НОД(48, 18) = 6. На школьном алгоритмическом языке:</p>
<pre class="code">алг НОД(арг цел a, b, рез цел d)
нач
  цел r
  нц пока b &lt;&gt; 0
    r := mod(a, b)
    a := b
    b := r
  кц
  d := a
кон</pre>

<h2>Сложность алгоритмов</h2>
<p>Для одной задачи обычно существует много алгоритмов, и сравнивают их по затратам времени и памяти
в зависимости от размера входных данных n. Линейный поиск в неупорядоченном массиве в худшем случае
просматривает все n элементов. Двоичный поиск в упорядоченном массиве на каждом шаге вдвое сокращает
область поиска и требует порядка log<sub>2</sub>n сравнений: для миллиона элементов — около двадцати.
Простая сортировка «пузырьком» выполняет n(n &minus; 1)/2 сравнений, то есть порядка n<sup>2</sup>.</p>

<h2>Формализация понятия алгоритма</h2>
<p>Интуитивное определение алгоритма не позволяет доказать, что для какой-то задачи алгоритма не существует.
Поэтому в 1930-е годы были предложены строгие математические модели: машина Тьюринга и машина Поста (обе —
1936 год), позднее — нормальные алгоритмы А. А. Маркова. Все эти модели оказались равносильны, и, согласно
тезису Чёрча — Тьюринга, всякий алгоритм в интуитивном смысле может быть выполнен машиной Тьюринга.
С помощью таких моделей доказано существование <b>алгоритмически неразрешимых</b> задач; самая известная
из них — проблема остановки: не существует алгоритма, который по любой программе и её входным данным
определил бы, завершится ли эта программа.</p>

<h2>Вопросы для самопроверки</h2>
<ol>
<li>Какое из свойств алгоритма нарушено в рецепте «посолить по вкусу»?</li>
<li>Чем цикл с предусловием отличается от цикла с постусловием?</li>
<li>Выполните алгоритм Евклида для чисел 84 и 36.</li>
</ol>
)html"_s;
    return lecture;
}

DemoLecture architecture() {
    DemoLecture lecture;
    lecture.title = u"Лекция 5. Архитектура компьютера"_s;
    lecture.pictureTitle = u"Структура компьютера по фон Нейману"_s;
    lecture.picturePng = render(drawVonNeumann);
    lecture.css = pageCss(u"#203864"_s, u"#4472c4"_s, u"#e9eef8"_s);
    lecture.bodyHtml = uR"html(<h1>Лекция 5. Архитектура компьютера</h1>
<p><b>Архитектурой</b> компьютера называют его описание на уровне, достаточном для программиста: из каких
основных устройств он состоит, как они взаимодействуют, какие команды выполняет процессор и в каком виде
представлены данные. Подробности электронного устройства при этом не рассматриваются.</p>

<h2>Принципы фон Неймана</h2>
<p>В 1945 году в «Первом проекте отчёта о машине EDVAC» Джон фон Нейман изложил принципы, выработанные
вместе с создателями машин ENIAC и EDVAC. На них до сих пор строится большинство компьютеров:</p>
<ol>
<li><b>Двоичное кодирование</b>: вся информация — и данные, и команды — представляется в двоичном
виде.</li>
<li><b>Программное управление</b>: программа состоит из команд, которые процессор автоматически выполняет
одну за другой в заданной последовательности.</li>
<li><b>Однородность памяти</b>: программы и данные хранятся в одной и той же памяти, и по содержимому
ячейки нельзя сказать, команда в ней или число.</li>
<li><b>Адресность</b>: память состоит из пронумерованных ячеек, и процессору в любой момент доступна
любая ячейка по её адресу.</li>
</ol>
<p>Согласно этим принципам компьютер состоит из процессора, включающего арифметико-логическое устройство
и устройство управления, памяти и устройств ввода и вывода. В современных компьютерах устройства
соединены общей магистралью — системной шиной (магистрально-модульный принцип), что позволяет добавлять
и заменять модули.</p>
)html"_s + figure(5, lecture.pictureTitle) +
                       uR"html(
<h2>Процессор</h2>
<p><b>Процессор</b> выполняет команды программы и управляет работой остальных устройств.
<b>Арифметико-логическое устройство</b> (АЛУ) выполняет арифметические и логические операции над данными.
<b>Устройство управления</b> (УУ) выбирает из памяти очередную команду, расшифровывает её и вырабатывает
сигналы для остальных узлов. <b>Регистры</b> — сверхбыстрые ячейки памяти внутри процессора; среди них
счётчик команд, который хранит адрес следующей команды.</p>
<p>Каждая команда проходит цикл: выборка команды из памяти по адресу из счётчика команд и увеличение
счётчика, декодирование, выборка операндов, выполнение операции и запись результата. Основные
характеристики процессора — <b>тактовая частота</b> (число тактов в секунду, измеряется в гигагерцах),
<b>разрядность</b> (сколько бит он обрабатывает за одну операцию, сейчас обычно 64), число <b>ядер</b>
и объём <b>кэш-памяти</b>.</p>

<h2>Память</h2>
<p>Память компьютера устроена иерархически: чем быстрее память, тем она дороже и тем меньше её объём.</p>
<table>
<tr><th>Вид памяти</th><th>Где находится</th><th>Типичный объём</th><th>Без питания</th></tr>
<tr><td>Регистры</td><td>в процессоре</td><td>сотни байт — единицы Кбайт</td><td>теряется</td></tr>
<tr><td>Кэш-память</td><td>в процессоре</td><td>единицы и десятки Мбайт</td><td>теряется</td></tr>
<tr><td>Оперативная (ОЗУ)</td><td>модули на материнской плате</td><td>единицы и десятки Гбайт</td>
<td>теряется</td></tr>
<tr><td>Внешняя (SSD, жёсткий диск)</td><td>накопители</td><td>сотни Гбайт и единицы Тбайт</td>
<td>сохраняется</td></tr>
</table>
<p><b>Оперативная память</b> (ОЗУ) хранит выполняемые программы и данные, с которыми они работают; она
энергозависима. <b>Постоянная память</b> (ПЗУ, сегодня — микросхема флеш-памяти на материнской плате)
сохраняет содержимое без питания; в ней записана микропрограмма BIOS или UEFI, которая проверяет
оборудование при включении и начинает загрузку операционной системы. <b>Внешняя память</b> — жёсткие
диски, твердотельные накопители, флеш-накопители, оптические диски — хранит данные долговременно.</p>

<h2>Системная шина</h2>
<p>Шина — это набор линий, по которым передаются сигналы между устройствами. По <b>шине адреса</b> процессор
передаёт номер ячейки памяти или порта устройства, по <b>шине данных</b> передаются сами данные, по
<b>шине управления</b> — сигналы, которые задают вид операции (чтение или запись) и согласуют работу
устройств. Разрядность шины адреса определяет адресное пространство: при n линиях можно указать
2<sup>n</sup> различных адресов, и 32-разрядная шина позволяет адресовать 2<sup>32</sup> байт = 4 Гбайт
памяти.</p>

<h2>Внешние устройства</h2>
<ul>
<li>Устройства ввода: клавиатура, мышь, сканер, микрофон, веб-камера.</li>
<li>Устройства вывода: монитор, принтер, акустические колонки и наушники, проектор.</li>
<li>Устройства ввода-вывода: сенсорный экран, сетевой адаптер, модем.</li>
</ul>
<p>Внешние устройства подключаются через <b>контроллеры</b> и порты (USB, HDMI и другие), а операционная
система управляет ими с помощью <b>драйверов</b> — программ, учитывающих особенности конкретного
устройства. Открытая архитектура, которую фирма IBM применила в 1981 году в своём персональном
компьютере, позволила разным производителям выпускать совместимые платы и устройства; так сложился
современный мир персональных компьютеров.</p>

<h2>Другие архитектуры</h2>
<p>В <b>гарвардской архитектуре</b> программы и данные хранятся в раздельной памяти и передаются по
отдельным шинам, поэтому команду и данные можно читать одновременно. Такую схему широко применяют
в микроконтроллерах и сигнальных процессорах, а в универсальных процессорах она используется внутри:
кэш первого уровня делится на кэш команд и кэш данных. Многоядерные процессоры выполняют несколько
потоков команд параллельно.</p>
<p>Первая советская электронная вычислительная машина МЭСМ (малая электронная счётная машина) была
создана в Киеве под руководством С. А. Лебедева в 1950—1951 годах.</p>

<h2>Вопросы для самопроверки</h2>
<ol>
<li>Какой принцип фон Неймана позволяет загружать в память новые программы так же, как данные?</li>
<li>Почему в компьютере используют несколько видов памяти, а не один?</li>
<li>Сколько ячеек можно адресовать по 20-разрядной шине адреса?</li>
</ol>
)html"_s;
    return lecture;
}

DemoLecture networks() {
    DemoLecture lecture;
    lecture.title = u"Лекция 6. Компьютерные сети"_s;
    lecture.pictureTitle = u"Основные топологии компьютерных сетей"_s;
    lecture.picturePng = render(drawTopologies);
    lecture.css = pageCss(u"#0e5c5c"_s, u"#1a8a8a"_s, u"#e4f4f4"_s);
    lecture.bodyHtml = uR"html(<h1>Лекция 6. Компьютерные сети</h1>
<p><b>Компьютерная сеть</b> — это совокупность компьютеров и других устройств, соединённых каналами связи
для обмена данными и совместного использования ресурсов: файлов, принтеров, вычислительных мощностей,
доступа в Интернет.</p>

<h2>Классификация сетей</h2>
<p>По размеру охватываемой территории различают <b>локальные</b> сети (LAN) — в пределах комнаты, здания
или организации, <b>городские</b> (MAN) и <b>глобальные</b> (WAN), объединяющие пользователей разных
стран; крупнейшая глобальная сеть — Интернет. По способу взаимодействия узлов сети бывают
<b>одноранговыми</b>, где все компьютеры равноправны, и сетями <b>«клиент — сервер»</b>, где выделенные
компьютеры-серверы предоставляют услуги (хранение файлов, почту, базы данных) компьютерам-клиентам.</p>

<h2>Топологии</h2>
<p><b>Топология</b> — это схема соединения узлов сети.</p>
)html"_s + figure(6, lecture.pictureTitle) +
                       uR"html(
<ul>
<li><b>Шина</b>: все компьютеры подключены к одному общему кабелю. Кабеля нужно мало, но повреждение
магистрали выводит из строя всю сеть, а передавать данные в каждый момент может только один узел.</li>
<li><b>Звезда</b>: каждый компьютер соединён отдельным кабелем с центральным устройством — коммутатором.
Обрыв одного кабеля затрагивает лишь один узел, но отказ центра останавливает всю сеть. Это основная
топология современных локальных сетей.</li>
<li><b>Кольцо</b>: каждый компьютер соединён с двумя соседями, и данные передаются по кругу от узла
к узлу. Разрыв кольца нарушает связь, если не предусмотрено резервное кольцо.</li>
<li><b>Ячеистая</b> топология: между узлами существует несколько путей, что повышает надёжность; так
устроены магистрали Интернета.</li>
</ul>

<h2>Среды передачи и скорость</h2>
<p>Данные передаются по витой паре, коаксиальному кабелю, оптоволокну или по радиоканалу (Wi-Fi, сотовая
связь). Главная характеристика канала — <b>пропускная способность</b>, измеряемая в битах в секунду
(бит/с) и производных единицах: Кбит/с, Мбит/с, Гбит/с; в сетевой технике приставки обычно десятичные,
1 Мбит/с = 1 000 000 бит/с. Время передачи файла равно его объёму в битах, делённому на скорость
канала.</p>
<p class="example">Пример. Файл объёмом 2 000 000 байт, то есть 16 000 000 бит, передаётся по каналу
со скоростью 4 000 000 бит/с за 16 000 000 / 4 000 000 = 4 секунды.</p>

<h2>Протоколы и модель OSI</h2>
<p><b>Протокол</b> — набор правил, по которым узлы сети обмениваются данными. Задачу передачи делят
на уровни: каждый уровень решает свою часть задачи и пользуется услугами нижележащего. Эталонная модель
взаимодействия открытых систем OSI, принятая Международной организацией по стандартизации (ISO), содержит
семь уровней:</p>
<table>
<tr><th>№</th><th>Уровень</th><th>Назначение</th><th>Примеры</th></tr>
<tr><td>7</td><td>Прикладной</td><td>доступ программ к сетевым службам</td><td>HTTP, SMTP, DNS, FTP</td></tr>
<tr><td>6</td><td>Представления</td><td>преобразование форматов и кодировок, сжатие, шифрование</td>
<td>ASCII, JPEG</td></tr>
<tr><td>5</td><td>Сеансовый</td><td>установление, поддержание и завершение сеанса связи</td><td>RPC</td></tr>
<tr><td>4</td><td>Транспортный</td><td>передача данных между программами на разных узлах</td>
<td>TCP, UDP</td></tr>
<tr><td>3</td><td>Сетевой</td><td>адресация и маршрутизация пакетов между сетями</td>
<td>IP, ICMP; маршрутизатор</td></tr>
<tr><td>2</td><td>Канальный</td><td>передача кадров внутри одной сети по MAC-адресам</td>
<td>Ethernet, Wi-Fi; коммутатор</td></tr>
<tr><td>1</td><td>Физический</td><td>передача битов сигналами по среде</td>
<td>кабели, разъёмы; концентратор</td></tr>
</table>
<p>На практике Интернет работает на стеке протоколов <b>TCP/IP</b>, в котором четыре уровня: канальный
(сетевого доступа), межсетевой (IP), транспортный (TCP и UDP) и прикладной. Протокол <b>TCP</b>
устанавливает соединение, нумерует данные и повторно передаёт потерянные части, гарантируя доставку без
искажений и в правильном порядке. Протокол <b>UDP</b> передаёт отдельные датаграммы без установления
соединения и без гарантий доставки, зато с меньшими задержками, что удобно для видео и голосовой
связи.</p>

<h2>Адресация</h2>
<p>Каждый сетевой адаптер имеет физический <b>MAC-адрес</b> длиной 48 бит, например 00:1A:2B:3C:4D:5E.
В Интернете узел определяется <b>IP-адресом</b>: в версии IPv4 это 32 бита, которые записывают четырьмя
десятичными числами от 0 до 255 через точку, например 192.168.1.10; в версии IPv6 адрес занимает
128 бит. <b>Маска подсети</b> показывает, какая часть адреса обозначает сеть, а какая — узел: при маске
255.255.255.0 на номер узла остаётся 8 бит, то есть 256 комбинаций, из которых два адреса (адрес самой
сети и широковещательный) узлам не назначаются, так что в такой сети может быть 254 узла. Программу
на узле определяет номер <b>порта</b> — 16-разрядное число; например, веб-серверы по умолчанию принимают
запросы на порт 80 (HTTP) и 443 (HTTPS).</p>
<p>Запоминать числовые адреса неудобно, поэтому узлам дают <b>доменные имена</b>, например
www.example.ru, а служба <b>DNS</b> преобразует их в IP-адреса. Имя читают справа налево: ru — домен
верхнего уровня, example — домен второго уровня.</p>

<h2>Интернет и его службы</h2>
<p>Интернет вырос из сети ARPANET, запущенной в США в 1969 году; 1 января 1983 года она перешла
на протоколы TCP/IP. В 1989—1991 годах Тим Бернерс-Ли в Европейской организации по ядерным исследованиям
(CERN) создал <b>Всемирную паутину</b> (World Wide Web) — систему документов, связанных гиперссылками,
для которой были придуманы язык HTML, протокол HTTP и адреса URL. Адрес
https://www.example.ru/docs/index.html состоит из протокола (https), имени сервера (www.example.ru)
и пути к ресурсу на сервере (/docs/index.html).</p>
<p>Кроме веба, широко используются электронная почта (письма отправляют по протоколу SMTP, а получают
по POP3 или IMAP), передача файлов (FTP), мгновенные сообщения и видеосвязь. Протокол HTTPS шифрует
передаваемые данные с помощью TLS и защищает их от перехвата и подмены.</p>

<h2>Вопросы для самопроверки</h2>
<ol>
<li>Почему звезда вытеснила шину в локальных сетях?</li>
<li>Чем протокол TCP отличается от UDP?</li>
<li>Сколько времени займёт передача файла объёмом 500 000 байт по каналу 1 000 000 бит/с?</li>
</ol>
)html"_s;
    return lecture;
}

// The right answer is written first and placed at its letter, so the letter cannot drift from the answer.
DemoQuestion ask(char16_t right, const QString& question, const QString& correct,
                 const std::array<QString, 4>& wrong) {
    QStringList answers(wrong.begin(), wrong.end());
    answers.insert(right - u'A', correct);
    return {question, answers[0], answers[1], answers[2], answers[3], answers[4], QString(QChar(right))};
}

} // namespace

QList<DemoLecture> DemoCourse::lectures() {
    return {information(), numberSystems(), logic(), algorithms(), architecture(), networks()};
}

QList<DemoQuestion> DemoCourse::questions() {
    return {
        // Information and its measurement.
        ask(u'C', u"Сколько бит в одном байте?"_s, u"8"_s, {u"2"_s, u"10"_s, u"16"_s, u"1024"_s}),
        ask(u'A', u"Чему равен 1 Кбайт в традиционной для информатики системе единиц?"_s, u"1024 байта"_s,
            {u"1000 байт"_s, u"1024 бита"_s, u"1000 бит"_s, u"8 байт"_s}),
        ask(u'E',
            u"Сколько бит информации несёт сообщение о том, "
            u"что произошло одно из 32 равновероятных событий?"_s,
            u"5 бит"_s, {u"32 бита"_s, u"4 бита"_s, u"16 бит"_s, u"6 бит"_s}),
        ask(u'B', u"Алфавит содержит 64 символа. Каков информационный вес одного символа?"_s, u"6 бит"_s,
            {u"8 бит"_s, u"64 бита"_s, u"5 бит"_s, u"7 бит"_s}),
        ask(u'D',
            u"Текст из 200 символов записан с помощью алфавита "
            u"из 16 символов. Каков его информационный объём?"_s,
            u"100 байт"_s, {u"200 байт"_s, u"400 байт"_s, u"800 байт"_s, u"50 байт"_s}),
        ask(u'A', u"Кто предложил формулу количества информации для событий с разными вероятностями?"_s,
            u"К. Шеннон"_s, {u"Р. Хартли"_s, u"Дж. Буль"_s, u"Дж. фон Нейман"_s, u"А. Тьюринг"_s}),
        ask(u'C', u"Сколько байт занимает одна буква русского алфавита в кодировке UTF-8?"_s, u"2"_s,
            {u"1"_s, u"3"_s, u"4"_s, u"8"_s}),
        ask(u'E', u"Сколько различных символов можно закодировать в 7-битной кодировке ASCII?"_s, u"128"_s,
            {u"256"_s, u"127"_s, u"64"_s, u"65 536"_s}),
        ask(u'B', u"Сколько различных цветов можно закодировать, если на один пиксель отводится 8 бит?"_s,
            u"256"_s, {u"8"_s, u"16"_s, u"64"_s, u"1024"_s}),
        ask(u'D',
            u"Какой объём памяти без сжатия занимает изображение 640 на 480 точек с палитрой из 16 цветов?"_s,
            u"150 Кбайт"_s, {u"300 Кбайт"_s, u"600 Кбайт"_s, u"1200 Кбайт"_s, u"75 Кбайт"_s}),
        ask(u'A', u"Как называется свойство информации отражать истинное положение дел?"_s,
            u"достоверность"_s, {u"актуальность"_s, u"полнота"_s, u"понятность"_s, u"полезность"_s}),
        ask(u'C', u"Какой информационный процесс описывает схема «источник — канал связи — приёмник»?"_s,
            u"передача информации"_s,
            {u"хранение информации"_s, u"обработка информации"_s, u"поиск информации"_s,
             u"защита информации"_s}),
        ask(u'E',
            u"Какое наименьшее число вопросов с ответами «да» или «нет» "
            u"позволяет наверняка угадать задуманное число от 1 до 16?"_s,
            u"4"_s, {u"2"_s, u"8"_s, u"16"_s, u"5"_s}),

        // Number systems.
        ask(u'D', u"Какая из систем счисления является непозиционной?"_s, u"римская"_s,
            {u"двоичная"_s, u"десятичная"_s, u"восьмеричная"_s, u"шестнадцатеричная"_s}),
        ask(u'B', u"Чему равно двоичное число 1101 в десятичной системе?"_s, u"13"_s,
            {u"11"_s, u"12"_s, u"14"_s, u"15"_s}),
        ask(u'E', u"Как записывается десятичное число 25 в двоичной системе?"_s, u"11001"_s,
            {u"10101"_s, u"11010"_s, u"10011"_s, u"11100"_s}),
        ask(u'A', u"Сколько различных цифр используется в шестнадцатеричной системе счисления?"_s, u"16"_s,
            {u"15"_s, u"10"_s, u"6"_s, u"17"_s}),
        ask(u'C', u"Какой цифрой в шестнадцатеричной системе записывается десятичное число 11?"_s, u"B"_s,
            {u"A"_s, u"C"_s, u"D"_s, u"E"_s}),
        ask(u'D', u"Чему равно восьмеричное число 17 в десятичной системе?"_s, u"15"_s,
            {u"17"_s, u"7"_s, u"16"_s, u"13"_s}),
        ask(u'B', u"Как записывается двоичное число 101101 в шестнадцатеричной системе?"_s, u"2D"_s,
            {u"55"_s, u"B4"_s, u"2B"_s, u"D2"_s}),
        ask(u'E', u"Чему равна сумма двоичных чисел 1011 и 110?"_s, u"10001"_s,
            {u"1111"_s, u"10011"_s, u"11001"_s, u"10101"_s}),
        ask(u'A', u"Как записывается число -5 в восьмиразрядном дополнительном коде?"_s, u"11111011"_s,
            {u"10000101"_s, u"11111010"_s, u"00000101"_s, u"11111101"_s}),
        ask(u'C', u"Какие целые числа со знаком можно представить в одном байте в дополнительном коде?"_s,
            u"от -128 до 127"_s,
            {u"от 0 до 255"_s, u"от -127 до 127"_s, u"от -128 до 128"_s, u"от -255 до 255"_s}),
        ask(u'D', u"Как записывается десятичная дробь 0,625 в двоичной системе?"_s, u"0,101"_s,
            {u"0,110"_s, u"0,011"_s, u"0,1001"_s, u"0,111"_s}),
        ask(u'B', u"Каково наибольшее целое число без знака, которое можно записать в 8 битах?"_s, u"255"_s,
            {u"256"_s, u"127"_s, u"128"_s, u"512"_s}),
        ask(u'A', u"Что называют основанием позиционной системы счисления?"_s,
            u"количество цифр, используемых для записи чисел"_s,
            {u"наибольшую цифру системы"_s, u"количество разрядов в записи числа"_s,
             u"вес младшего разряда"_s, u"первую цифру числа"_s}),

        // Algebra of logic.
        ask(u'E', u"Какое из предложений является высказыванием?"_s, u"Число 7 — простое."_s,
            {u"Который час?"_s, u"Закройте окно!"_s, u"x + 2 > 5"_s, u"Как прекрасен этот вид!"_s}),
        ask(u'B', u"Какая логическая операция истинна только тогда, когда истинны оба операнда?"_s,
            u"конъюнкция (И)"_s,
            {u"дизъюнкция (ИЛИ)"_s, u"импликация"_s, u"исключающее ИЛИ"_s, u"эквивалентность"_s}),
        ask(u'D', u"В каком случае импликация «если A, то B» ложна?"_s, u"A истинно, B ложно"_s,
            {u"A ложно, B истинно"_s, u"A и B ложны"_s, u"A и B истинны"_s,
             u"импликация никогда не бывает ложной"_s}),
        ask(u'C',
            u"Сколько строк, не считая заголовка, в таблице истинности функции от четырёх переменных?"_s,
            u"16"_s, {u"4"_s, u"8"_s, u"12"_s, u"32"_s}),
        ask(u'A', u"Чему равно выражение НЕ (A И B) по закону де Моргана?"_s, u"НЕ A ИЛИ НЕ B"_s,
            {u"НЕ A И НЕ B"_s, u"A ИЛИ B"_s, u"НЕ A И B"_s, u"A И НЕ B"_s}),
        ask(u'E', u"При каких значениях A и B истинно выражение НЕ A И B?"_s, u"A = 0, B = 1"_s,
            {u"A = 1, B = 0"_s, u"A = 0, B = 0"_s, u"A = 1, B = 1"_s, u"ни при каких"_s}),
        ask(u'B', u"Какая операция выполняется первой в выражении без скобок A ИЛИ B И НЕ C?"_s, u"НЕ"_s,
            {u"И"_s, u"ИЛИ"_s, u"все операции одновременно"_s, u"самая левая"_s}),
        ask(u'C', u"Чему равно выражение A ИЛИ (A И B)?"_s, u"A"_s,
            {u"B"_s, u"A И B"_s, u"A ИЛИ B"_s, u"1"_s}),
        ask(u'D', u"Какая формула равносильна импликации «если A, то B»?"_s, u"НЕ A ИЛИ B"_s,
            {u"A ИЛИ НЕ B"_s, u"НЕ A И B"_s, u"A И НЕ B"_s, u"НЕ (A ИЛИ B)"_s}),
        ask(u'A', u"Чему равно выражение A И НЕ A при любом значении A?"_s, u"0 (ложь)"_s,
            {u"1 (истина)"_s, u"A"_s, u"НЕ A"_s, u"оно зависит от значения A"_s}),
        ask(u'E', u"Кто является основоположником алгебры логики?"_s, u"Джордж Буль"_s,
            {u"Чарльз Бэббидж"_s, u"Алан Тьюринг"_s, u"Блез Паскаль"_s, u"Джон фон Нейман"_s}),
        ask(u'D', u"Какой из логических элементов имеет один вход?"_s, u"инвертор (НЕ)"_s,
            {u"конъюнктор (И)"_s, u"дизъюнктор (ИЛИ)"_s, u"элемент «исключающее ИЛИ»"_s, u"полусумматор"_s}),
        ask(u'B', u"Какую логическую функцию входов вычисляет бит суммы полусумматора?"_s,
            u"исключающее ИЛИ"_s, {u"И"_s, u"ИЛИ"_s, u"НЕ"_s, u"эквивалентность"_s}),

        // Algorithms.
        ask(u'C', u"От имени какого учёного произошло слово «алгоритм»?"_s, u"аль-Хорезми"_s,
            {u"Евклид"_s, u"Алан Тьюринг"_s, u"Ада Лавлейс"_s, u"Архимед"_s}),
        ask(u'A',
            u"Какое свойство алгоритма означает, что при допустимых данных "
            u"он завершается за конечное число шагов и выдаёт результат?"_s,
            u"результативность"_s,
            {u"дискретность"_s, u"массовость"_s, u"понятность"_s, u"детерминированность"_s}),
        ask(u'E', u"Какое свойство алгоритма означает его пригодность для целого класса однотипных задач?"_s,
            u"массовость"_s,
            {u"дискретность"_s, u"результативность"_s, u"понятность"_s, u"детерминированность"_s}),
        ask(u'D', u"Какое свойство алгоритма означает, что он разбит на отдельные элементарные шаги?"_s,
            u"дискретность"_s,
            {u"массовость"_s, u"результативность"_s, u"понятность"_s, u"детерминированность"_s}),
        ask(u'B', u"Какой фигурой на блок-схеме обозначается проверка условия?"_s, u"ромбом"_s,
            {u"прямоугольником"_s, u"овалом"_s, u"параллелограммом"_s, u"шестиугольником"_s}),
        ask(u'C', u"Какой фигурой на блок-схеме обозначаются ввод и вывод данных?"_s, u"параллелограммом"_s,
            {u"ромбом"_s, u"прямоугольником"_s, u"овалом"_s, u"шестиугольником"_s}),
        ask(u'A', u"Какой цикл всегда выполняет своё тело хотя бы один раз?"_s, u"цикл с постусловием"_s,
            {u"цикл с предусловием"_s, u"цикл с параметром"_s, u"любой цикл"_s, u"ни один цикл"_s}),
        ask(u'E',
            u"Каковы значения переменных после выполнения команд "
            u"a := 5; b := 3; a := a + b; b := a - b; a := a - b?"_s,
            u"a = 3, b = 5"_s, {u"a = 5, b = 3"_s, u"a = 8, b = 5"_s, u"a = 8, b = 3"_s, u"a = 3, b = 3"_s}),
        ask(u'D',
            u"Чему равно s после выполнения алгоритма: s := 0; для i от 1 до 5 повторять s := s + i * i?"_s,
            u"55"_s, {u"15"_s, u"25"_s, u"30"_s, u"225"_s}),
        ask(u'B', u"Чему равен наибольший общий делитель чисел 48 и 18, найденный алгоритмом Евклида?"_s,
            u"6"_s, {u"2"_s, u"3"_s, u"9"_s, u"12"_s}),
        ask(u'C', u"Какое условие необходимо для двоичного поиска элемента в массиве?"_s,
            u"массив упорядочен"_s,
            {u"все элементы положительны"_s, u"длина массива — степень двойки"_s, u"все элементы различны"_s,
             u"массив хранится в файле"_s}),
        ask(u'A',
            u"Из каких трёх базовых структур, по теореме Бёма — Якопини, можно построить любой алгоритм?"_s,
            u"следование, ветвление, цикл"_s,
            {u"ввод, обработка, вывод"_s, u"начало, действие, конец"_s, u"ветвление, рекурсия, переход"_s,
             u"присваивание, ввод, цикл"_s}),
        ask(u'E', u"Какая из задач является алгоритмически неразрешимой?"_s,
            u"определить по любой программе и её данным, завершится ли она"_s,
            {u"упорядочить массив чисел"_s, u"найти НОД двух натуральных чисел"_s,
             u"перевести число в двоичную систему"_s, u"найти наибольший элемент массива"_s}),
        ask(u'D', u"Сколько сравнений в худшем случае выполняет линейный поиск в массиве из n элементов?"_s,
            u"n"_s, {u"1"_s, u"log2 n"_s, u"n * n"_s, u"n / 2"_s}),

        // Computer architecture.
        ask(u'B',
            u"Какой принцип фон Неймана означает, что программы и данные хранятся в одной и той же памяти?"_s,
            u"однородности памяти"_s,
            {u"адресности"_s, u"программного управления"_s, u"двоичного кодирования"_s,
             u"открытой архитектуры"_s}),
        ask(u'E', u"Какое устройство процессора выполняет арифметические и логические операции?"_s,
            u"арифметико-логическое устройство"_s,
            {u"устройство управления"_s, u"кэш-память"_s, u"счётчик команд"_s, u"контроллер шины"_s}),
        ask(u'A', u"Какая память теряет содержимое при выключении питания?"_s, u"оперативная (ОЗУ)"_s,
            {u"постоянная (ПЗУ)"_s, u"твердотельный накопитель (SSD)"_s, u"жёсткий диск"_s,
             u"флеш-накопитель"_s}),
        ask(u'C', u"Какая память компьютера самая быстрая?"_s, u"регистры процессора"_s,
            {u"кэш-память"_s, u"оперативная память"_s, u"твердотельный накопитель"_s, u"жёсткий диск"_s}),
        ask(u'D', u"Сколько различных адресов можно задать с помощью 16-разрядной шины адреса?"_s,
            u"65 536"_s, {u"16"_s, u"256"_s, u"32 768"_s, u"1 048 576"_s}),
        ask(u'B', u"По какой шине процессор передаёт номер ячейки памяти, к которой обращается?"_s,
            u"по шине адреса"_s,
            {u"по шине данных"_s, u"по шине управления"_s, u"по шине питания"_s, u"по шине USB"_s}),
        ask(u'E', u"Что хранит счётчик команд процессора?"_s, u"адрес следующей команды"_s,
            {u"число выполненных команд"_s, u"результат последней операции"_s,
             u"тактовую частоту процессора"_s, u"объём свободной памяти"_s}),
        ask(u'A', u"В каких единицах измеряют тактовую частоту процессора?"_s, u"в герцах (гигагерцах)"_s,
            {u"в байтах"_s, u"в битах в секунду"_s, u"в ваттах"_s, u"в дюймах"_s}),
        ask(u'D', u"Какое из устройств является устройством ввода?"_s, u"сканер"_s,
            {u"принтер"_s, u"монитор"_s, u"акустические колонки"_s, u"проектор"_s}),
        ask(u'C', u"Чем гарвардская архитектура отличается от фон-неймановской?"_s,
            u"программы и данные хранятся в раздельной памяти"_s,
            {u"используется троичная система счисления"_s, u"нет устройства управления"_s,
             u"нет оперативной памяти"_s, u"процессор не имеет регистров"_s}),
        ask(u'B', u"Что такое драйвер?"_s, u"программа, управляющая работой конкретного устройства"_s,
            {u"микросхема на материнской плате"_s, u"разъём для подключения устройств"_s,
             u"часть процессора"_s, u"вид оперативной памяти"_s}),
        ask(u'E', u"Под руководством кого была создана первая советская ЭВМ МЭСМ?"_s, u"С. А. Лебедева"_s,
            {u"В. М. Глушкова"_s, u"Н. П. Брусенцова"_s, u"А. Н. Колмогорова"_s, u"Л. В. Канторовича"_s}),
        ask(u'A', u"Какой объём памяти в байтах можно адресовать с помощью 32-разрядной шины адреса?"_s,
            u"4 Гбайт"_s, {u"32 Гбайт"_s, u"4 Мбайт"_s, u"2 Гбайт"_s, u"64 Гбайт"_s}),

        // Computer networks.
        ask(u'C', u"Как называется сеть, объединяющая компьютеры в пределах одного здания или организации?"_s,
            u"локальная"_s, {u"глобальная"_s, u"городская"_s, u"региональная"_s, u"спутниковая"_s}),
        ask(u'D', u"В какой топологии все компьютеры подключены к одному центральному устройству?"_s,
            u"звезда"_s, {u"шина"_s, u"кольцо"_s, u"ячеистая"_s, u"полносвязная"_s}),
        ask(u'A', u"Сколько уровней в эталонной модели OSI?"_s, u"7"_s, {u"4"_s, u"5"_s, u"6"_s, u"8"_s}),
        ask(u'E',
            u"Какой протокол транспортного уровня обеспечивает "
            u"надёжную доставку данных с установлением соединения?"_s,
            u"TCP"_s, {u"UDP"_s, u"IP"_s, u"HTTP"_s, u"Ethernet"_s}),
        ask(u'B', u"Какова длина адреса IPv4?"_s, u"32 бита"_s,
            {u"4 бита"_s, u"48 бит"_s, u"64 бита"_s, u"128 бит"_s}),
        ask(u'C', u"Какая служба преобразует доменные имена в IP-адреса?"_s, u"DNS"_s,
            {u"DHCP"_s, u"FTP"_s, u"SMTP"_s, u"HTTP"_s}),
        ask(u'D', u"Какая из записей является правильным адресом IPv4?"_s, u"192.168.10.254"_s,
            {u"192.168.256.1"_s, u"10.0.0"_s, u"172.16.1.1.5"_s, u"300.1.2.3"_s}),
        ask(u'A', u"Какое устройство пересылает пакеты между разными сетями на основе IP-адресов?"_s,
            u"маршрутизатор"_s, {u"концентратор"_s, u"коммутатор"_s, u"повторитель"_s, u"сетевой кабель"_s}),
        ask(u'E',
            u"Файл объёмом 2 000 000 байт передаётся по каналу со "
            u"скоростью 4 000 000 бит/с. Сколько секунд займёт передача?"_s,
            u"4"_s, {u"0,5"_s, u"2"_s, u"8"_s, u"16"_s}),
        ask(u'B', u"По какому протоколу отправляют письма электронной почты?"_s, u"SMTP"_s,
            {u"POP3"_s, u"IMAP"_s, u"FTP"_s, u"DNS"_s}),
        ask(u'D', u"Кто создал Всемирную паутину (World Wide Web)?"_s, u"Тим Бернерс-Ли"_s,
            {u"Винтон Серф"_s, u"Билл Гейтс"_s, u"Стив Джобс"_s, u"Линус Торвальдс"_s}),
        ask(u'C', u"Сколько узлов может быть в сети с маской 255.255.255.0?"_s, u"254"_s,
            {u"255"_s, u"256"_s, u"24"_s, u"65 534"_s}),
        ask(u'E', u"На каком уровне модели OSI работает коммутатор, пересылающий кадры по MAC-адресам?"_s,
            u"на канальном"_s,
            {u"на физическом"_s, u"на сетевом"_s, u"на транспортном"_s, u"на прикладном"_s}),
        ask(u'B', u"Какой порт по умолчанию использует протокол HTTPS?"_s, u"443"_s,
            {u"80"_s, u"21"_s, u"25"_s, u"8080"_s}),
    };
}

QStringList DemoCourse::skinNames() {
    return {u"Birch"_s, u"Night"_s,    u"Sea"_s,  u"Graphite"_s, u"Sand"_s,
            u"Paper"_s, u"Contrast"_s, u"Dusk"_s, u"Lilac"_s};
}
