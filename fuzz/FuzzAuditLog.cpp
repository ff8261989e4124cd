// The audit log's reader on any bytes: an input that starts with a head ("QXAUDH1\n" and its
// 56 bytes) gives the head, the rest is the log. The verdict must be consistent, and the
// entries read, written again as a fresh chain, must read back whole and intact.
#include "records/audit/AuditLog.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Quenrix;
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    constexpr qsizetype kHead = 64;
    std::optional<AuditHead> head;
    const bool headPresent = bytes.startsWith("QXAUDH1\n") && bytes.size() >= kHead;
    if (headPresent) {
        head = AuditHead::Decode(bytes.left(kHead));
        bytes = bytes.mid(kHead);
    }
    const AuditParse parse = AuditLog::Parse(bytes);
    const AuditVerdict v = AuditLog::Check(parse, head, headPresent);
    if (v.intact != v.problem.isEmpty() || (v.intact && v.brokenAt != 0)
        || v.entries != static_cast<std::int64_t>(parse.lines.size()))
        __builtin_trap();
    if (head && AuditHead::Decode(head->Encode()).has_value() == false)
        __builtin_trap();

    QByteArray again;
    QByteArray prev;
    AuditHead fresh;
    for (const AuditParse::Line& line : parse.lines) {
        AuditEntry e = line.entry;
        e.seq = ++fresh.entries;
        QByteArray hash;
        again += AuditLog::EncodeLine(e, prev, &hash);
        prev = hash;
    }
    fresh.bytes = again.size();
    fresh.lastHash = prev;
    const AuditParse reread = AuditLog::Parse(again);
    const AuditVerdict ok = AuditLog::Check(reread, fresh, true);
    if (!ok.intact || reread.lines.size() != parse.lines.size())
        __builtin_trap();
    return 0;
}
