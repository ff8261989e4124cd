#pragma once

#include "app/cluster/ClusterDesktop.h"
#include "app/core/CoreDesktop.h"
#include "app/delivery/OutboxService.h"
#include "app/phone/CoreMobile.h"
#include "app/phone/QueueMobileManager.h"
#include "app/phone/TransacterBluetooth.h"
#include "app/screens/details/DetailsDesktop.h"
#include "app/screens/options/CorporateSetupScreen.h"
#include "app/services/CoordinatesLocator.h"
#include "app/session/PhoneReviewHost.h"
#include "app/session/SessionReporting.h"
#include "records/SiteSettings.h"
#include "records/samples/Samples.h"

#include <functional>
#include <memory>

// The phone setting put together: one device over BLE through the link manager, the BLE
// engine and the command queue, polled by the core's loop, shown in a one-column cluster
// view. The end of a run is handled here as well: the archived copy opens in the details
// screen, whose report writes the certificate and mails the result with the phone's
// location, and the archived test is queued for the laboratory's systems ([hl7], [astm],
// [fhir]) as on the desktop. While corporate mode is on, the corporate login panel guards the
// start. The window (or the command line) owns one and drives it through the Scheduler.
namespace Quenrix {

class IBleCentral;
class IHostPlugin;
class IReportRenderer;
class IShareSheet;
class MainDataStorage;
class Scheduler;

class PhoneSession {
public:
    using Translator = std::function<QString(const QString& key)>;

    // `translate` gives the shown text of a localization key (the key itself when empty); the
    // report renderer must translate the same way.
    PhoneSession(Scheduler& scheduler, MainDataStorage& store, IBleCentral& central,
                 IHostPlugin& plugin, const SiteSettings& settings, QString applicationVersion,
                 Translator translate = {});
    ~PhoneSession();
    PhoneSession(const PhoneSession&) = delete;
    PhoneSession& operator=(const PhoneSession&) = delete;

    // The core's start-up and the search for the phone's location; with the permissions
    // granted, the link comes up, the poll loop starts and the connect gate opens once the
    // connection animation would have ended. In corporate mode all that waits for the
    // corporate login (Corporate().ClickedSubmit) or for corporate mode to be left.
    void Start();
    // Start() without the link: the core's start-up, the location search and the corporate
    // guard, for a window that brings the link up itself once the permissions are granted.
    void Prepare();
    // The link, the poll loop and the connect gate; while the corporate login is pending it
    // waits, and the corporate login starts it then.
    void StartLink();
    bool LogIn(const QString& username);
    // Disconnects the device.
    void Stop();
    // The corporate login panel stands between the start and the link.
    bool CorporateLoginPending() const { return corporateLoginPending; }

    CoreDesktop& Core() { return core; }
    CoreMobile& Engine() { return engine; }
    TransacterBluetooth& Link() { return link; }
    ClusterDesktop& Clusters() { return clusters; }
    MainDataStorage& Store() { return store; }
    // The LIS writer, the error log and the mail sender the screens report through.
    SessionReporting& Reporting() { return reporting; }
    // The result details screen of the phone (charts behind a button, the diagnostic line).
    DetailsDesktop& Details() { return details; }
    const DetailsDesktop& Details() const { return details; }
    PhoneDetailsHost& DetailsHost() { return detailsHost; }
    // Opens a test in the details screen (the core's ShowDetails of the phone).
    void ShowDetails(const CompletedTests& test);
    // The corporate profile's set-up screen and login panel.
    CorporateSetupScreen& Corporate() { return corporate; }
    const CoordinatesLocator& Locator() const { return locator; }
    // The results' delivery to the laboratory's systems: started by Prepare, told of every
    // test archived.
    OutboxService& Deliveries() { return deliveries; }
    // What turns report pages into files (null: captures and certificates come back as "")
    // and where shared files go (null: sharing is not offered).
    void SetReportRenderer(IReportRenderer* renderer);
    void SetShareSheet(IShareSheet* sheet);
    // Where report images, certificates and the mailed .csv files go (the cache folder).
    void SetTempFolder(const QString& folder);
    // The selected-device screen shows the element whose run just ended (its window connects
    // it); isError: the run failed.
    std::function<void(GadgetElement&, bool isError)> showElement;

    // The options' debug mode: several devices behind the master are kept.
    bool debug = false;

private:
    // The end of a run: a copy with points opens in the details screen and is reported.
    void Archived(const CompletedTests& copy);
    void CorporateLoginDone();
    TestSaver::Context SaverContext(const SiteSettings& settings);
    std::optional<Outbox::Renderer> DeliveryRenderer(QString* error);

    MainDataStorage& store;
    SessionReporting reporting;
    Samples samples;
    CoreMobile engine;
    QueueMobileManager queue;
    CoreDesktop core;
    TransacterBluetooth link;
    ClusterDesktop clusters;
    CoordinatesLocator locator;
    PhoneDetailsHost detailsHost;
    DetailsDesktop details;
    CorporateSetupScreen corporate;
    bool corporateLoginPending = false;
    bool linkRequested = false;
    bool stopped = false;
    std::optional<ExportContext> deliveryContext; // the site's, for the messages
    QString deliveryContextProblem;
    QString appVersion;
    // Last: its worker threads stop before anything they might hear of goes.
    OutboxService deliveries;
};

} // namespace Quenrix
