#pragma once

#include "records/samples/ISampleSerializer.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace Quenrix {

// The ".qxd" sample file: the whole sample list as indented UTF-8 JSON, members in the
// order of Sample. Reading takes the text apart as it is parsed, so memory follows the samples
// kept (within the limits below) rather than the length of the text. Result review reads it and
// shows it as stored (no re-smoothing); the CLI's analyze reads it through the sample workspace.
// ReadFrom/WriteTo work on bytes in memory (fuzzer, tests); Deserialize/Serialize wrap them for a
// path.
class SampleSerializerQXD final : public ISampleSerializer {
public:
    // Limits of what a file may hold; beyond them it is refused with an error saying which.
    // A run has about 100 rows of four points; a file holds the samples of a review.
    static constexpr std::size_t kMaxRows = 100'000; // point rows of one sample
    static constexpr std::size_t kMaxSamples = 10'000;
    static constexpr std::size_t kMaxPoints = 1'000'000; // points of all samples together
    static constexpr qsizetype kMaxFileBytes = 64 * 1024 * 1024;
    struct Limits {
        std::size_t rows = kMaxRows;
        std::size_t samples = kMaxSamples;
        std::size_t points = kMaxPoints;
        qsizetype bytes = kMaxFileBytes;
    };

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
    static std::optional<std::vector<Sample>> ReadFrom(const QByteArray& bytes, QString* error,
                                                       const Limits& limits);
    static std::optional<std::vector<Sample>> ReadFrom(const QByteArray& bytes, QString* error)
    {
        return ReadFrom(bytes, error, Limits{});
    }
    // The file's bytes: indented JSON (two spaces, LF), UTF-8 without byte-order mark.
    static QByteArray WriteTo(const std::vector<Sample>& samples);

private:
    std::vector<Sample>* list;
    std::vector<Sample> ownList;
    QString lastError;
};

} // namespace Quenrix
