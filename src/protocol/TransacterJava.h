#pragma once

#include "protocol/HostPlugin.h"
#include "protocol/ITransacter.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Quenrix {

// ITransacter over the host plugin of the phone build (IHostPlugin): reports travel as
// hexadecimal text. The plugin keeps its own device, so Open() and Close() have nothing to do.
// An alternative transport that no setting selects by default.
//
// Ownership: shares the plugin; a null plugin behaves like one that cannot be reached.
//
// Results (plugin exceptions never escape):
// - Init() returns 0, whatever initUsbDevice() does.
// - List() returns 0 (not the count). Serials: the plugin's answer split at every ","; an
//   empty answer, a null plugin or a throwing InitList() give the single serial "".
// - Open() returns 0. Write() returns 0 whatever the plugin does, -1 only when the span is not
//   65 bytes (the plugin is then not called).
// - Read() returns 0 with the first 64 decoded bytes; -1 with a zeroed report when the answer
//   is not hexadecimal text of at least 64 bytes, or the plugin is null or throws.
//
// Threads: one instance serves one thread at a time; the plugin is called on that thread.
class TransacterJava final : public ITransacter {
public:
    explicit TransacterJava(std::shared_ptr<IHostPlugin> plugin);

    int Init() override;
    void Exit() override;
    int List(std::uint16_t vid, std::uint16_t pid, std::vector<std::string>& serials) override;
    int Open(std::uint16_t vid, std::uint16_t pid, const std::string& serial = {}) override;
    void Close() override;
    int Write(std::span<const std::uint8_t> bytes) override;
    int Read(Report& bytes, std::uint32_t nTimeout) override;

private:
    std::shared_ptr<IHostPlugin> _plugin;
};

} // namespace Quenrix
