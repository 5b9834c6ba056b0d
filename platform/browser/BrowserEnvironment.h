#pragma once

// Must run before the QApplication is created: shares OpenGL contexts as the browser engine requires
// and lets the engine run under root, whose sandbox Chromium refuses. It loads nothing of the engine.
void prepareBrowserEnvironment();
