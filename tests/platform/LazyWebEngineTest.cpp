#include "EngineLoaded.h"
#include "platform/RealServices.h"
#include "platform/browser/BrowserPane.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// This test program does not link the engine, as the program does not: the pane brings it in from
// the library beside the program at its first page, and not before.
TEST(LazyWebEngineTest, TheEngineIsLoadedAtTheFirstNavigationOnly) {
    RealServices services;
    QWidget window;
    BrowserPane pane(services, &window);
    window.show();
    QApplication::processEvents();
    EXPECT_FALSE(engineLoaded());
    EXPECT_EQ(pane.findChildren<QWidget*>().size(), 0);

    pane.navigate(QStringLiteral("/nonexistent/lection/0.mht"));
    EXPECT_TRUE(engineLoaded());
    QWidget* view = nullptr;
    for (QWidget* child : pane.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->inherits("QWebEngineView")) {
            view = child;
        }
    }
    EXPECT_NE(view, nullptr) << "the engine's view is in the pane";
    EXPECT_EQ(pane.currentPath(), QStringLiteral("/nonexistent/lection/0.mht"));
}

} // namespace
