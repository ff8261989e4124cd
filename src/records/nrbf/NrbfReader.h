#pragma once

#include "Nrbf.h"

#include <cstddef>
#include <cstdint>
#include <functional>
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

struct ReadOptions {
    // Asked once per class header of a PackedObjects::Packable class: true keeps the class's
    // objects in Graph::packed instead of Graph::objects.
    std::function<bool(const ClassInfo&)> pack;
    // Offered each packed object as soon as it is read, and each array once its elements are
    // (references to strings defined later still as Refs): true takes it, and the graph keeps
    // it nowhere; references to its id stay valid. Lets a caller put a big stream's many
    // small objects straight where it wants them.
    std::function<bool(ObjectId id, const PackedObjects::View& object)> takePacked;
    std::function<bool(ObjectId id, const ArrayObject& array)> takeArray;
};

Result<Graph> Read(std::span<const std::uint8_t> bytes, const ReadLimits& limits = {});
Result<Graph> Read(std::span<const std::uint8_t> bytes, const ReadLimits& limits,
                   const ReadOptions& options);

} // namespace Quenrix::Nrbf
