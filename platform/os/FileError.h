#pragma once

#include <QString>
#include <stdexcept>

// A file could not be read, written or deleted. The guard around every handler shows its message.
class FileError : public std::runtime_error {
public:
    explicit FileError(const QString& message)
        : std::runtime_error(message.toStdString()) {}
};
