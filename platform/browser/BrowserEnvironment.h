#pragma once

// Must run before the QApplication is created: lets the browser engine run under root, whose sandbox
// Chromium refuses. It loads nothing of the engine and prepares no OpenGL: the engine's library does
// that when it is first loaded (EngineLibrary.h).
void prepareBrowserEnvironment();
