#pragma once

#include <QString>
#include <QtGlobal>

// The library of ours that holds everything built on Qt WebEngine (the pane's engine, the page
// editor). It lies beside the program and is loaded the first time one of its parts is needed, so
// that start-up never maps Qt WebEngine. Returns the named entry point, or nullptr with the reason
// in *error.
QFunctionPointer engineLibraryEntry(const char* symbol, QString* error);
