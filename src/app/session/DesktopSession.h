#pragma once

#include "app/cluster/ClusterDesktop.h"
#include "app/cluster/OptionsManualDistrib.h"
#include "app/core/CoreDesktop.h"
#include "app/core/IntroDatabaseChecker.h"
#include "app/core/WizardController.h"
#include "app/delivery/OutboxService.h"
#include "app/screens/options/OptionsDesktop.h"
#include "app/screens/selected/MultiChartsDesktop.h"
#include "app/screens/selected/SelectedDeviceDesktop.h"
#include "app/screens/wizard/NewtestDesktop.h"
#include "app/services/JsonDownloader.h"
#include "app/session/ScreenHosts.h"
#include "app/session/SessionReporting.h"
#include "app/supervision/Collectors.h"
#include "app/supervision/PrioritizedSender.h"
#include "app/supervision/ThreadDesktopUpdater.h"
#include "protocol/QuenrixMultiThread.h"
#include "records/SiteSettings.h"
#include "records/samples/Samples.h"

#include <functional>
#include <memory>

// The desktop setting put together: the access layer over a transport, the threaded cluster
// updater with its sender and collectors, the core, the cluster view with the selected-device
// screen and the multi-device charts, the distribution panel, the LIS writer, the error
// reporting, and the code table's download at start (site key codes/url) with the start
// screen's line about it. The window (or the command line) owns one
// and drives it through the Scheduler's event loop.
namespace Quenrix {

class MainDataStorage;
class Scheduler;

class DesktopSession {
public:
    using Translator = std::function<QString(const QString& key)>;

    // `translate` gives the shown text of a localization key (the key itself when empty).
    DesktopSession(Scheduler& scheduler, MainDataStorage& store,
                   QuenrixMultiThread::TransacterFactory transport, const SiteSettings& settings,
                   QString applicationVersion, Translator translate = {});
    // Over another device access (a native device library) in place of the managed layer.
    DesktopSession(Scheduler& scheduler, MainDataStorage& store, std::shared_ptr<IQuenrix> access,
                   const SiteSettings& settings, QString applicationVersion,
                   Translator translate = {});
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // The core's start-up, with the code table's download unless `downloadCodes` is false;
    // the tick then runs once an operator is logged in.
    void Start(bool downloadCodes = true);
    // Logs the user in (the data store's current user) and lets the tick work.
    bool LogIn(const QString& username);
    // Stops the updater's worker and clears the access layer.
    void Stop();

    CoreDesktop& Core() { return core; }
    ClusterDesktop& Clusters() { return clusters; }
    OptionsManualDistrib& Distribution() { return distribution; }
    SelectedDeviceDesktop& Selected() { return selected; }
    DesktopSelectedHost& SelectedHost() { return selectedHost; }
    MultiChartsDesktop& Charts() { return charts; }
    MainMenuDesktop& Menu() { return menu; }
    DesktopMenuHost& MenuHost() { return menuHost; }
    NewtestDesktop& Newtest() { return newtest; }
    // The result details screen; the archive and the selected-device screen open tests in it.
    DetailsDesktop& Details() { return details; }
    DesktopDetailsHost& DetailsHost() { return detailsHost; }
    // Opens a test in the details screen (the core's ShowDetails).
    void ShowDetails(const CompletedTests& test);
    // What turns report pages into files; null (the default): captures come back as "".
    void SetReportRenderer(IReportRenderer* renderer);
    OptionsDesktop& Options() { return options; }
    DesktopOptionsHost& OptionsHost() { return optionsHost; }
    // The core's ShowOptions: nothing while the screen is open already.
    void ShowOptions();
    // Closing saves the settings; false (the screen stays) while a number cannot be read.
    bool CloseOptions();
    bool OptionsShown() const { return optionsShown; }
    // Before the login screen covers the window (a log-out): the options close and save, the
    // wizard and the details screen close. Supervision goes on (CoreDesktop::SetLogged).
    void CloseWorkingScreens();
    ThreadDesktopUpdater& Updater() { return updater; }
    // The managed access layer: only for a session made over transports.
    QuenrixMultiThread& Access() { return *multiThread; }
    MainDataStorage& Store() { return store; }
    // The code table's download (its address empty when none is configured) and the start
    // screen's line that tells how it went.
    JsonDownloader& CodeDownload() { return codeDownload; }
    IntroDatabaseChecker& CodeTableLine() { return codeTableLine; }
    // The results' delivery to the laboratory's systems ([hl7], [astm], [fhir]): started with
    // the session, told of every test archived.
    OutboxService& Deliveries() { return deliveries; }

private:
    // The selected-device screen follows the cluster view's selection.
    void SelectionChanged();
    TestSaver::Context DetailsSaverContext(const SiteSettings& settings);
    // The site's automatic exports (exports/auto, exports/autoFolder) and deliveries of a test
    // being saved.
    void AutoExport(const CompletedTests& test);
    static std::optional<ExportContext> StandardExports(const SiteSettings& settings);
    static QString StandardExportsProblem(const SiteSettings& settings);

    MainDataStorage& store;
    std::shared_ptr<IQuenrix> access;
    QuenrixMultiThread* multiThread; // `access` when it is the managed layer, else null
    PrioritizedSender sender;
    PointsCollector points;
    NvmCollector nvm;
    WarningReasonCollector warnings;
    ThreadDesktopUpdater updater;
    SessionReporting reporting;
    Samples samples;
    JsonDownloader codeDownload;
    IntroDatabaseChecker codeTableLine;
    OutboxService deliveries;
    CoreDesktop core;
    ClusterDesktop clusters;
    OptionsManualDistrib distribution;
    MultiChartsDesktop charts;
    DesktopSelectedHost selectedHost;
    SelectedDeviceDesktop selected;
    DesktopMenuHost menuHost;
    MainMenuDesktop menu;
    WizardController wizard;
    DesktopNewtestHost newtestHost;
    NewtestDesktop newtest;
    DesktopOptionsHost optionsHost;
    OptionsDesktop options;
    bool optionsShown = false;
    DesktopDetailsHost detailsHost;
    DetailsDesktop details;
    std::vector<StandardFormat> autoFormats; // none: no automatic export
    QString autoFolder;                      // "": <results folder>/Exports
    bool stopped = false;
};

} // namespace Quenrix
