#pragma once

#include "course/exchange/QuestionFile.h"

#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

class QTimer;
class QWidget;
class Services;

// A question file read on a thread of its own, so that the windows stay live however long the file
// takes. A reading over in a moment ends before start returns; a longer one shows a progress window
// with «Отмена» over owner and ends later, from the event loop. Either way ended is called once on the
// window thread with what came of it, unless the reading was cancelled: then nothing comes of it.
class QuestionFileReading : public QObject {
public:
    struct Outcome {
        std::optional<exchange::QuestionFile> file;
        QString refusal;            // why the file cannot be read, for a message box
        std::exception_ptr failure; // anything else that went wrong, for the handler guard
    };

    QuestionFileReading(Services& services, QWidget* owner, const QString& path,
                        std::function<void(Outcome)> ended);
    // Cancels a reading still under way and waits for its thread.
    ~QuestionFileReading() override;

    void start();
    // Whether the reading is still to end (under way, or over but not yet handed to ended).
    bool underWay() const { return !handedOver; }

private:
    void read();
    void handOver();

    Services& services;
    QPointer<QWidget> owner;
    const QString path;
    std::function<void(Outcome)> ended;
    exchange::ReadProgress progress;
    Outcome outcome;
    std::mutex mutex;
    std::condition_variable over;
    bool readingOver = false;
    bool handedOver = false;
    QPointer<QProgressDialog> progressWindow;
    QTimer* progressTimer = nullptr;
    std::jthread worker;
};
