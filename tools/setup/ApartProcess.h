#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// Runs work in a child process with its memory and processor time bounded, and returns the bytes it
// made. For reading files with a library that a damaged file can send round in circles, into eating
// all memory or through a null pointer: the child then dies, and this process only learns that it did.
struct ApartResult {
    bool finished = false; // the work ran to its end (its bytes are then complete)
    QByteArray bytes;
};

struct ApartLimits {
    qint64 memoryBytes;
    int processorSeconds;
};

// What the work says of its progress; in the child it is sent to this process, where the callback
// given to runApart hears it at once.
using ApartProgress = std::function<void(const QString&)>;

ApartResult runApart(const std::function<QByteArray(const ApartProgress&)>& work, ApartLimits limits,
                     const ApartProgress& progress = {});
