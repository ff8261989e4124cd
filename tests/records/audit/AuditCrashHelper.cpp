// Appends audit entries to the folder given as fast as it can, printing each one's number
// once Record has returned: the parent kills it at a random moment and checks the log.
#include "records/audit/AuditTrail.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    Quenrix::AuditTrail trail({QString::fromLocal8Bit(argv[1]),
                               [] { return QStringLiteral("killer"); },
                               {},
                               QStringLiteral("bench")});
    for (long i = 1;; ++i) {
        if (!Quenrix::AuditTrail::Record(Quenrix::AuditAction::kTestStarted,
                                         Quenrix::AuditTrail::TestObject(QStringLiteral("K1"), i)))
            return 1;
        std::printf("%ld\n", i);
        std::fflush(stdout);
    }
}
