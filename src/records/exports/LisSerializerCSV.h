#pragma once

#include "records/store/StoreRecords.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

namespace Quenrix {

// The LIS record file (".astm") of one finished test: UTF-16LE with a byte-order mark,
// records separated by CR LF, fields by '|': a header with the device and the UTC export
// time, the order with the cartridge code, one result per channel with a target, and the
// terminator "L|1|N" without a line end. Written only; the laboratory system reads it. The
// first instance registers itself as Self() for its lifetime (test saving finds it there).
class LisSerializerCSV {
public:
    struct Context {
        QString productWord;                                     // build/productWord
        std::function<QString(const QString&)> manufacturerName; // device id -> identifier
        std::function<std::int64_t()> clock;                     // Unix seconds now
    };

    explicit LisSerializerCSV(Context context);
    ~LisSerializerCSV();
    LisSerializerCSV(const LisSerializerCSV&) = delete;
    LisSerializerCSV& operator=(const LisSerializerCSV&) = delete;

    static LisSerializerCSV* Self() { return self; }
    static QString Extension() { return QStringLiteral(".astm"); }

    // The test the next Serialize writes; borrowed, the caller clears it afterwards.
    const CompletedTests* test = nullptr;

    // Writes the record of `test` atomically; false with LastError() when no test (or no
    // sample) is set or the file cannot be written.
    bool Serialize(const QString& filePath);
    // Not supported: always false.
    bool Deserialize(const QString& filePath);
    QString LastError() const { return lastError; }

    // The file's bytes; the sample must be present. utcNow: Unix seconds of the export.
    static QByteArray WriteTo(const CompletedTests& test, const QString& productWord,
                              const QString& manufacturer, std::int64_t utcNow);

private:
    Context context;
    QString lastError;

    static inline LisSerializerCSV* self = nullptr;
};

} // namespace Quenrix
