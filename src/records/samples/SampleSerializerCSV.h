#pragma once

#include "records/samples/ISampleSerializer.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace Quenrix {

// The ".csv" sample file: a tab-separated UTF-16LE text report of one sample. Test saving
// writes one for every saved test through the sample workspace, and result review reads one
// back (then re-smooths it). ReadFrom/WriteTo work on bytes in memory so that the fuzzer and
// the tests need no files; Deserialize/Serialize wrap them for a path.
class SampleSerializerCSV final : public ISampleSerializer {
public:
    // The text encodings the reader recognises by the file's first bytes.
    enum class Encoding { Utf8, Utf7, Utf16LE, Utf16BE, Utf32LE, Utf32BE };

    // Limits of what a file may hold; beyond them it is refused (before anything is
    // allocated for it) with an error saying which. A run has about 100 rows; the size allows
    // the most rows of the widest numbers in UTF-32.
    static constexpr qsizetype kMaxRows = 100'000;
    static constexpr qsizetype kMaxFileBytes = 32 * 1024 * 1024;
    struct Limits {
        qsizetype rows = kMaxRows;
        qsizetype bytes = kMaxFileBytes;
    };

    explicit SampleSerializerCSV(std::vector<Sample>& samples) : list(&samples) {}

    QString Extension() const override { return QStringLiteral(".csv"); }
    std::vector<Sample>& Samples() override { return *list; }
    void SetSamples(std::vector<Sample>& samples) override { list = &samples; }

    // Reads one sample and appends it to the list; false (list unchanged) when the file
    // cannot be read or is malformed.
    bool Deserialize(const QString& filePath) override;
    // Writes the first sample of the list; an empty list writes an empty file.
    bool Serialize(const QString& filePath) override;
    QString LastError() const override { return lastError; }

    // From the first four bytes (missing bytes count as 0): 00 00 FE FF UTF-32BE, 2B 2F 76
    // UTF-7, FE FF UTF-16BE, FF FE 00 00 UTF-32LE, other FF FE UTF-16LE, else UTF-8.
    static Encoding GetEncoding(const QByteArray& bytes);
    // The same for a file's first bytes; UTF-8 when the file cannot be read.
    static Encoding GetEncoding(const QString& filePath);

    // One sample from the file's bytes, or nullopt with `error` (when given) naming the line.
    static std::optional<Sample> ReadFrom(const QByteArray& bytes, QString* error,
                                          const Limits& limits);
    static std::optional<Sample> ReadFrom(const QByteArray& bytes, QString* error)
    {
        return ReadFrom(bytes, error, Limits{});
    }
    // The file's bytes for one sample: byte-order mark FF FE, then UTF-16LE text.
    static QByteArray WriteTo(const Sample& sample);

    // The state of a state word; not used by the reader, which leaves states to a smoother.
    static SampleState ToSampleState(QStringView word, bool isIPC);

private:
    std::vector<Sample>* list;
    QString lastError;
};

} // namespace Quenrix
