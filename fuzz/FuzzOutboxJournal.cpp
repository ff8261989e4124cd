// The outbox's journal as found in a data folder after anything at all (a crash, a bad disk, a
// hand edit): it must open with its intact records or be refused with a reason, never crash,
// and what it yields must be entries with sane fields.
#include "app/delivery/Outbox.h"

#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Quenrix;
    // One scratch folder per run, removed at exit.
    static const struct Scratch {
        Scratch()
        {
            std::string pattern = "/tmp/fuzz_outbox_XXXXXX";
            path = QString::fromLocal8Bit(::mkdtemp(pattern.data()));
        }
        ~Scratch() { QDir(path).removeRecursively(); }
        QString path;
    } scratch;
    const QString& folder = scratch.path;
    QFile file(folder + Outbox::kJournalFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();
    Outbox box(Outbox::Options{folder,
                               {OutboxDestination::Hl7, OutboxDestination::Fhir},
                               [] { return 1.7e9; },
                               [] { return 0.5; },
                               {},
                               true});
    QString error;
    if (!box.Open(&error)) {
        if (error.isEmpty())
            __builtin_trap();
        return 0;
    }
    for (const OutboxEntry& e : box.Entries())
        if (e.id.isNull() || static_cast<int>(e.state) > static_cast<int>(OutboxState::Held))
            __builtin_trap();
    box.CountsOf();
    box.NextOf(OutboxDestination::Hl7);
    return 0;
}
