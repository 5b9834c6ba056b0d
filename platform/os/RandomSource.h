#pragma once

#include <QtGlobal>
#include <random>

// A uniform pseudo-random source of whole numbers, re-seeded from a clock reading before each use.
class RandomSource {
public:
    void reseed(quint64 seed) { engine.seed(seed); }
    // A number from 0 to count - 1, every one equally likely.
    int uniform(int count) { return std::uniform_int_distribution<int>(0, count - 1)(engine); }

private:
    std::mt19937_64 engine{1};
};
