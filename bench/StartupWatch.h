#pragma once

#include "MonotonicClock.h"

#include <QColor>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <functional>
#include <map>
#include <unistd.h>
#include <vector>

// A field of a /proc file in kB ("VmRSS:", "Pss:"), or 0.
inline long procFieldKb(const QString& path, const QByteArray& field) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.startsWith(field)) {
                return line.mid(field.size()).trimmed().split(' ').first().toLong();
            }
        }
    }
    return 0;
}

// The probe's resident memory.
inline long residentKb() {
    return procFieldKb(QStringLiteral("/proc/self/status"), "VmRSS:");
}

// The memory of the probe together with every process it started, Qt WebEngine's zygote, renderer
// and utility processes among them: resident memory counted whole in each process as residentKb()
// counts it, and the proportional set size, which divides the pages the processes share among them.
struct TreeMemory {
    long residentKb = 0;
    long proportionalKb = 0;
};

inline TreeMemory treeMemory() {
    std::multimap<long, long> children;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const long pid = entry.toLong(&number);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!number || !stat.open(QIODevice::ReadOnly)) {
            continue;
        }
        // The command name in parentheses may hold spaces; the parent follows the state after it.
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1) {
            children.emplace(fields[1].toLong(), pid);
        }
    }
    TreeMemory memory;
    std::vector<long> pending{long(getpid())};
    while (!pending.empty()) {
        const long pid = pending.back();
        pending.pop_back();
        memory.residentKb += procFieldKb(QStringLiteral("/proc/%1/status").arg(pid), "VmRSS:");
        memory.proportionalKb += procFieldKb(QStringLiteral("/proc/%1/smaps_rollup").arg(pid), "Pss:");
        for (auto [child, end] = children.equal_range(pid); child != end; ++child) {
            pending.push_back(child->second);
        }
    }
    return memory;
}

// What a probe reports of its start-up: when its first window was mapped (the window system exposed
// it), when the window system had made one of its windows the active one, and the resident memory at
// that moment. The probe's own work (the program's activation handler) is done by then, since it runs
// before the event loop.
class StartupWatch : public QObject {
public:
    StartupWatch() { QCoreApplication::instance()->installEventFilter(this); }

    // Runs the event loop until a window is mapped and active, then prints "mapped active rss" (ns, ns,
    // kB). An X server that never activates a window gives -1 for the activation after a while.
    void reportWhenActive() {
        QEventLoop loop;
        const auto check = [&] {
            if (mapped > 0 && QGuiApplication::focusWindow()) {
                active = monotonicNs();
                loop.quit();
            }
        };
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, &loop, check);
        exposed = check;
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        check();
        if (active < 0) {
            loop.exec();
        }
        exposed = nullptr;
        std::printf("%lld %lld %ld\n", mapped, active, residentKb());
        std::fflush(stdout);
    }

    // Runs the event loop until the moment given after the window was mapped, then prints two lines,
    // "mapped now rss" and "mapped now pss" (ns, ns, kB) of treeMemory().
    void reportMemoryAfterMapping(long long afterNs) {
        if (const long long wait = mapped + afterNs - monotonicNs(); wait > 0) {
            QEventLoop idle;
            QTimer::singleShot(int(wait / 1000000), &idle, &QEventLoop::quit);
            idle.exec();
        }
        const long long now = monotonicNs();
        const TreeMemory memory = treeMemory();
        std::printf("%lld %lld %ld\n%lld %lld %ld\n", mapped, now, memory.residentKb, mapped, now,
                    memory.proportionalKb);
        std::fflush(stdout);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && mapped < 0) {
            if (auto* window = qobject_cast<QWindow*>(watched); window && window->isExposed()) {
                mapped = monotonicNs();
                if (exposed) {
                    exposed();
                }
            }
        }
        return false;
    }

private:
    long long mapped = -1;
    long long active = -1;
    std::function<void()> exposed;
};

// Runs the event loop until the widget shows the colour at the point, looking every few milliseconds,
// then prints "asked drawn rss" (ns, ns, kB): asked is the moment given, when the page was asked for.
// A page never drawn gives -1 after a while.
inline void reportWhenDrawn(long long asked, QWidget* widget, QPoint point, QColor colour) {
    long long drawn = -1;
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        const QImage shown = widget->grab().toImage();
        if (shown.valid(point) && QColor(shown.pixel(point)) == colour) {
            drawn = monotonicNs();
            loop.quit();
        }
    });
    look.start(5);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    std::printf("%lld %lld %ld\n", asked, drawn, residentKb());
    std::fflush(stdout);
}
