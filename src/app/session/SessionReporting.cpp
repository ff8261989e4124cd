/*
 * Wires up a session's reporting objects in one constructor; the clock and user callbacks hold the
 * scheduler and store by reference, so both must outlive this object.
 */
#include "app/session/SessionReporting.h"

#include "app/services/MailSender.h"
#include "app/services/Scheduler.h"
#include "records/SiteSettings.h"
#include "records/store/MainDataStorage.h"

#include <cmath>
#include <cstdint>

namespace Quenrix {

// Members are built in declaration order, which matters twice: mail binds to the sender made just
// before it, and device.manufacturer is copied into lis before errorMail moves it away. The LIS
// clock is cut to whole seconds: 1700000000.9 becomes 1700000000.
SessionReporting::SessionReporting(Scheduler& scheduler, MainDataStorage& store,
                                   const SiteSettings& settings, const QString& applicationVersion,
                                   Device device)
    : lis({settings.ProductWord(), device.manufacturer,
           [&scheduler] { return static_cast<std::int64_t>(std::floor(scheduler.UnixNow())); }}),
      errorLog(store.DataFolder(), [&scheduler] { return scheduler.UnixNow(); }),
      mailSender(CreateMailSender(scheduler, settings,
                                  {.productWord = settings.ProductWord(),
                                   .applicationVersion = applicationVersion,
                                   .currentUser = [&store] { return store.progress.currentUser; },
                                   .unixNow = [&scheduler] { return scheduler.UnixNow(); }})),
      mail(*mailSender), errorMail(mail, errorLog,
                                   {std::move(device.manufacturer), std::move(device.firmware),
                                    std::move(device.translate), applicationVersion})
{
}

} // namespace Quenrix
