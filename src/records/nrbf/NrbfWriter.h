#pragma once

#include "Nrbf.h"

#include <cstdint>
#include <vector>

// Writes a Graph as an MS-NRBF stream that .NET's BinaryFormatter reads: header (root id,
// header id -1, version 1.0), each library once before its first use, ClassWithId for every
// further object of an already written class, strings with ids (equal strings shared through
// MemberReference), references for shared objects, null runs in arrays, MessageEnd.
// Objects flagged inlineValue are written nested where first used, the rest after the root
// in breadth-first order, as .NET does. Used by the store records and the fuzz target.
// Fails (no exception) on an inconsistent graph: a missing object, a value not matching its
// declared primitive type, lengths not matching the elements. Thread-safe.
namespace Quenrix::Nrbf {

Result<std::vector<std::uint8_t>> Write(const Graph& graph);

} // namespace Quenrix::Nrbf
