/*
 * Builds a window whose client area is a single browser pane, laid out without margins so that it
 * reaches the window's edges, and lets Escape close it.
 */
#include "windows/Unit16.h"

#include "platform/browser/BrowserPane.h"
#include "windows/FormRegistry.h"

#include <QVBoxLayout>

TForm16::TForm16(FormRegistry& owner)
    : Form(owner, QStringLiteral("Form16"), QStringLiteral("Руководство пользователя"), QSize(564, 429))
    , program(owner) {}

void TForm16::buildControls() {
    WebBrowser1 = new BrowserPane(services, client());
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    auto* layout = new QVBoxLayout(client());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(WebBrowser1);
    closeOnEscape();
}
