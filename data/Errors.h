#pragma once

#include "core/Error.h"

// The database file is missing or malformed, a statement failed, or a cursor was used wrongly.
class DatabaseError : public Error {
public:
    using Error::Error;
};

// A text could not be taken as a number or a date.
class ConversionError : public Error {
public:
    using Error::Error;
};
