#pragma once

#include "Nrbf.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Writes a Graph as an MS-NRBF stream that .NET's BinaryFormatter reads: header (root id,
// header id -1, version 1.0), each library once before its first use, ClassWithId for every
// further object of an already written class, strings with ids (equal strings shared through
// MemberReference), references for shared objects, null runs in single arrays (in rectangular
// and jagged ones nulls one by one, as BinaryFormatter writes them), MessageEnd. Objects
// flagged inlineValue are written nested where first used, the rest after the root in
// breadth-first order, as .NET does; Graph::generated arrays as if their objects were in the
// graph. Used by the store records and the fuzz target. Fails (no exception) on an
// inconsistent graph: a missing object, a value not matching its declared primitive type,
// lengths not matching the elements. Thread-safe.
namespace Quenrix::Nrbf {

Result<std::vector<std::uint8_t>> Write(const Graph& graph);

// Where a stream is written to: Resize makes the buffer `size` bytes long (keeping what it
// holds; new bytes need not be initialised) and returns its start, which may have moved. The
// writer grows it as it goes and ends with the stream's exact size.
class Output {
public:
    virtual std::uint8_t* Resize(std::size_t size) = 0;
    // A streaming output takes the bytes written so far whenever the buffer is full, so the
    // buffer stays small however long the stream: Resize is then asked only for the room to
    // write into (the bytes it held need not be kept). False (the default) keeps the whole
    // stream in the buffer. A failure is thrown as std::runtime_error with its reason.
    virtual bool Streams() const { return false; }
    virtual void Put(const std::uint8_t* bytes, std::size_t count)
    {
        static_cast<void>(bytes);
        static_cast<void>(count);
    }

protected:
    ~Output() = default;
};

// As above, into `output`; the stream's size on success. `values`, when given, gets the
// members and array elements written, as ReadLimits::maxValues counts them.
Result<std::size_t> Write(const Graph& graph, Output& output, std::size_t* values = nullptr);

} // namespace Quenrix::Nrbf
