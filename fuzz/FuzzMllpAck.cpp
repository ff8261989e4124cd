// What an HL7 receiver answers over MLLP: any bytes must cut to a block (or ask for more, or be
// refused with a reason) and read as an acknowledgement or fail with its error set; a message
// framed by us must cut back out whole.
#include "app/delivery/MllpClient.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Quenrix;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const MllpBlock block = MllpDeframe(bytes);
    if ((block.state == MllpBlock::State::Invalid) == block.error.isEmpty())
        __builtin_trap();
    for (const QByteArray& content : {bytes, block.content}) {
        QString error;
        const std::optional<MllpAck> ack = ParseMllpAck(content, &error);
        if (!ack && error.isEmpty())
            __builtin_trap();
        if (ack && ack->code.size() != 2)
            __builtin_trap();
    }
    Hl7ControlId(bytes);
    if (!bytes.contains('\x0b') && !bytes.contains('\x1c')) {
        const MllpBlock again = MllpDeframe(MllpFrame(bytes));
        if (again.state != MllpBlock::State::Block || again.content != bytes)
            __builtin_trap();
    }
    return 0;
}
