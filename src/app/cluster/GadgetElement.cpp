/*
 * Keeps one cell bound to a device: status reports enter through UpdateElement and come out as the
 * cell's look, the run's points and finally a stored result. The first report after a binding
 * looks up the saved test; later ones fetch points when their count grows or the run ends.
 * PreparePoints turns the rows into a smoothed sample and CollectedPointsManageCompletedTest
 * closes the run. On the desktop a fetch returns at once, over Bluetooth it arrives page by page
 * through PointsReceivedBT. SetElement has to come first, as it clears the flags that steer the
 * next report.
 */
#include "app/cluster/GadgetElement.h"

#include "analysis/VirusChecker.h"
#include "app/services/Scheduler.h"
#include "records/QuenrixUtils.h"
#include "records/RunOutcome.h"
#include "records/audit/AuditTrail.h"
#include "records/codes/WizardCodeParser.h"
#include "records/exports/TestCloner.h"
#include "records/samples/Samples.h"
#include "records/store/MainDataStorage.h"

#include <QDateTime>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcElement, "quenrix.cluster.element")

namespace Quenrix {

namespace {

// Rows of a paged fetch: the device sends 20 points per page.
constexpr std::size_t kPageRows = 20;

bool IsOneOf(DeviceStatus s, std::initializer_list<DeviceStatus> list)
{
    return std::find(list.begin(), list.end(), s) != list.end();
}

ChannelType ToChannel(AnalizType type)
{
    return QuenrixUtils::AnalizTypeToSampleParam(type);
}

bool HasPoints(const Sample& sample)
{
    return sample.Points && !sample.Points->empty();
}

} // namespace

// Device run seconds per second of the host's timer, measured between the first and the latest
// report of the run. From (10, 100) to (20, 700) the rate is 600 / 10 = 60. With no report yet,
// under two seconds of observation or no progress it falls back to 1, which also rules out a
// division by zero.
double GadgetElement::RunClock::Rate() const
{
    constexpr double kLongEnough = 2; // seconds: a few polls
    if (firstAt < 0 || lastAt - firstAt < kLongEnough || lastSeconds <= firstSeconds)
        return 1;
    return (lastSeconds - firstSeconds) / (lastAt - firstAt);
}

// The task name carries the object's address in hex, so each element has a timer key of its own
// and cancelling one leaves the others' pending moves alone.
GadgetElement::GadgetElement(IGadgetHost& host_, bool isOptionsGadget_)
    : isOptionsGadget(isOptionsGadget_), host(host_),
      positionTask(
          QStringLiteral("element.SetNewPosition.%1").arg(reinterpret_cast<quintptr>(this), 0, 16))
{
}

// The pending task captures this, so it must not outlive the element.
GadgetElement::~GadgetElement()
{
    host.Timers().Cancel(positionTask);
}

void GadgetElement::Changed()
{
    if (viewChanged)
        viewChanged();
}

void GadgetElement::SetLabel(const QString& key)
{
    view.labelKey = key;
    view.labelPrefix.clear();
    view.labelBold = false;
}

QString GadgetElement::UserName() const
{
    const QString name = host.LoggedInUserName();
    return name.isEmpty() ? QStringLiteral("User") : name;
}

QString GadgetElement::Stamp() const
{
    const auto ms = static_cast<qint64>(std::floor(host.UnixNow() * 1000.0));
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

// ---- Placement and appearance ----

void GadgetElement::SetElement(const QString& uid_, const QString& master_serial, std::uint8_t addr,
                               int positionInCluster_, int clusterPosition_)
{
    if (isOptionsGadget)
        view.draggable = true;
    isReadyToStart = false;
    // Starting from Injected keeps a cartridge that is already in the device at binding from being
    // taken for a fresh insertion by UpdateElement.
    prevAssayStatus = AssayStatus::Injected;
    qCInfo(lcElement).noquote() << "Enabling element _uid=" << uid_
                                << "master_serial=" << master_serial << "addr=" << int{addr}
                                << "positionInCluster=" << positionInCluster_
                                << "clusterPosition=" << clusterPosition_;
    uid = uid_;
    master_uid = master_serial;
    nAddress = addr;
    positionInCluster = positionInCluster_;
    clusterPosition = clusterPosition_;
    isFinished = false;
    // With this cleared, the next report runs LookForSavedData, which drops the old curTest and
    // sets previousNumPoints back to -1.
    isRegisteredSave = false;
    isOnline = true;
    runClock = {};
    view.alpha = 1.0;
    view.connectionLost = false;
    Changed();
}

// Only the look changes here; unlike SetUnassigned, this leaves isAssigned as it was.
void GadgetElement::SetAssigned()
{
    SetLabel(QStringLiteral("Offline"));
    view.alpha = 0.5;
    view.background = Colour::Grey;
    Changed();
}

void GadgetElement::SetUnassigned()
{
    SetLabel(QStringLiteral("Unassigned"));
    view.background = Colour::Grey;
    isAssigned = false;
    Changed();
}

void GadgetElement::SetOffline()
{
    view.cartridgeSign = false;
    if (!isOptionsGadget) {
        // A device that comes back is treated like a new binding: its first report looks the saved
        // test up again, which is why curTest can be dropped below.
        isRegisteredSave = false;
        isFinished = false;
    }
    isOnline = false;
    view.connectionLost = false;
    view.background = Colour::Grey;
    view.alpha = 0.5;
    SetLabel(QStringLiteral("Offline"));
    if (!isOptionsGadget) {
        // An assigned cell keeps its device identity while the device is away.
        if (!isAssigned) {
            nAddress = 0;
            uid.clear();
            master_uid.clear();
        }
        curTest = nullptr;
    }
    view.progressVisible = false;
    view.warningSign = false;
    if (isSelected)
        Deselect();
    Changed();
}

// Milder than SetOffline: label, test and points stay, and the next UpdateElement takes the mark
// away. The deselection stands before the early return, so it also happens on a repeated call,
// while the view is told only once.
void GadgetElement::SetConnectionLost()
{
    isOnline = false;
    if (isSelected)
        Deselect();
    if (view.connectionLost)
        return;
    view.connectionLost = true;
    Changed();
}

void GadgetElement::TakeOver(GadgetElement& from, int positionInCluster_, int clusterPosition_)
{
    // Has to run before the copying below, because it resets isFinished, isRegisteredSave,
    // isReadyToStart, prevAssayStatus and runClock, which are then filled from the other element.
    SetElement(from.uid, from.master_uid, from.nAddress, positionInCluster_, clusterPosition_);
    isFinished = from.isFinished;
    previousNumPoints = from.previousNumPoints;
    isRegisteredSave = from.isRegisteredSave;
    curTest = std::move(from.curTest);
    from.curTest = nullptr;
    deviceStatus = from.deviceStatus;
    oldStatus = from.oldStatus;
    cntPoints = from.cntPoints;
    points = std::move(from.points);
    sinfo = std::move(from.sinfo);
    _isError = from._isError;
    isReadyToStart = from.isReadyToStart;
    prevAssayStatus = from.prevAssayStatus;
    runClock = from.runClock;
    // The source has given its test away, so its next report must look one up again instead of
    // finding curTest null.
    from.isRegisteredSave = false;
    from.isFinished = false;
    Changed();
}

void GadgetElement::Select()
{
    isSelected = true;
    view.selectionFrame = true;
    host.EnlightDevice(*this, 6000);
    Changed();
}

void GadgetElement::Deselect()
{
    isSelected = false;
    view.selectionFrame = false;
    host.EnlightDevice(*this, 0);
    Changed();
}

void GadgetElement::Clicked()
{
    if (isOptionsGadget) {
        if (!uid.isEmpty())
            host.DistribClickedGadget(*this);
        return;
    }
    const bool phone = host.IsBluetooth();
    // On the desktop only an online element reacts. On the phone an offline one does too, as long
    // as it still has a uid. Off the grid neither does.
    if (isOffGrid || (!isOnline && (!phone || uid.isEmpty())))
        return;
    if (phone && host.SeveralDevices())
        host.PhoneShowElement(*this, false);
    host.ClusterClickedGadget(*this);
}

void GadgetElement::StartDragging()
{
    if (isAssigned)
        qCInfo(lcElement).noquote() << "Start dragging element" << uid;
}

void GadgetElement::EndDragging()
{
    if (!isAssigned)
        return;
    // Let the drop settle in the layout before the new place is read.
    host.Timers().RunOnce(positionTask, 0.05, [this] { SetNewPosition(); });
}

void GadgetElement::SetNewPosition()
{
    if (isOptionsGadget)
        host.DistribPositionChanged(*this);
}

// Pairs with OnLeavingOptions, which puts this value back, so a change of isReadyToStart made in
// between does not last.
void GadgetElement::OnVisitingOptions()
{
    oldReadyToStart = isReadyToStart;
}

void GadgetElement::OnLeavingOptions()
{
    isReadyToStart = oldReadyToStart;
    // The options may have changed what is stored: fetch the points again at the next report.
    if (!isOptionsGadget)
        previousNumPoints = -1;
}

// ---- Test run ----

void GadgetElement::UpdateElement(const SDeviceStatus& status)
{
    // The signs are cleared on each report and raised again further down if this report calls for
    // them, so none outlives its cause.
    view.progressVisible = false;
    view.warningSign = false;
    view.cartridgeSign = false;
    view.connectionLost = false;
    // Stored before anything else is done with the report, because LookForSavedData, CollectPoints
    // and ApplyStatusLabel read the member, not the parameter.
    deviceStatus = status;
    if (status.status == DeviceStatus::InProgress) {
        const double now = host.Timers().Now();
        const auto seconds = static_cast<double>(status.uSecFromStart);
        // A run seconds count going back is a new run.
        if (runClock.firstAt < 0 || seconds < runClock.lastSeconds)
            runClock = {now, seconds, now, seconds};
        // Only the latest pair moves; the first pair stays put for the whole run, so Rate averages
        // over a growing span.
        runClock.lastAt = now;
        runClock.lastSeconds = seconds;
    }

    // Must come before the curTest check: on the first report after a binding this is what finds
    // or creates the test.
    LookForSavedData();

    bool handleTest = !isOptionsGadget;
    if (handleTest) {
        if (!curTest) {
            qCCritical(lcElement).noquote() << "::::  CRITICAL error! curtest = null";
            handleTest = false;
        } else {
            curTest->deviceStatus = status;
        }
    }

    isOnline = true;
    view.background = Colour::Grey;

    const bool phone = host.IsBluetooth();
    if (phone || !isOptionsGadget) {
        view.cartridgeSign = status.assayStatus == AssayStatus::Rejected;
        if (!phone) {
            if (status.assayStatus == AssayStatus::Injected
                && prevAssayStatus != AssayStatus::Injected) {
                qCInfo(lcElement).noquote() << "::: CARTRIDGE INSERTED!";
                // An insertion selects the device only when nothing is selected, so it does not
                // take the selection away from the one the operator is working with.
                if (!host.AnyElementSelected() && !isOffGrid)
                    host.ClusterClickedGadget(*this);
            }
            prevAssayStatus = status.assayStatus;
        }

        if (handleTest && curTest) {
            if (status.status == DeviceStatus::Error && !curTest->isErrorSaved) {
                // The mark is kept in the test, so a device repeating the same Error is reported
                // once. It is set for an operator's stop as well, although nothing is sent then.
                curTest->isErrorSaved = true;
                // An operator's stop is not a device failure.
                if (!HasFlag(status.Flags, Flag::UserInterrupted))
                    host.SendErrorReport(status, *curTest, uid);
            }
        }

        if (handleTest && curTest) {
            const int n = status.uCntPoints;
            if (n > 0 && !isFinished) {
                // Fetches only when the count has grown. From -1, reports of 1, 1 and 3 points
                // fetch on the first and the third; the first also saves the start and resends the
                // device memory. A device first seen with 3 points skips that n == 1 step.
                if (previousNumPoints < n) {
                    previousNumPoints = n;
                    CollectPoints();
                    if (n == 1) {
                        host.TestStartedSaveResults(*this);
                        host.ResendNVM(*this);
                    }
                } else if (oldStatus == DeviceStatus::InProgress
                           && IsOneOf(status.status,
                                      {DeviceStatus::Available, DeviceStatus::Ready,
                                       DeviceStatus::Finished, DeviceStatus::Error})) {
                    // The run has just ended: the last points may not have been fetched. A
                    // device failing between two points ends it too, with no new point.
                    CollectPoints();
                } else if (finalPointsPending && IsRunEnd(status.status)) {
                    // Reached over Bluetooth only, since CollectPoints sets finalPointsPending on
                    // that path alone.
                    RetryFinalPoints();
                }
            } else if (n == 0 && status.status == DeviceStatus::Error && !isFinished && curTest
                       && curTest->knownTest) {
                // A known run that failed before its first point has nothing to fetch, so it is
                // closed directly as an error. An unknown test without points stays open.
                _isError = true;
                CollectedPointsManageCompletedTest();
            }
        }
    }

    // Comes after the points are handled: it sets oldStatus to InProgress, which the end-of-run
    // check above must still see as the previous report left it, and it reads the test whose final
    // status may just have been written.
    ApplyStatusLabel();
    Changed();
}

void GadgetElement::ApplyStatusLabel()
{
    const SDeviceStatus& status = deviceStatus;
    const bool phone = host.IsBluetooth();
    switch (status.status) {
    case DeviceStatus::Initialization:
    case DeviceStatus::Maintenance:
    case DeviceStatus::FirmwareUpdate:
        // These three states set no label, so the cell goes on showing the previous one on grey.
        view.background = Colour::Grey;
        break;
    case DeviceStatus::Available:
        SetLabel(QStringLiteral("Available"));
        view.background = Colour::Blue;
        break;
    case DeviceStatus::Ready:
        if (phone || !curTest || curTest->cartridgeID.isEmpty())
            SetLabel(QStringLiteral("Available"));
        else
            SetLabel(QStringLiteral("Ready"));
        view.background = Colour::Blue;
        break;
    case DeviceStatus::InProgress: {
        SetLabel(QStringLiteral("In progress"));
        view.background = Colour::Lime;
        if (!isOptionsGadget) {
            view.progressVisible = true;
            // The device counts in tenths of a percent: 455 is shown as 45.5%.
            view.percentText = QString::number(status.uPercentComplete / 10.0) + QLatin1Char('%');
        }
        oldStatus = DeviceStatus::InProgress;
        const int percent = status.uPercentComplete / 10;
        qCInfo(lcElement).noquote() << QStringLiteral("pers = ") + QString::number(percent);
        // The integer division drops the tenths, so 139 gives 13 and does not pass, and 140 is the
        // first value that does. The check repeats on each report because UpdateElement has
        // cleared the sign.
        if (percent > 13)
            CheckForWarning();
        break;
    }
    case DeviceStatus::Finished:
    case DeviceStatus::Error: {
        // The device says the run is over; how it ended is the test's, not the device's word:
        // a stopped run reports Finished (or Error) like any other.
        const RunEnd end = EndedRunOf(status, curTest.get());
        if (end == RunEnd::Aborted) {
            SetLabel(QStringLiteral("Stopped"));
            view.background = Colour::Amber;
        } else if (end == RunEnd::Error) {
            SetLabel(QStringLiteral("Error"));
            view.labelBold = true;
            view.background = Colour::Red;
        } else {
            SetLabel(QStringLiteral("Completed"));
            view.background = Colour::Grey;
        }
        CheckForWarning();
        break;
    }
    case DeviceStatus::Warning:
        SetLabel(QStringLiteral("Warning"));
        view.background = Colour::Yellow;
        break;
    default:
        SetLabel(QStringLiteral("short warming up"));
        view.background = Colour::Grey;
        break;
    }

    // SetLabel clears the prefix too, but not every state above calls it, and an old device name
    // must not stay behind in those.
    view.labelPrefix.clear();
    if (phone && host.SeveralDevices()) {
        const QString name = host.GetManuf(uid);
        if (!name.isEmpty())
            view.labelPrefix = QStringLiteral("ID: ") + name + QLatin1Char('\n');
    }
}

// Runs once per binding, guarded by isRegisteredSave. It ends with curTest set, either to the
// stored test for this uid or to a new one, and then asks the device what it remembers of the run.
void GadgetElement::LookForSavedData()
{
    if (isOptionsGadget || isRegisteredSave)
        return;
    previousNumPoints = -1;
    isRegisteredSave = true;
    view.warningSign = false;
    curTest = nullptr;

    MainDataStorage& store = host.Store();
    const TestPtr* saved = store.progress.gadgetDict.Find(uid);
    if (saved && *saved) {
        // The pointer is shared with the store's dictionary, so what this element writes into the
        // test is seen there as well.
        curTest = *saved;
        // PreparePoints gives up on a test without a sample, so a saved test lacking one gets an
        // empty sample dated now.
        if (!curTest->sample) {
            Sample sample;
            sample.ThresholdTimes = {};
            sample.DateTimeStart =
                DateTime::FromUnixSeconds(static_cast<std::int64_t>(host.UnixNow()));
            sample.Id = uid.toStdString();
            sample.Points = PointRows{};
            sample.User = UserName().toStdString();
            curTest->sample = std::move(sample);
        }
    } else {
        qCInfo(lcElement).noquote() << "::: LookForSavedData... Adding new test!";
        auto test = std::make_shared<CompletedTests>();
        test->id = uid;
        test->cartridgeID = host.Translate(QStringLiteral("Not set"));
        // A device met in the middle or at the end of a run has a test worth keeping. On the phone
        // this flag later decides whether the run is archived.
        test->knownTest =
            IsOneOf(deviceStatus.status, {DeviceStatus::InProgress, DeviceStatus::Finished});
        curTest = test;
        host.TestStartedSaveResults(*this);
    }

    if (host.IsBluetooth()) {
        readSendCounter = 0;
        host.ReadFromDeviceBT(*this);
    } else {
        RestoreFromNvm();
    }
}

// A run that was going on before this binding keeps its identity from the device's memory.
void GadgetElement::RestoreFromNvm()
{
    sinfo = host.GetNvm(uid);
    if (!sinfo || sinfo->ID.empty())
        return;
    qCInfo(lcElement).noquote() << "+++++LookForSavedData";
    // Zeros are removed wherever they stand, not just at the end, so the ID and code become
    // strings without embedded nulls.
    std::erase(sinfo->ID, u'\0');
    std::erase(sinfo->QrCode, '\0');

    const SDeviceStatus& s = deviceStatus;
    const bool interrupted = HasFlag(s.Flags, Flag::UserInterrupted);
    // InProgress and Finished are enough by themselves. Warning counts only with some progress,
    // and Error only with progress and the operator's stop flag, so an Error at 300 without that
    // flag restores nothing.
    const bool running =
        IsOneOf(s.status, {DeviceStatus::InProgress, DeviceStatus::Finished})
        || (s.status == DeviceStatus::Warning && s.uPercentComplete != 0)
        || (s.status == DeviceStatus::Error && interrupted && s.uPercentComplete != 0);
    if (!running)
        return;

    MainDataStorage& store = host.Store();
    WizardCodeParser parser;
    parser.Init(store.basicCodes, store.basicParamsData.isManual);
    WizardSelectedPreset preset;
    // Time and code must both be usable before anything is written, so the test does not end up
    // with a cartridge ID but no preset. The restored time also matters to IsArchived, which tells
    // runs apart by it.
    if (curTest && sinfo->TimeUTC > 0
        && parser.ParseCode(QString::fromStdString(sinfo->QrCode), preset)) {
        curTest->cartridgeID = QString::fromStdU16String(sinfo->ID);
        curTest->timeDateUnix = static_cast<int>(sinfo->TimeUTC);
        TakePreset(*curTest, preset);
        return;
    }
    sinfo.reset();
}

void GadgetElement::CollectPoints()
{
    if (isOptionsGadget)
        return;
    // The extra fetch at the end of a run depends on oldStatus being InProgress. Clearing it here
    // makes that fetch happen once; while the run goes on, ApplyStatusLabel sets it again at the
    // end of the same report.
    oldStatus = DeviceStatus::Initialization;

    if (host.IsBluetooth()) {
        if (IsRunEnd(deviceStatus.status)) {
            // Marks the fetch as the closing one. The mark stays until
            // CollectedPointsManageCompletedTest clears it, so a broken transfer is tried again by
            // RetryFinalPoints.
            finalPointsPending = true;
            ++finalPointsAttempts;
        }
        reportsSinceFinalFetch = 0;
        numPacketsToCollect = host.GetPointsBT(*this);
        if (numPacketsToCollect == 0) {
            finalPointsPending = false; // nothing the device could send
            return;
        }
        qCInfo(lcElement).noquote()
            << QStringLiteral("::Trying to get %1 packets").arg(numPacketsToCollect);
        numPacketsCollected = 0;
        isTransactingPoints = true;
        pointsPackets.clear();
        pointsPacketsLength.clear();
        return;
    }

    // The desktop has all rows at once, so preparing and closing the run follow in the same call.
    points = host.GetGadgetPoints(uid);
    cntPoints = deviceStatus.uCntPoints;
    PreparePoints();
    const DeviceStatus s = deviceStatus.status;
    if (IsOneOf(s, {DeviceStatus::Finished, DeviceStatus::Error}))
        CollectedPointsManageCompletedTest();
    else if (IsOneOf(s, {DeviceStatus::Available, DeviceStatus::Ready}) && host.IsLodrix(uid))
        // These devices never report Finished: back to Available means the run is over.
        CollectedPointsManageCompletedTest();
}

void GadgetElement::PointsReceivedBT(const RawPoints& page, int /*cntPoints*/)
{
    if (!isTransactingPoints) {
        qCWarning(lcElement).noquote() << "Received Points But didn't expect that";
        return;
    }
    pointsPackets.push_back(page);
    pointsPacketsLength.push_back(static_cast<int>(page.size()));
    ++numPacketsCollected;
    qCInfo(lcElement).noquote() << QStringLiteral("::Got packets %1 of %2")
                                       .arg(numPacketsCollected)
                                       .arg(numPacketsToCollect);
    if (numPacketsCollected < numPacketsToCollect)
        return;

    qCInfo(lcElement).noquote() << "::Completed collecting points. Starting parsing data";
    // Lowered before the parsing, so a page arriving after the last expected one is logged and
    // ignored.
    isTransactingPoints = false;
    std::size_t rows = 0;
    for (const RawPoints& p : pointsPackets)
        rows += p.size();
    points.assign(rows, RawPointRow{});
    // Page k belongs at row 20·k; a short page before the last leaves a gap of zeros, and
    // what would fall past the end is dropped rather than written out of bounds.
    for (std::size_t k = 0; k < pointsPackets.size(); ++k) {
        // Pages of 20, 20 and 7 rows fill 0–19, 20–39 and 40–46. Pages of 20, 15 and 5 make 40
        // rows: 35–39 stay zero, and the third page, due at row 40, is dropped.
        const RawPoints& p = pointsPackets[k];
        for (std::size_t r = 0; r < p.size() && k * kPageRows + r < rows; ++r)
            points[k * kPageRows + r] = p[r];
    }
    cntPoints = 0;
    PreparePoints();

    // This is the status of the latest report, not of the moment the fetch began, so a run that
    // ended while pages were coming in is closed here. Unlike on the desktop, Available or Ready
    // counts as the end for any device.
    if (IsOneOf(deviceStatus.status, {DeviceStatus::Available, DeviceStatus::Ready,
                                      DeviceStatus::Finished, DeviceStatus::Error}))
        CollectedPointsManageCompletedTest();
}

// Only the transfer is closed. If it was the closing fetch, finalPointsPending is still set and a
// later report starts it again.
void GadgetElement::PointsCancelledBT()
{
    isTransactingPoints = false;
}

bool GadgetElement::IsRunEnd(DeviceStatus s)
{
    return IsOneOf(s, {DeviceStatus::Available, DeviceStatus::Ready, DeviceStatus::Finished,
                       DeviceStatus::Error});
}

void GadgetElement::RetryFinalPoints()
{
    // CollectPoints sets this to zero with each request, so it counts the reports since the last
    // one.
    ++reportsSinceFinalFetch;
    // A page that never answers keeps the fetch open: after a few reports it is given up.
    const bool stale = isTransactingPoints && reportsSinceFinalFetch > kStaleFetchReports;
    // A transfer still under way is left to finish; a second request now would empty the pages
    // already collected.
    if (isTransactingPoints && !stale)
        return;
    // Again at once a few times, then every few reports: the run stays unarchived rather
    // than analysed from partial points, and the link is not flooded while it is poor.
    if (finalPointsAttempts >= kQuickFinalAttempts && reportsSinceFinalFetch % kSlowFinalEvery != 0)
        return;
    qCWarning(lcElement).noquote()
        << Stamp()
               + QStringLiteral(" ::the last points of the ended run were not all read (%1); "
                                "fetching them again, attempt %2")
                     .arg(stale ? QStringLiteral("a page did not answer")
                                : QStringLiteral("a page was refused"))
                     .arg(finalPointsAttempts + 1);
    // A fetch given up as stale must not stay open: CollectPoints raises the flag again only if
    // there are packets to expect.
    isTransactingPoints = false;
    CollectPoints();
}

// Closes the run from the points already held, without another fetch. With a reported count of
// zero it does nothing.
void GadgetElement::CalledEndCollectAndSavePoints()
{
    if (deviceStatus.uCntPoints == 0)
        return;
    PreparePoints();
    CollectedPointsManageCompletedTest();
}

void GadgetElement::PreparePoints()
{
    if (!curTest) {
        qCWarning(lcElement).noquote() << Stamp() + QStringLiteral(" ::ERROR IN PREPARE POINTS!");
        return;
    }
    if (!curTest->sample) {
        qCWarning(lcElement).noquote()
            << Stamp() + QStringLiteral(" ::Error in prepare points - CurTest.sample==null");
        return;
    }
    Sample& sample = *curTest->sample;

    // An empty fetch leaves curves the sample already has untouched, so a failed read does not
    // wipe them.
    if (points.empty()) {
        if (!HasPoints(sample)) {
            sample.Points = PointRows{};
            cntPoints = 0;
        }
        return;
    }

    cntPoints = static_cast<int>(points.size());
    if (HasPoints(sample) && cntPoints == 0)
        return;

    curTest->cntPoints = cntPoints;
    PointRows rows(points.size());
    // A reading of 512 in row 3 becomes the point {3, 0, 512}: row index first, raw value last.
    for (std::size_t r = 0; r < points.size(); ++r)
        for (int c = 0; c < kChannels; ++c)
            rows[r][static_cast<std::size_t>(c)] =
                Point{static_cast<double>(r), 0,
                      static_cast<double>(points[r][static_cast<std::size_t>(c)])};
    sample.Points = std::move(rows);
    qCInfo(lcElement).noquote() << Stamp() + QStringLiteral(" dbg:: *** PREPARING POINTS ***");

    if (cntPoints > 0) {
        sample.Threshold = curTest->treshhold;
        qCInfo(lcElement).noquote() << "::Smoothing points";
        if (curTest->preset) {
            const WizardSelectedPreset& p = *curTest->preset;
            sample.Channels = {ToChannel(p.channel1), ToChannel(p.channel2), ToChannel(p.channel3),
                               ToChannel(p.channel4)};
        } else {
            host.DebugPublish(QStringLiteral("curTest.preset = null!!!!!!!"), true);
            sample.Channels = {ToChannel(curTest->type1), ToChannel(curTest->type2),
                               ToChannel(curTest->type3), ToChannel(curTest->type4)};
        }
    }

    // The smoothers work on the shared collection; the sample is only borrowed there.
    Samples& samples = host.SharedSamples();
    // Emptied first, so that after Add the front instance is this test's sample and nobody else's.
    samples.Clear();
    samples.Add(sample);
    samples.Smooth(0);
    // The smoothed instance replaces the test's sample and is taken out of the shared collection.
    // If the collection comes back empty, the test keeps its sample as it was.
    if (!samples.Instances.empty()) {
        curTest->sample = std::move(samples.Instances.front());
        samples.Instances.erase(samples.Instances.begin());
    }
    const std::size_t count = curTest->sample->Points ? curTest->sample->Points->size() : 0;
    qCInfo(lcElement).noquote() << Stamp() + QStringLiteral(" curTest.sample.Points/4 = ")
                                       + QString::number(count);
}

// Closes the run: settles its status, then archives or saves it. The operator's stop ranks first,
// so a device reporting Error with the UserInterrupted flag is stored as user_aborted; otherwise
// _isError decides between error and completed.
void GadgetElement::CollectedPointsManageCompletedTest()
{
    qCInfo(lcElement).noquote()
        << Stamp() + QStringLiteral(" ::end Completed test or got error. Managing to save data");
    // From here UpdateElement fetches no more points until a new binding or going offline clears
    // the flag.
    isFinished = true;
    finalPointsPending = false;
    finalPointsAttempts = 0;
    if (!curTest) {
        qCCritical(lcElement).noquote() << "::: CRITICAL ERROR! curtest==null";
        return;
    }
    CompletedTests& test = *curTest;
    // Counted from the sample rather than taken from the device, so the stored number matches the
    // stored curves.
    test.cntPoints =
        test.sample && test.sample->Points ? static_cast<int>(test.sample->Points->size()) : 0;
    // A device that fails mid-run reports Error with its points: that run failed as well, and
    // must not be stored as a completed result.
    if (deviceStatus.status == DeviceStatus::Error)
        _isError = true;

    const bool phone = host.IsBluetooth();
    if (phone && (!host.SeveralDevices() || isSelected))
        host.PhoneShowElement(*this, _isError);

    // A run stopped on the device itself (a refused warning) carries the operator's flag.
    if (HasFlag(deviceStatus.Flags, Flag::UserInterrupted))
        test.status = TestStatus::user_aborted;
    else if (test.status != TestStatus::user_aborted)
        test.status = _isError ? TestStatus::error : TestStatus::completed;
    test.res1 = test.res2 = test.res3 = test.res4 = 0;
    // The mark belongs to this run only.
    _isError = false;

    if (!phone) {
        // Every run whose files are written is archived as well, aborted and failed ones with
        // their status; the files' own store save also saves the archive.
        const bool archive = host.ArchivesDesktopRuns() && !IsArchived(test);
        if (archive)
            AppendArchiveCopy();
        host.SaveTestFiles(test, archive);
        return;
    }

    MainDataStorage& store = host.Store();
    const bool duplicate = IsArchived(test);
    qCInfo(lcElement).noquote() << Stamp() + QStringLiteral(" ::end Decide to save or not");
    test.deviceStatus = deviceStatus;

    // With points, a run not yet archived is kept if it is known or saveAllTests is on. Without
    // points only a known one is kept, so an unknown test with 0 points is left out even with
    // saveAllTests.
    if (test.cntPoints > 0) {
        qCInfo(lcElement).noquote() << ":: Unknown test, but got points. Looking for dubs!";
        if (duplicate) {
            qCInfo(lcElement).noquote() << " :: found points but found dubs, do not save!";
        } else if (test.knownTest || store.basicParamsData.saveAllTests) {
            qCInfo(lcElement).noquote() << ":: saving = found no dubs!";
            ArchiveCopy();
        } else {
            qCInfo(lcElement).noquote() << ":: not saving: knownTest =" << test.knownTest
                                        << "saveAllTests =" << store.basicParamsData.saveAllTests;
        }
    } else if (test.knownTest && !duplicate) {
        qCInfo(lcElement).noquote() << " :: Test is known but has no points and no dubs!. Saving";
        ArchiveCopy();
    }
}

// Two tests are the same run when device and start time both match. Null entries in the archive
// are passed over.
bool GadgetElement::IsArchived(const CompletedTests& test) const
{
    const auto& archive = host.Store().progress.completedTests;
    return std::any_of(archive.begin(), archive.end(), [&](const TestPtr& t) {
        return t && t->deviceID == test.deviceID && t->timeDateUnix == test.timeDateUnix;
    });
}

const CompletedTests& GadgetElement::AppendArchiveCopy()
{
    // A clone goes into the archive, so later changes to curTest, which the next reports keep
    // writing to, do not alter the stored result.
    CompletedTests copy = TestCloner::CloneTest(
        *curTest, UserName(), [this] { return static_cast<std::int64_t>(host.UnixNow()); },
        [](const QString& text) { qCWarning(lcElement).noquote() << text; });
    copy.showMarker = true;
    auto stored = std::make_shared<CompletedTests>(std::move(copy));
    host.Store().progress.completedTests.push_back(stored);
    AuditTrail::Record(AuditAction::kResultArchived, AuditTrail::TestObject(*stored), {},
                       {{QStringLiteral("status"), static_cast<int>(stored->status)}});
    // The reference stays valid when the list grows, because the list holds shared pointers and
    // not the tests themselves.
    return *stored;
}

void GadgetElement::ArchiveCopy()
{
    MainDataStorage& store = host.Store();
    const CompletedTests& stored = AppendArchiveCopy();
    // A failed save is only logged: the copy stays in the archive in memory and the phone is told
    // about it all the same.
    if (!store.SaveGameProgress())
        qCWarning(lcElement).noquote() << "Unable to save the archive:" << store.LastError();
    host.PhoneArchived(stored);
}

// Can only raise the sign, never lower it; UpdateElement does that at the start of each report.
// Without points there is nothing to check.
void GadgetElement::CheckForWarning()
{
    if (!curTest || !curTest->sample || !HasPoints(*curTest->sample))
        return;
    const CompletedTests& test = *curTest;
    // Partial curves of a stopped or failed run announce nothing.
    if (IsIncomplete(test))
        return;
    bool isValid = false;
    std::vector<ChannelType> detected;
    VirusChecker::CheckIfIsVirus(&*test.sample, ToChannel(test.type1), ToChannel(test.type2),
                                 ToChannel(test.type3), ToChannel(test.type4),
                                 host.Store().basicParamsData.isThreeCovidNew, isValid, detected);
    // One detected channel is enough. isValid is filled by the call but plays no part in the
    // decision.
    if (!detected.empty())
        SetWarning();
}

void GadgetElement::SetWarning()
{
    view.warningSign = true;
    Changed();
}

} // namespace Quenrix
