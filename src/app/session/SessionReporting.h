#pragma once

#include "app/services/ErrorLogger.h"
#include "app/services/ErrorMailLogger.h"
#include "records/exports/LisSerializerCSV.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

// What a session reports through, the same in both settings: the LIS and LIMS writer, the
// daily error log, the mail sender (SMTP when the site settings name an account, else one
// that says mail is not configured) and the device error reports over the log and the mail.
namespace Quenrix {

class MainDataStorage;
class Scheduler;
class SiteSettings;

struct SessionReporting {
    struct Device {
        // The core's GetManuf and the firmware version it knows (nullopt while unknown); the
        // core is built after this, so they are called later, never during construction.
        std::function<QString(const QString& uid)> manufacturer;
        std::function<std::optional<int>(const QString& uid)> firmware;
        // The shown text of a localization key (the error tags in the reports).
        std::function<QString(const QString& key)> translate;
    };

    SessionReporting(Scheduler& scheduler, MainDataStorage& store, const SiteSettings& settings,
                     const QString& applicationVersion, Device device);
    SessionReporting(const SessionReporting&) = delete;
    SessionReporting& operator=(const SessionReporting&) = delete;

    LisSerializerCSV lis;
    ErrorLogger errorLog;
    std::unique_ptr<IMailSender> mailSender;
    IMailSender& mail;
    ErrorMailLogger errorMail;
};

} // namespace Quenrix
