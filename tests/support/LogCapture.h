#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Keeps every log line written while it lives (one at a time), for tests that check the
// lines a component must log.
namespace Quenrix::Testing {

class LogCapture {
public:
    LogCapture()
    {
        Lines().clear();
        previous = qInstallMessageHandler(&Handler);
    }
    ~LogCapture() { qInstallMessageHandler(previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Has(const QString& line) const { return Lines().contains(line); }
    int Count(const QString& line) const { return static_cast<int>(Lines().count(line)); }
    static QStringList& Lines()
    {
        static QStringList lines;
        return lines;
    }

private:
    static void Handler(QtMsgType, const QMessageLogContext&, const QString& text)
    {
        Lines() << text;
    }
    QtMessageHandler previous = nullptr;
};

} // namespace Quenrix::Testing
