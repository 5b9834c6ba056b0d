/*
 * Reads a question file on a worker thread and passes the result to a callback on the window
 * thread. The worker stores its outcome under the mutex, wakes start and also queues handOver, so
 * a quick reading is finished inside start and a slow one from the event loop.
 */
#include "windows/QuestionFileReading.h"

#include "core/Error.h"
#include "platform/Services.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTimer>
#include <chrono>

namespace {
// How long a reading may take before its progress window shows: a file of a few thousand questions
// is read well within it.
constexpr std::chrono::milliseconds quickReading{300};
} // namespace

QuestionFileReading::QuestionFileReading(Services& seam, QWidget* window, const QString& file,
                                         std::function<void(Outcome)> whenEnded)
    : services(seam)
    , owner(window)
    , path(file)
    , ended(std::move(whenEnded)) {}

QuestionFileReading::~QuestionFileReading() {
    // Cancelling first keeps the wait short: the worker is the last member, so it is destroyed and
    // joined before the outcome and the mutex it uses.
    progress.cancel();
    delete progressWindow;
}

void QuestionFileReading::start() {
    worker = services.startWork([this] { read(); });
    {
        std::unique_lock lock(mutex);
        if (over.wait_for(lock, quickReading, [this] { return readingOver; })) {
            // The mutex is released first, so the callback does not run with it held.
            lock.unlock();
            handOver();
            return;
        }
    }
    progressWindow =
        new QProgressDialog(QStringLiteral("Чтение файла вопросов «%1»…").arg(QFileInfo(path).fileName()),
                            QStringLiteral("Отмена"), 0, 1000, owner);
    progressWindow->setWindowTitle(QCoreApplication::applicationName());
    progressWindow->setWindowModality(Qt::WindowModal);
    progressWindow->setMinimumDuration(0);
    progressWindow->setAutoClose(false);
    progressWindow->setAutoReset(false);
    connect(progressWindow, &QProgressDialog::canceled, this, [this] { progress.cancel(); });
    progressTimer = new QTimer(this);
    connect(progressTimer, &QTimer::timeout, this, [this] {
        if (progressWindow && !progress.cancelled()) {
            progressWindow->setValue(progress.permille());
        }
    });
    progressTimer->start(100);
    progressWindow->setValue(progress.permille());
    progressWindow->show();
}

// On the worker's thread: reads the file and hands what came of it to the window thread.
void QuestionFileReading::read() {
    Outcome read;
    try {
        read.file = exchange::readQuestionFile(path, std::nullopt, &progress);
    } catch (const exchange::ReadCancelled&) {
    } catch (const Error& refusal) {
        read.refusal = refusal.message();
    } catch (...) {
        // An exception leaving the thread's function would end the program, so it is carried over
        // as a pointer.
        read.failure = std::current_exception();
    }
    {
        const std::lock_guard lock(mutex);
        outcome = std::move(read);
        readingOver = true;
    }
    over.notify_all();
    QMetaObject::invokeMethod(
        this, [this] { handOver(); }, Qt::QueuedConnection);
}

void QuestionFileReading::handOver() {
    // After a quick reading the queued call still arrives; this makes it do nothing.
    if (handedOver) {
        return;
    }
    handedOver = true;
    worker.join();
    if (progressTimer) {
        progressTimer->stop();
    }
    if (progressWindow) {
        progressWindow->hide();
        progressWindow->deleteLater();
        progressWindow = nullptr;
    }
    // A cancel that comes after the file was fully read still suppresses the callback.
    if (!progress.cancelled()) {
        ended(std::move(outcome));
    }
}
