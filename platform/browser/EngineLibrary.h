#pragma once

#include <QString>
#include <QtGlobal>

class QWidget;

// The library of ours that holds everything built on Qt WebEngine (the pane's engine, the page
// editor). It lies beside the program and is loaded the first time one of its parts is needed, so
// that start-up never maps Qt WebEngine. Returns the named entry point, or nullptr with the reason
// in *error.
//
// Before the library is first loaded, the OpenGL context that the engine's contexts share is made,
// as QGuiApplication makes it at start-up when Qt::AA_ShareOpenGLContexts is set; on a display
// without a GPU it is left unmade, and the engine draws its pages in software. Made there, it
// would cost every start-up an OpenGL context (Mesa and LLVM loaded) before any page is asked for.
// The program must therefore create no OpenGL context of its own before the first page: the engine
// would not share with it.
QFunctionPointer engineLibraryEntry(const char* symbol, QString* error);

// Loads the library, and makes the share context before it, ahead of the first page: once the window
// is shown and the event loop has nothing else to do, each step in an idle moment of its own on the
// GUI thread. A page asked for after that finds the engine ready; one asked for before waits only for
// what is left. Does nothing that is already done.
void prepareEngineWhenIdle(QWidget* shownWindow);

// The entry point as the function type platform/EngineEntryPoints.h gives it.
template<typename EntryPoint> typename EntryPoint::Type engineEntry(const EntryPoint& entry, QString* error) {
    return reinterpret_cast<typename EntryPoint::Type>(engineLibraryEntry(entry.name, error));
}
