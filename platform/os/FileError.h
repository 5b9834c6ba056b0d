#pragma once

#include "core/Error.h"

// A file could not be read, written or deleted.
class FileError : public Error {
public:
    using Error::Error;
};
