#pragma once

#include "records/samples/ISampleSerializer.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace Quenrix {

// The ".qxd" sample file: the whole sample list as indented UTF-8 JSON, members in the
// order of Sample. Result review reads it and shows it as stored (no re-smoothing); the CLI's
// analyze reads it through the sample workspace. ReadFrom/WriteTo work on bytes in memory
// (fuzzer, tests); Deserialize/Serialize wrap them for a path.
class SampleSerializerQXD final : public ISampleSerializer {
public:
    // More point rows per sample than this are refused.
    static constexpr std::size_t kMaxRows = 100'000;

    explicit SampleSerializerQXD(std::vector<Sample>& samples) : list(&samples) {}

    QString Extension() const override { return QStringLiteral(".qxd"); }
    std::vector<Sample>& Samples() override { return *list; }
    void SetSamples(std::vector<Sample>& samples) override { list = &samples; }

    // An empty file gives false and changes nothing; otherwise the parsed list replaces the
    // list this serializer works on with one of its own (no longer the caller's list), so
    // callers take the samples from Samples().
    bool Deserialize(const QString& filePath) override;
    // Writes the whole list.
    bool Serialize(const QString& filePath) override;
    QString LastError() const override { return lastError; }

    // The samples of a file's bytes (a UTF-8 byte-order mark is allowed), or nullopt with
    // `error` (when given) naming the sample and member at fault.
    static std::optional<std::vector<Sample>> ReadFrom(const QByteArray& bytes, QString* error);
    // The file's bytes: indented JSON (two spaces, LF), UTF-8 without byte-order mark.
    static QByteArray WriteTo(const std::vector<Sample>& samples);

private:
    std::vector<Sample>* list;
    std::vector<Sample> ownList;
    QString lastError;
};

} // namespace Quenrix
