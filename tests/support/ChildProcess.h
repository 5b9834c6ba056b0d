#pragma once

#include <QString>
#include <functional>

// Runs the check in a child process, so that a file size limit or a mount stays there. The check
// returns what went wrong, or an empty text when everything held.
QString inChildProcess(const std::function<QString()>& check);
