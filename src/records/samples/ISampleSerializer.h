#pragma once

#include "analysis/Sample.h"

#include <QString>

#include <vector>

namespace Quenrix {

// A sample file format, chosen by file extension through the sample workspace (`Samples`).
// Each serializer works on a list it is given (the workspace's working set); readers never
// throw: a malformed file gives false and a LastError() naming the line or member at fault.
class ISampleSerializer {
public:
    virtual ~ISampleSerializer() = default;

    // The extension with its dot, e.g. ".csv"; compared exactly (case-sensitive).
    virtual QString Extension() const = 0;

    // The list the serializer reads into and writes from.
    virtual std::vector<Sample>& Samples() = 0;
    virtual void SetSamples(std::vector<Sample>& samples) = 0;

    virtual bool Deserialize(const QString& filePath) = 0;
    virtual bool Serialize(const QString& filePath) = 0;

    // Why the last Deserialize or Serialize failed; empty after a success.
    virtual QString LastError() const = 0;
};

} // namespace Quenrix
