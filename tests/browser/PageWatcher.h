#pragma once

#include <QString>

class QWidget;

// What a test program that does not link the browser engine reads of the page a pane shows. The
// functions live in a library of the tests' own that links the engine; the test loads it once the
// pane has loaded the engine, so that the test program starts as the program does.
namespace watcher {

// Waits until the page the pane was last sent to has loaded; false when it failed or took too long.
using WaitForPage = bool (*)(QWidget* pane, int timeoutMs);
// Runs the script in the application's script world, which runs with page scripts off, and puts its
// result, as text, into *result.
using Evaluate = bool (*)(QWidget* pane, const QString* script, QString* result, int timeoutMs);

inline constexpr char waitForPage[] = "larventaWatcherWaitForPage";
inline constexpr char evaluate[] = "larventaWatcherEvaluate";

} // namespace watcher
