#pragma once

#include <QString>

// A working directory as a large course has it: 1,000 lectures, 100,000 questions and 55 skins.
// Made once under the system's temporary directory and reused by later runs.
QString largeWorkingDirectory();
