#pragma once

#include "support/WaitUntil.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Quenrix::Testing {

// A loopback peer written as a script (a test server in Python, say): started with its
// arguments, it prints "PORT <n>" once it listens, then one line per thing it saw, and ends
// by itself or when its standard input closes. Started with posix_spawn rather than QProcess,
// whose vfork-like start ThreadSanitizer cannot follow. Lines are read in the test's thread.
class ScriptPeer {
public:
    ScriptPeer(const std::string& interpreter, const std::vector<std::string>& arguments)
    {
        int input[2] = {-1, -1};
        int output[2] = {-1, -1};
        if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0)
            return;
        std::vector<std::string> words{interpreter};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], 0);
        posix_spawn_file_actions_adddup2(&actions, output[1], 1);
        if (posix_spawn(&pid, interpreter.c_str(), &actions, nullptr, argv.data(), environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(input[0]);
        close(output[1]);
        stdinOfPeer = input[1];
        stdoutOfPeer = output[0];
        if (const std::optional<QByteArray> line = NextLine(std::chrono::seconds(30));
            line && line->startsWith("PORT "))
            port = line->mid(5).trimmed().toInt();
    }
    ~ScriptPeer()
    {
        using namespace std::chrono_literals;
        if (stdinOfPeer >= 0)
            close(stdinOfPeer);
        if (stdoutOfPeer >= 0)
            close(stdoutOfPeer);
        if (pid <= 0)
            return;
        int status = 0;
        if (!PollUntil([&] { return waitpid(pid, &status, WNOHANG) != 0; }, 10ms, 5s)) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
    }
    ScriptPeer(const ScriptPeer&) = delete;
    ScriptPeer& operator=(const ScriptPeer&) = delete;

    // The port it listens on; 0 when it did not start.
    int Port() const { return port; }

    // The next line it prints (without the line end), nullopt when it ends or `limit` passes.
    std::optional<QByteArray> NextLine(std::chrono::milliseconds limit)
    {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            const qsizetype end = buffer.indexOf('\n');
            if (end >= 0) {
                QByteArray line = buffer.left(end);
                buffer.remove(0, end + 1);
                return line;
            }
            const qint64 left = limit.count() - clock.elapsed();
            if (ended || left <= 0 || stdoutOfPeer < 0)
                return std::nullopt;
            pollfd ready{stdoutOfPeer, POLLIN, 0};
            if (poll(&ready, 1, static_cast<int>(std::min<qint64>(left, 100))) <= 0)
                continue;
            char chunk[4096];
            const ssize_t got = read(stdoutOfPeer, chunk, sizeof chunk);
            if (got <= 0)
                ended = true;
            else
                buffer.append(chunk, got);
        }
    }
    // Every line until it ends by itself (bounded by `limit`).
    QList<QByteArray> RemainingLines(std::chrono::milliseconds limit = std::chrono::seconds(20))
    {
        QList<QByteArray> lines;
        QElapsedTimer clock;
        clock.start();
        while (const std::optional<QByteArray> line = NextLine(
                   std::chrono::milliseconds(std::max<qint64>(0, limit.count() - clock.elapsed()))))
            lines << *line;
        return lines;
    }

private:
    pid_t pid = -1;
    int stdinOfPeer = -1;
    int stdoutOfPeer = -1;
    int port = 0;
    bool ended = false;
    QByteArray buffer;
};

} // namespace Quenrix::Testing
