/*
 * Applies the style and font application-wide; without Liberation Sans, the hint asks for another
 * sans-serif.
 */
#include "platform/ui/Look.h"

#include <QApplication>
#include <QFont>
#include <QStyleFactory>

void useProgramLook() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFont font(QStringLiteral("Liberation Sans"), 9);
    font.setStyleHint(QFont::SansSerif);
    QApplication::setFont(font);
}
