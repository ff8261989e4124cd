// The daily error log and the device error report.
#include "app/services/ErrorLogger.h"
#include "app/services/ErrorMailLogger.h"
#include "support/TimeZoneGuard.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace Quenrix {
namespace {

// 5 March 2024 09:07:02 UTC.
constexpr double kMorning = 1709629622.0;

struct RecordingMail final : IMailSender {
    void SetDeviceName(const QString& name) override { deviceName = name; }
    void SendEmailErrorDesktop(const QString& text, const QString& errorCode) override
    {
        sent.push_back({deviceName, text, errorCode});
    }
    void SetResultFields(const ResultFields&) override {}
    void SendEmail(const QString&, const QString&, bool) override {}
    void SetFinished(Finished) override {}
    struct Mail {
        QString device, text, errorCode;
    };
    QString deviceName;
    std::vector<Mail> sent;
};

QString Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(ErrorLogger, OneFilePerDayWithItsHeaderOnce)
{
    const TimeZoneGuard zone("UTC");
    QTemporaryDir folder;
    double now = kMorning;
    const ErrorLogger log(folder.path(), [&now] { return now; });
    EXPECT_EQ(log.GetTimestamp(), QStringLiteral("05.03.2024 09:07:02"));
    ASSERT_TRUE(log.LogData(QStringLiteral("first")));
    now += 3600;
    ASSERT_TRUE(log.LogData(QStringLiteral("second")));
    const QString today = folder.path() + QStringLiteral("/logs/2024_3_5.txt");
    EXPECT_EQ(log.FilePath(), today);
    EXPECT_EQ(Read(today), QStringLiteral("Starting new log: 2024_3_5\n"
                                          "05.03.2024 09:07:02\nfirst\nEnd of error\n"
                                          "05.03.2024 10:07:02\nsecond\nEnd of error\n"));
    now += 86400;
    ASSERT_TRUE(log.LogData(QStringLiteral("next day")));
    EXPECT_TRUE(Read(folder.path() + QStringLiteral("/logs/2024_3_6.txt"))
                    .startsWith(QStringLiteral("Starting new log: 2024_3_6\n")));
}

TEST(ErrorMailLogger, ReportIsMailedAndLoggedOnlyWithAKnownFirmware)
{
    const TimeZoneGuard zone("UTC");
    QTemporaryDir folder;
    const ErrorLogger log(folder.path(), [] { return kMorning; });
    RecordingMail mail;
    std::optional<int> firmware;
    ErrorMailLogger reporter(mail, log,
                             {[](const QString& uid) { return QStringLiteral("M-") + uid; },
                              [&firmware](const QString&) { return firmware; },
                              [](const QString& key) { return QStringLiteral("<") + key + '>'; },
                              QStringLiteral("2.1")});
    SDeviceStatus status;
    status.status = DeviceStatus::Error;
    status.uPercentBatteryCharge = 87;
    status.uSecFromStart = 0x4B0;
    status.uTemp = 0x285;
    status.uLastError = 0x2A;
    status.uCntErrors = 1;
    CompletedTests test;
    test.deviceID = QStringLiteral("1A2B3C");
    test.cntPoints = 12;

    EXPECT_FALSE(reporter.SendError(status, test, QStringLiteral("1A2B3C")));
    EXPECT_TRUE(mail.sent.empty());
    EXPECT_FALSE(QFile::exists(log.FilePath()));

    firmware = 351;
    ASSERT_TRUE(reporter.SendError(status, test, QStringLiteral("1A2B3C")));
    ASSERT_EQ(mail.sent.size(), 1u);
    EXPECT_EQ(mail.sent[0].device, QStringLiteral("M-1A2B3C"));
    EXPECT_EQ(mail.sent[0].errorCode, QStringLiteral("2A"));
    const QString tag =
        mail.sent[0].text.section(QStringLiteral("Error tag ="), 1).section('\n', 0, 0);
    EXPECT_EQ(mail.sent[0].text, QStringLiteral("\n*******\nGot error!\n"
                                                "device id = 1A2B3C\n"
                                                "device # = M-1A2B3C\n"
                                                "deviceStatus.uPercentBatteryCharge = 87\n"
                                                "deviceStatus.uSecFromStart = 4B0\n"
                                                "deviceStatus.uTemp = 285\n"
                                                "deviceStatus.uLastError = 2A\n"
                                                "Error tag =")
                                     + tag
                                     + QStringLiteral("\ndeviceStatus.uCntErrors=1\n"
                                                      "cntPoints=12\n"
                                                      "Application.version = 2.1\n"
                                                      "Fimware = 351"));
    // The tag, then its localized text.
    const QString rawTag = tag.section(' ', 0, 0);
    EXPECT_FALSE(rawTag.isEmpty());
    EXPECT_EQ(tag, rawTag + QStringLiteral(" <") + rawTag + '>');
    EXPECT_TRUE(
        Read(log.FilePath()).contains(mail.sent[0].text + QStringLiteral("\nEnd of error\n")));
}

} // namespace
} // namespace Quenrix
