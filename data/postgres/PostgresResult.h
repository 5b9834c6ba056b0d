#pragma once

#include <memory>

struct pg_result;

// A result of libpq's, freed with it.
struct ResultFree {
    void operator()(pg_result* result) const;
};
using Result = std::unique_ptr<pg_result, ResultFree>;
