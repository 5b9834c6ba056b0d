#pragma once

#include "platform/os/FileMoves.h"

#include <memory>

class Services;
class WordApplication;

// The page editor, from the engine's library, which is loaded at its first use; its questions and
// error messages go through the services' boxes, shown over the editor's window. Throws an Error when
// the library or its entry point is missing.
std::unique_ptr<WordApplication> loadPageEditor(Services& services);
// Every page editor window that holds one of the files follows it, in the order given; nothing to do
// (and the engine left unloaded) when the editor never started.
void followMovedPageFiles(const os::FileMoves& moves);
// Returns once the user has closed every page editor window; at once when the editor never started.
void waitForPageEditors();
