#pragma once

#include <QString>

// A working directory whose question bank holds the given number of questions, written the way the
// large working directory's are. Made once under the system's temporary directory and reused.
QString questionBankDirectory(int questions);
