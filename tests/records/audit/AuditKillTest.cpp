// The audit log under SIGKILL: a helper appends in a loop and is killed right after an entry
// was reported; every reported entry is there and the chain still verifies.
#include "records/audit/AuditLog.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace Quenrix {
namespace {

// Started with fork and exec as the store's kill test does; the last number the helper printed.
long RunAndKill(const QString& folder, int lines)
{
    int out[2];
    if (::pipe(out) != 0)
        return -1;
    const QByteArray path = QFile::encodeName(folder);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::execl(QX_AUDIT_HELPER, QX_AUDIT_HELPER, path.constData(), nullptr);
        ::_exit(127);
    }
    ::close(out[1]);
    long last = -1;
    FILE* stream = ::fdopen(out[0], "r");
    char line[64];
    while (stream && lines > 0 && std::fgets(line, sizeof line, stream)) {
        last = std::atol(line);
        --lines;
    }
    ::kill(pid, SIGKILL);
    if (stream)
        std::fclose(stream);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    return last;
}

TEST(AuditKill, EveryReportedEntrySurvivesAndTheChainHolds)
{
    QTemporaryDir dir;
    std::mt19937 random(7);
    long reported = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        const long last = RunAndKill(dir.path(), std::uniform_int_distribution(1, 4)(random));
        ASSERT_GT(last, 0);
        reported += last;
        const AuditVerdict v = AuditLog::Verify(dir.path());
        EXPECT_TRUE(v.intact) << v.problem.toStdString();
        EXPECT_GE(v.entries, reported);
        std::vector<AuditEntry> entries;
        QString error;
        ASSERT_TRUE(AuditLog::ReadEntries(dir.path(), &entries, &error));
        // The next helper counts from 1 again; its entries carry on the chain.
        reported = static_cast<long>(entries.size());
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(entries.back().seq, static_cast<std::int64_t>(entries.size()));
    }
}

} // namespace
} // namespace Quenrix
