// The non-volatile record a device hands back, and the round trip of what it decodes.
#include "protocol/SNvmInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Quenrix::SNvmInfo nvm;
    nvm.Deserialize(std::span<const std::uint8_t>(data, size));
    nvm.ToString();
    if (size >= Quenrix::SNvmInfo::kSize) {
        // Whatever a device stored must serialize back to the same 80 bytes.
        auto block = nvm.Serialize();
        if (!block || !std::equal(block->begin(), block->end(), data))
            __builtin_trap();
    }
    return 0;
}
