#pragma once

#include "Nrbf.h"

#include <cstddef>
#include <cstdint>
#include <span>

// Reads a whole MS-NRBF stream, as .NET's BinaryFormatter writes it for ordinary object
// graphs, into a Graph. Used by the store records of qx_records and by the fuzz target.
// Hostile input is expected (files come from other machines): every length is checked, the
// values and the nesting are bounded, and any fault comes back as an Error naming the byte
// offset. Never throws: running out of memory is reported as an Error too. Thread-safe.
namespace Quenrix::Nrbf {

struct ReadLimits {
    // Members plus array elements over the whole stream (a null run counts each null).
    std::size_t maxValues = std::size_t{1} << 24;
    // Objects nested inside objects (structs, enums, inline arrays).
    int maxDepth = 64;
};

Result<Graph> Read(std::span<const std::uint8_t> bytes, const ReadLimits& limits = {});

} // namespace Quenrix::Nrbf
