#pragma once

#include "records/store/StoreRecords.h"

#include <QByteArray>
#include <QLocale>
#include <QString>

#include <functional>

namespace Quenrix {

// The LIMS JSON file of one finished test: UTF-16LE with a byte-order mark, one object with
// the members in a fixed order, two-space indentation, one member a line, point arrays on
// one line ("[1, -1, 3]"), LF line ends, no final line end.
class JSONTestSample {
public:
    struct Context {
        QString productWord;                                     // build/productWord
        std::function<QString(const QString&)> manufacturerName; // device id -> identifier
        QLocale locale;                                          // for dateTimeStart
    };

    explicit JSONTestSample(Context context);

    // Writes the file atomically. Nothing is done (false, LastError() empty) when the test or
    // its sample is missing; false with LastError() when the file cannot be written.
    bool SaveJSON(const CompletedTests* test, const QString& filePath);
    QString LastError() const { return lastError; }

    // The file's bytes; the sample must be present.
    QByteArray WriteTo(const CompletedTests& test) const;

    // Unix seconds as local time in the locale's general form: the short date with a
    // four-digit year, a space, the short time with seconds ("3/5/2024 9:07:02 AM").
    static QString GeneralDateTime(std::int64_t unixSeconds, const QLocale& locale);

private:
    Context context;
    QString lastError;
};

} // namespace Quenrix
