#pragma once

#include <QString>

#include <functional>

// The daily error log: logs/Y_M_D.txt in the data folder, one entry per device error, each
// between a time stamp and "End of error". UI thread only.
namespace Quenrix {

class ErrorLogger {
public:
    // `unixNow`: the clock (the Scheduler's wall clock in the application).
    ErrorLogger(QString dataFolder, std::function<double()> unixNow);

    // Local time now as dd.MM.yyyy HH:mm:ss (the year as is).
    QString GetTimestamp() const;
    // Appends the text to today's file, creating the folder and the file as needed. False
    // when the file cannot be written (the reason is logged).
    bool LogData(const QString& text) const;
    // Today's file.
    QString FilePath() const;

private:
    QString dataFolder;
    std::function<double()> unixNow;
};

} // namespace Quenrix
