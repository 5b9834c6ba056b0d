#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// What a probe program printed on its standard output, and how it ended.
struct ProbeOutput {
    QByteArray text;
    int status = 0; // as waitpid gives it
};

// Starts the program in the directory with these arguments (the program's own name first) and this
// environment, and reads its standard output to the end; nothing when it could not be started.
inline std::optional<ProbeOutput> runProbeProcess(const QByteArray& program, const QString& directory,
                                                  const std::vector<QByteArray>& arguments,
                                                  char* const* environment) {
    int channel[2];
    if (pipe(channel) != 0) {
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, channel[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, channel[0]);
    const QByteArray where = directory.toLocal8Bit();
    posix_spawn_file_actions_addchdir_np(&actions, where.constData());
    std::vector<char*> argv;
    for (const QByteArray& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.constData()));
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    const int failed = posix_spawn(&child, program.constData(), &actions, nullptr, argv.data(), environment);
    posix_spawn_file_actions_destroy(&actions);
    close(channel[1]);
    ProbeOutput output;
    char buffer[256];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;) {
        output.text.append(buffer, got);
    }
    close(channel[0]);
    if (failed != 0) {
        return std::nullopt;
    }
    waitpid(child, &output.status, 0);
    return output;
}
