#pragma once

#include <QtGlobal>
#include <random>

// A uniform pseudo-random source of whole numbers, re-seeded from a clock reading before each use.
class RandomSource {
public:
    void reseed(quint64 seed) { engine.seed(seed); }
    // A number from 0 to count - 1, every one equally likely.
    int uniform(int count) { return std::uniform_int_distribution<int>(0, count - 1)(engine); }
    // A number from lowest to highest, both included, every one equally likely.
    qint64 between(qint64 lowest, qint64 highest) {
        return std::uniform_int_distribution<qint64>(lowest, highest)(engine);
    }

private:
    std::mt19937_64 engine{1};
};
