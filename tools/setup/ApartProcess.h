#pragma once

#include <QByteArray>
#include <functional>

// Runs work in a child process with its memory and processor time bounded, and returns the bytes it
// made. For reading files with a library that a damaged file can send round in circles or into
// eating all memory: the child then dies, and this process only learns that it did.
struct ApartResult {
    bool finished = false; // the work ran to its end (its bytes are then complete)
    QByteArray bytes;
};
ApartResult runApart(const std::function<QByteArray()>& work, qint64 memoryBytes, int processorSeconds);
