#pragma once

#include <QtGlobal>
#include <algorithm>
#include <atomic>

namespace exchange {

// How far the reading of a question file has come, shared by the thread that reads it and the one
// that shows it; the one that shows it may ask the reader to stop.
class ReadProgress {
public:
    void cancel() { stopAsked = true; }
    bool cancelled() const { return stopAsked; }
    // Thousandths of the file read.
    int permille() const { return reached; }

    // Called by a reader as it goes: notes how far it is, and ends the reading by throwing
    // ReadCancelled once it is asked to stop.
    void reach(qint64 done, qint64 total);

private:
    std::atomic<bool> stopAsked{false};
    std::atomic<int> reached{0};
};

// What a reader throws when its reading was cancelled: nothing of it is to be used.
struct ReadCancelled {};

// The same for a reader that may or may not be watched.
inline void reach(ReadProgress* progress, qint64 done, qint64 total) {
    if (progress) {
        progress->reach(done, total);
    }
}

inline void ReadProgress::reach(qint64 done, qint64 total) {
    if (stopAsked) {
        throw ReadCancelled();
    }
    if (total > 0) {
        reached = int(std::clamp<qint64>(done * 1000 / total, 0, 1000));
    }
}

} // namespace exchange
