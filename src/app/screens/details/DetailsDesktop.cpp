/*
 * Turns one test into what the details screen shows (texts, colours, curves, verdict) and runs the
 * operator's actions on it: save, certificate, export, mail, share and delete. Init clones the
 * test into myTest and then fills `view` and `page` through FillTexts, UpdateBGs, DrawGraphs and
 * PrepareReport, in that order, since the later steps read what the earlier ones wrote; Changed
 * hands the result to the window. Hide drops myTest, so actions check it first, and work spread
 * over several scheduler steps carries its own copy of the test and page. While a report is being
 * made or mailed, isEmailing blocks another one, until both the steps and the pending mails are
 * done. The preparator at the end maps the filled view onto a ReportPage.
 */
#include "app/screens/details/DetailsDesktop.h"

#include "analysis/VirusChecker.h"
#include "app/screens/audit/AuditDesktop.h"
#include "app/screens/selected/SelectedDeviceHelpers.h"
#include "app/services/Scheduler.h"
#include "protocol/Errors.h"
#include "records/QuenrixUtils.h"
#include "records/RunOutcome.h"
#include "records/audit/AuditTrail.h"
#include "records/exports/SafeFileName.h"
#include "records/exports/TestCloner.h"
#include "records/samples/Samples.h"
#include "records/store/MainDataStorage.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcDetails, "quenrix.screens.details")

namespace Quenrix {

namespace {

// The position in this table is the channel number and must match the order of Flags():
// ClickedLegend looks a colour up here and flips the flag at the same index.
const QString kColourWords[4] = {QStringLiteral("red"), QStringLiteral("yellow"),
                                 QStringLiteral("blue"), QStringLiteral("green")};

std::array<AnalizType, 4> TypesOf(const CompletedTests& test)
{
    return {test.type1, test.type2, test.type3, test.type4};
}

// Gives 0 both for a test without a sample and for a sample without points, so callers need one
// check before they dereference either.
int RowsOf(const CompletedTests& test)
{
    return test.sample && test.sample->Points ? static_cast<int>(test.sample->Points->size()) : 0;
}

// The per-channel result word of the phone's lines, by result code.
QString PhoneResultKey(int code)
{
    switch (code) {
    case 1:
        return QStringLiteral("negative");
    case 2:
        return QStringLiteral("positive");
    case 3:
        return QStringLiteral("Invalid");
    case 4:
        return QStringLiteral("Valid");
    case 5:
        return QStringLiteral("IPC_Valid");
    case 6:
        return QStringLiteral("IPC_Invalid");
    case 7:
        return QStringLiteral("IPC_Unknown");
    // Everything outside 1 to 7 ends here, so a new result code shows as unknown until it gets a
    // case of its own.
    default:
        return QStringLiteral("unknown");
    }
}

void Log(const QString& line)
{
    qCInfo(lcDetails).noquote() << line;
}

} // namespace

// Both callbacks capture this object. The confirm script keeps its own state, which is copied into
// the view at each of its changes; the mail sender belongs to the host, so the destructor has to
// take the callback back.
DetailsDesktop::DetailsDesktop(IDetailsHost& host_, Layout layout_)
    : host(host_), layout(layout_),
      deleteConfirm(host_.Timers(), QStringLiteral("details delete confirm"))
{
    deleteConfirm.viewChanged = [this] {
        const ConfirmButtonScript::View& v = deleteConfirm.GetView();
        view.confirmDeleteButton = v.finalButton;
        view.confirmDeletePlays = v.scaleInPlays;
        Changed();
    };
    host.Mail().SetFinished(
        [this](bool sent, const QString& message) { MailEnded(sent, message); });
}

// The mail sender and the scheduler are the host's and can outlive this screen, so the callback
// and the three named tasks that capture `this` are withdrawn here. `self` is cleared only if it
// still points here, because Init of another instance may have claimed it since.
DetailsDesktop::~DetailsDesktop()
{
    host.Mail().SetFinished({});
    host.Timers().Cancel(kReportTask);
    host.Timers().Cancel(kDeactivateTask);
    host.Timers().Cancel(kFlashTask);
    if (self == this)
        self = nullptr;
}

QString DetailsDesktop::T(const QString& key) const
{
    return host.Translate(key);
}

// Copies isEmailing into the view just before telling the window, so code that changes the flag
// only has to end with this call. Changes to `view` without it stay unannounced.
void DetailsDesktop::Changed()
{
    view.isEmailing = isEmailing;
    if (viewChanged)
        viewChanged();
}

std::int64_t DetailsDesktop::UnixNow() const
{
    return static_cast<std::int64_t>(std::floor(host.Timers().UnixNow()));
}

// Returns pointers to the members, not their values, so callers can write the operator's colour
// choices through them. Index 0 to 3 is the channel, in the order red, yellow, blue, green.
std::array<bool*, 4> DetailsDesktop::Flags()
{
    return {&isRed, &isYellow, &isBlue, &isGreen};
}

// A channel type without a case becomes none, which the screen treats as an unused channel: its
// curve is not drawn and on the desktop its result reads N/A.
AnalizType DetailsDesktop::GetChannelType(ChannelType channelType)
{
    switch (channelType) {
    case ChannelType::Covid19:
        return AnalizType::covid;
    case ChannelType::FluA:
        return AnalizType::fluA;
    case ChannelType::FluB:
        return AnalizType::fluB;
    case ChannelType::IPC:
        return AnalizType::IPC;
    case ChannelType::GBS:
        return AnalizType::GBS;
    case ChannelType::CT:
        return AnalizType::CT;
    case ChannelType::NG:
        return AnalizType::NG;
    case ChannelType::MTB:
        return AnalizType::MTB;
    case ChannelType::MG:
        return AnalizType::MG;
    default:
        return AnalizType::none;
    }
}

// Includes the separator because callers append it straight to a name or a result: 23 minutes
// gives " - 23". No sample, a channel out of range, no threshold time or a time that comes to 0
// minutes gives an empty string, so nothing is appended.
QString DetailsDesktop::GetMinuteString(const CompletedTests& test, int channel)
{
    if (!test.sample || channel < 0 || channel >= kChannels)
        return {};
    const auto& time = test.sample->ThresholdTimes[static_cast<std::size_t>(channel)];
    if (!time)
        return {};
    const int minutes = CqMinutes(*time);
    return minutes == 0 ? QString() : QStringLiteral(" - ") + QString::number(minutes);
}

// The order of the checks matters. An aborted run is caught before the numeric comparison, which
// counts finished and each status declared after it as completed, so this line depends on the
// order of the TestStatus values.
QString DetailsDesktop::StatusLine(const CompletedTests& test,
                                   const std::function<QString(const QString&)>& tr)
{
    const auto status = test.status;
    if (status == TestStatus::user_aborted)
        return tr(QStringLiteral("error aborted"));
    if (static_cast<int>(status) >= static_cast<int>(TestStatus::finished))
        return tr(QStringLiteral("Completed"));
    // An error with the UserInterrupted flag is told as an abort, without an error tag. Other
    // errors read as the general word, a full stop and the translated tag of the error code.
    if (status == TestStatus::error) {
        if (HasFlag(test.deviceStatus.Flags, Flag::UserInterrupted))
            return tr(QStringLiteral("error aborted"));
        return tr(QStringLiteral("Simply error")) + QStringLiteral(". ")
               + tr(QString::fromStdString(Errors::GetTag(test.errorCode)));
    }
    if (status == TestStatus::in_progress)
        return tr(QStringLiteral("In progress"));
    return tr(QStringLiteral("Completed"));
}

// For a loaded file the sample knows the channel types and how the run ended, so they replace the
// test's own fields; a sample status other than Error or Cancelled counts as finished. It has to
// run before FillTexts, which reads both. Without a sample the test stays as it was.
void DetailsDesktop::ApplyExternal(CompletedTests& myTest)
{
    if (!myTest.sample)
        return;
    const Sample& s = *myTest.sample;
    myTest.type1 = GetChannelType(s.Channels[0]);
    myTest.type2 = GetChannelType(s.Channels[1]);
    myTest.type3 = GetChannelType(s.Channels[2]);
    myTest.type4 = GetChannelType(s.Channels[3]);
    if (s.Status == SampleStatus::Error)
        myTest.status = TestStatus::error;
    else if (s.Status == SampleStatus::Cancelled)
        myTest.status = TestStatus::user_aborted;
    else
        myTest.status = TestStatus::finished;
}

// The threshold stored in the sample counts only for a loaded file. An archived test, or a loaded
// file that carries no threshold, uses the test's own value.
double DetailsDesktop::ThresholdOf(const CompletedTests& myTest, bool isExternal)
{
    if (isExternal && myTest.sample && myTest.sample->Threshold)
        return *myTest.sample->Threshold;
    return myTest.treshhold;
}

// A curve needs two rows, so 0 or 1 gives nullopt. The same check guarantees that the sample and
// its points exist before they are dereferenced. The input points into myTest rather than copying
// the points, so the test must stay alive and unchanged during the build.
std::optional<CurveSet> DetailsDesktop::BuildCurves(const CompletedTests& myTest,
                                                    const std::array<bool, 4>& shown, bool isRaw,
                                                    int smoothingAlgorithm, double threshold)
{
    if (RowsOf(myTest) < 2)
        return std::nullopt;
    CurveSetInput input;
    input.points = &*myTest.sample->Points;
    input.shown = shown;
    input.isRaw = isRaw;
    input.smoothingAlgorithm = smoothingAlgorithm;
    input.threshold = threshold;
    return BuildCurveSet(input);
}

QString DetailsDesktop::MaxLabelText(double scaleMax)
{
    return QString::number(scaleMax, 'f', 1);
}

// Works only from its arguments and touches no screen state; FillTexts decides what goes into the
// view. Each channel gets two texts: lines[c].result is for the screen, words[c] for the report.
// On the phone they are equal; on the desktop a positive channel's line can hold the minutes while
// its word stays a word.
DetailsDesktop::Content
DetailsDesktop::FillContent(const CompletedTests& myTest, bool hadSample, bool isBluetooth,
                            int threeCovidRule, const std::function<QString(const QString&)>& tr)
{
    Content content;
    const auto types = TypesOf(myTest);
    // Null unless the caller says there was a sample and the test holds one. The channel states
    // then count as Unknown and no verdict is written.
    const Sample* sample = hadSample && myTest.sample ? &*myTest.sample : nullptr;
    const RunEnd end = RunEndOf(myTest);
    content.incomplete = IsIncomplete(end);
    for (int c = 0; c < 4; ++c) {
        ResultLine& line = content.lines[static_cast<std::size_t>(c)];
        const SampleState state =
            sample ? sample->States[static_cast<std::size_t>(c)] : SampleState::Unknown;
        if (isBluetooth) {
            line.typeName = QuenrixUtils::GetNameKey(types[c]).isEmpty()
                                ? QString()
                                : tr(QuenrixUtils::GetNameKey(types[c]));
            line.result = tr(PhoneResultKey(ChannelResultCode(state)));
            line.legendEnabled = types[c] != AnalizType::none;
            line.colourFlag = line.legendEnabled;
            content.words[c] = line.result;
            continue;
        }
        line.typeName = SelectedDeviceHelpers::SetTypeNameLabel(types[c], tr);
        line.result =
            SelectedDeviceHelpers::GetResultByEnum(state, SampleState::None, types[c], false, tr);
        line.colourFlag = true;
        if (types[c] == AnalizType::none) {
            line.result = QStringLiteral("N/A");
            line.colourFlag = false;
        } else if (state == SampleState::Positive) {
            // The sample is not null here, since a missing one gives the state Unknown. A positive
            // channel shows its time in place of the word, for example 23 when CqMinutes gives 23;
            // without a time the word set above stays.
            const auto& time = sample->ThresholdTimes[static_cast<std::size_t>(c)];
            if (time)
                line.result = QString::number(CqMinutes(*time));
            else
                qCWarning(lcDetails).noquote() << "::ERROR - cant display treshhold data";
        }
        content.words[c] = types[c] == AnalizType::none
                               ? QStringLiteral("N/A")
                               : SelectedDeviceHelpers::GetResultByEnum(state, SampleState::None,
                                                                        types[c], false, tr);
        // A stopped or failed run's channels have no result: no Cq, no positive word.
        if (content.incomplete) {
            line.result = QStringLiteral("N/A");
            content.words[c] = QStringLiteral("N/A");
        }
    }

    if (!isBluetooth)
        content.status = StatusLine(myTest, tr);

    // Leaves before the verdict is worked out, so a stopped or failed run is never called
    // positive, negative or invalid. The result key still says how it ended, and the "no result"
    // text is added only when there is a sample.
    if (content.incomplete) {
        content.resultKey = end == RunEnd::Aborted ? QStringLiteral("error aborted")
                                                   : QStringLiteral("Simply error");
        if (sample)
            content.verdict = tr(QStringLiteral("_result")) + QStringLiteral("\n\n")
                              + tr(QStringLiteral("details no result"));
        return content;
    }
    // The verdict decides the text, the result key and the two flags CertificateHolds later relies
    // on: valid is taken from the verdict itself, foundVirus is set only for the positive kind.
    if (const std::optional<Verdict> verdict = ResultVerdict(myTest, threeCovidRule);
        verdict && sample) {
        content.valid = verdict->isValid;
        switch (verdict->kind) {
        case VerdictKind::Invalid:
            content.verdict = tr(QStringLiteral("_result")) + QStringLiteral("\n\n")
                              + tr(QStringLiteral("covid19invalid"));
            content.resultKey = QStringLiteral("Invalid");
            break;
        case VerdictKind::Negative:
            content.verdict = tr(QStringLiteral("_result")) + QStringLiteral("\n\n")
                              + tr(QStringLiteral("finalMinus"));
            content.resultKey = QStringLiteral("negative");
            break;
        case VerdictKind::Positive:
            content.verdict = tr(QStringLiteral("_result")) + QLatin1Char('\n')
                              + SelectedDeviceHelpers::DetectedLines(verdict->detected, tr)
                              + tr(QStringLiteral("finalPlus"));
            content.foundVirus = true;
            content.resultKey = QStringLiteral("positive");
            break;
        }
    }
    return content;
}

// Loads a test into the screen and resets what belonged to the one before. isExternal is read here
// but not set, so it must be right before the call; it decides whether the sample overrides the
// test's types and status, and whether saving and deleting are offered. With needToShow false the
// panel's position and visibility stay as they are and only the contents change.
void DetailsDesktop::Init(const CompletedTests& test, bool needToShow)
{
    AuditTrail::Record(AuditAction::kResultOpened, AuditTrail::TestObject(test));
    view.auditLines.clear();
    // Each entry is shown at the UTC offset stored with it, not in this computer's zone. The
    // offset is kept in minutes and Qt wants seconds: 120 becomes 7200.
    if (const AuditTrail* trail = AuditTrail::Self())
        for (const AuditEntry& e : AuditDesktop::EntriesOfTest(trail->DataFolder(), test))
            view.auditLines.push_back(
                QDateTime::fromMSecsSinceEpoch(e.utcMs, Qt::OffsetFromUTC, e.offsetMinutes * 60)
                    .toString(QStringLiteral("MM-dd HH:mm"))
                + QStringLiteral("  ") + e.action + QStringLiteral(" · ") + e.operatorName);
    const bool ble = host.IsBluetooth();
    // A hide of the previous test may still be waiting for its task. If that ran after this point,
    // it would set view.active to false under the new test.
    host.Timers().Cancel(kDeactivateTask);
    isHiding = false;
    // In this layout the charts start folded for every test, and from here only the button opens
    // them: DrawGraphs leaves chartArea alone when hasChartsButton is set.
    if (layout.hasChartsButton) {
        view.chartsButtonShown = true;
        view.chartsButtonKey = QStringLiteral("Show charts");
        view.chartArea = false;
        view.noPointsNote = false;
    }

    self = this;
    hadSample = test.sample.has_value();
    myTest = TestCloner::CloneTest(
        test, host.CurrentUserName(), [this] { return UnixNow(); }, Log);
    // Without a sample the clone's stand-in would be saved and judged as if it were a run.
    if (!hadSample)
        myTest->sample.reset();
    view.rawToggle = ChartRawFlag::isRaw;
    view.draggable = true;

    enabledLegends = {true, true, true, true};
    generalFoundVirus = false;
    generalValid = false;
    view.savedLabel = false;
    view.savedText.clear();
    view.message.clear();
    view.whyButton = true;
    view.whyShown = false;
    view.whyText.clear();
    // A confirmation left open belongs to the previous test; keeping it would let one click delete
    // the test loaded now.
    if (view.confirmDeleteButton)
        deleteConfirm.HideButton();
    // Starts all channel results at 0. Only the phone branch below fills them, from the sample's
    // states, and they stay 0 there too when there was no sample.
    myTest->res1 = myTest->res2 = myTest->res3 = myTest->res4 = 0;

    if (isExternal) {
        ApplyExternal(*myTest);
        view.saveButton = false;
    } else {
        view.saveButton = !ble;
    }
    // A file loaded for review is not the archived test: deleting it would remove the
    // archived original that happens to share its device and start time.
    view.deleteButton = !isExternal;
    view.emailButton = host.Store().basicParamsData.isCorporate;

    // Must come before the certificate check below, because it sets generalFoundVirus and
    // generalValid, which were just reset to false. The other way round no certificate would be
    // offered.
    FillTexts();
    view.certificateButtons =
        !ble && CertificateHolds(*myTest, hadSample, generalFoundVirus, generalValid);
    view.certificateNote.clear();
    view.exportButton = !ble;
    view.exportNote.clear();
    view.shareButtons = ble && host.ShareSheet();
    view.shareNote.clear();
    if (ble) {
        const auto types = TypesOf(*myTest);
        int* res[4] = {&myTest->res1, &myTest->res2, &myTest->res3, &myTest->res4};
        for (int c = 0; c < 4; ++c) {
            enabledLegends[c] = types[c] != AnalizType::none;
            *res[c] = hadSample ? ChannelResultCode(myTest->sample->States[c]) : 0;
        }
    }
    // FillTexts proposes a colour flag per channel, and this makes it the starting state. From
    // here on the flags hold the operator's choice and UpdateBGs copies them back to the view.
    const auto flags = Flags();
    for (int c = 0; c < 4; ++c)
        *flags[c] = view.lines[c].colourFlag;

    // These are counters, not booleans: loading two tests in a row still changes the value, so the
    // window can tell that the effect has to play again.
    ++view.legendGridRepositions;
    ++view.backgroundScalePlays;
    UpdateBGs();
    DrawGraphs();
    PrepareReport();
    if (needToShow)
        Show();
    else
        Changed();
}

// Rewrites the view's texts from myTest for both Init and Retranslate. It also resets each line's
// colourFlag to its default, so a caller that wants to keep the operator's choices has to put them
// back from Flags() afterwards.
void DetailsDesktop::FillTexts()
{
    if (!myTest)
        return;
    const CompletedTests& t = *myTest;
    const bool ble = host.IsBluetooth();
    const auto tr = [this](const QString& key) { return T(key); };
    view.userLine = T(QStringLiteral("tested user name")) + QStringLiteral(": \n") + t.cartridgeID;
    view.dateLine = QuenrixUtils::GetDateTimeString(t.timeDateUnix);

    Content content = FillContent(t, hadSample, ble, host.ThreeCovidRule(), tr);
    for (int c = 0; c < 4; ++c) {
        ResultLine& line = view.lines[c];
        line.typeName = content.lines[c].typeName;
        // The phone shows the minutes behind the type name, such as the translated name followed
        // by " - 23", because its result field holds a word. The desktop puts them in the result
        // field instead.
        if (ble)
            line.typeName += GetMinuteString(t, c);
        line.result = content.lines[c].result;
        line.legendEnabled = ble ? content.lines[c].legendEnabled : enabledLegends[c];
        line.colourFlag = content.lines[c].colourFlag;
    }
    words = content.words;
    resultKey = content.resultKey;
    // True for a run that was stopped or failed but left at least two rows, the least that can be
    // drawn: there are curves to show, though no result.
    view.partialCurves = content.incomplete && RowsOf(t) >= 2;
    view.status = content.status;
    view.verdict = content.verdict;
    generalValid = content.valid;
    generalFoundVirus = content.foundVirus;

    if (layout.hasDeviceLabel)
        view.deviceLabel =
            T(QStringLiteral("device id")) + QStringLiteral(": ") + host.GetManuf(t.deviceID);
    // The type numbers of the four channels are run together after the "t", in channel order. An
    // unknown firmware leaves its place empty.
    if (ble && layout.hasDiagnosticLabel) {
        const auto fw = host.FirmwareOf(t.deviceID);
        QString numbers;
        for (AnalizType type : TypesOf(t))
            numbers += QuenrixUtils::GetTypeNumber(type);
        view.diagnostic = host.AppVersion() + QLatin1Char(' ') + host.ConnectedDeviceName()
                          + QLatin1Char(' ') + (fw ? QString::number(*fw) : QString())
                          + QStringLiteral(" t") + numbers;
    }
    FillWhy();
}

// Feeds both the text on the screen and the explanation page of the report, so the two give the
// same reasons under the same rule and smoothing. Without a test it returns no lines.
std::vector<ExplanationLine> DetailsDesktop::WhyLines() const
{
    if (!myTest)
        return {};
    return ExplainReviewedTest(*myTest, host.ThreeCovidRule(), host.SmoothingAlgorithm(),
                               isExternal);
}

// Renders the explanation only while it is open. FillTexts calls this as well, so after a change
// of language an open explanation stays open and appears in the new one.
void DetailsDesktop::FillWhy()
{
    view.whyButtonKey = view.whyShown ? QStringLiteral("why.hide") : WhyThisResultKey();
    view.whyText =
        view.whyShown ? RenderLines(
            WhyLines(), [this](const QString& key) { return T(key); }, QStringLiteral("      "))
                      : QString();
}

void DetailsDesktop::ClickedWhy()
{
    if (!myTest)
        return;
    view.whyShown = !view.whyShown;
    FillWhy();
    Changed();
}

void DetailsDesktop::Retranslate()
{
    if (!myTest)
        return;
    // The pointers lead to the member flags, which FillTexts does not write, so they still hold
    // the operator's choices when the loop below restores them.
    const auto flags = Flags();
    FillTexts();
    // The texts change, the operator's colour choices stay.
    for (int c = 0; c < 4; ++c)
        view.lines[c].colourFlag = *flags[c];
    UpdateBGs();
    DrawGraphs();
    PrepareReport();
    Changed();
}

// The member flags are the source and the view follows them. A curve needs both the flag and an
// enabled legend: a channel with its flag on but its legend disabled keeps the full background and
// draws nothing. Call it before DrawGraphs, which reads curveShown.
void DetailsDesktop::UpdateBGs()
{
    const auto flags = Flags();
    for (int c = 0; c < 4; ++c) {
        ResultLine& line = view.lines[c];
        line.colourFlag = *flags[c];
        line.backgroundAlpha = *flags[c] ? 1.0 : kDimmedAlpha;
        line.curveShown = *flags[c] && line.legendEnabled;
    }
}

void DetailsDesktop::DrawGraphs()
{
    ++view.curveRedraws;
    // Two rows is also the limit inside BuildCurves, and the dereferences of view.curves further
    // down rely on the two limits staying equal. This branch clears what the last test left
    // behind; Hide uses it too, by calling DrawGraphs after it has dropped myTest.
    if (!myTest || RowsOf(*myTest) < 2) {
        if (!layout.hasChartsButton)
            view.chartArea = false;
        view.curves.reset();
        view.rows = myTest ? RowsOf(*myTest) : 0;
        view.maxLabel.clear();
        view.thresholdShown = false;
        return;
    }
    std::array<bool, 4> shown{};
    for (int c = 0; c < 4; ++c)
        shown[c] = view.lines[c].curveShown;
    view.curves = BuildCurves(*myTest, shown, ChartRawFlag::isRaw, host.SmoothingAlgorithm(),
                              ThresholdOf(*myTest, isExternal));
    if (!layout.hasChartsButton)
        view.chartArea = true;
    view.rows = RowsOf(*myTest);
    view.maxLabel = MaxLabelText(view.curves->scaleMax);
    view.thresholdShown = view.curves->threshold.visible;
}

// The raw flag lives in ChartRawFlag and not in this object, so the choice carries over to the
// next test, where Init reads it back, and into the report. The page is not rebuilt here because
// the report, certificate and image sharing paths call PrepareReport themselves.
void DetailsDesktop::ClickedRawData(bool toggle)
{
    ChartRawFlag::isRaw = toggle;
    view.rawToggle = toggle;
    DrawGraphs();
    Changed();
}

// Flips one channel's flag and redraws. A word that is not in kColourWords, which is compared with
// its case, changes nothing and sends no update.
void DetailsDesktop::ClickedLegend(const QString& colour)
{
    const auto flags = Flags();
    for (int c = 0; c < 4; ++c) {
        if (kColourWords[c] != colour)
            continue;
        *flags[c] = !*flags[c];
        UpdateBGs();
        DrawGraphs();
        Changed();
        return;
    }
}

void DetailsDesktop::ChartsButtonClicked()
{
    if (!layout.hasChartsButton)
        return;
    view.chartArea = !view.chartArea;
    // The key names what the next press will do, not the present state: an open chart area gives
    // "Hide charts".
    view.chartsButtonKey =
        view.chartArea ? QStringLiteral("Hide charts") : QStringLiteral("Show charts");
    view.noPointsNote = view.chartArea && (!myTest || RowsOf(*myTest) == 0);
    Changed();
}

void DetailsDesktop::ClickedSaveResults(bool needLisSave)
{
    if (!myTest)
        return;
    TestSaver::Context context = host.SaverContext();
    if (!context.log)
        context.log = Log;
    // The callback writes this local by reference, so it must outlive the saver, which is why it
    // is declared first. It tells whether the saver has already shown a label: if so, a later
    // failure keeps that label and only adds the message; otherwise the label reads "Error".
    bool labelShown = false;
    context.savedLabel = [this, &labelShown](const QString& key, const QString& path) {
        labelShown = true;
        view.savedLabel = true;
        view.savedText = T(key) + QStringLiteral(": ") + path;
        ++view.savedPlays;
    };
    TestSaver saver(std::move(context));
    // The saver prepares the sample for the files: it works on its own copy.
    CompletedTests copy = *myTest;
    if (!saver.SaveTest(needLisSave, true, copy)) {
        qCWarning(lcDetails).noquote()
            << "Error! Unable to save results to file! Sorry. " + saver.LastError();
        if (!labelShown) {
            view.savedLabel = true;
            view.savedText = T(QStringLiteral("Error"));
            ++view.savedPlays;
        }
        Message(T(QStringLiteral("details save failed")));
    }
    Changed();
}

QString DetailsDesktop::ClickedSaveResultsBluetooth(const QString& folder)
{
    return SaveResultsCsv(myTest ? &*myTest : nullptr, folder);
}

// Writes a copy of the sample, completed from the test: status, start time, identifier, barcode
// and channel types. The test is passed in rather than taken from myTest, so a report step can
// write the one it was started for after the screen has moved on. Without a sample it returns an
// empty path.
QString DetailsDesktop::SaveResultsCsv(const CompletedTests* test, const QString& folder)
{
    if (!test || !test->sample) {
        qCWarning(lcDetails).noquote() << "Can't save file! no sample data";
        return {};
    }
    Sample sample = *test->sample;
    // The file carries how the run ended; a stopped run is not left without its status.
    if (IsIncomplete(*test) || test->status == TestStatus::completed)
        sample.Status = SampleStatusOf(*test);
    // Has to be set before the file name is built, which dereferences it.
    sample.DateTimeStart = QuenrixUtils::UnixToLocal(test->timeDateUnix);
    const QString id = host.GetManuf(test->deviceID);
    sample.Id = id.toStdString();
    sample.Barcode = QuenrixUtils::WithoutNuls(test->cartridgeID).toStdString();
    const auto types = TypesOf(*test);
    for (int c = 0; c < 4; ++c)
        sample.Channels[c] = QuenrixUtils::AnalizTypeToSampleParam(types[c]);

    // The identifier comes from the device: it must not steer the file out of its folder.
    const QString path = QDir(folder).filePath(
        QStringLiteral("IPCResult_") + MakeSafeFileNamePart(id) + QLatin1Char('_')
        + QuenrixUtils::FileNameDateTime(*sample.DateTimeStart) + QStringLiteral(".csv"));
    // The workspace is shared through the host. It is cleared first so the file holds this one
    // sample, and again after writing so the sample does not stay behind for the next user.
    Samples& workspace = host.SampleWorkspace();
    workspace.Clear();
    workspace.Add(sample);
    workspace.FilePath = path;
    if (!workspace.Serialize())
        qCWarning(lcDetails).noquote()
            << "Error at CoreDesktop.self.samples.Serialize();" << workspace.LastError();
    workspace.Clear();
    return path;
}

// Builds the page from the current view, so texts, colours and curves must be up to date first.
// Starting from an empty page also drops the explanation an earlier call added, which would
// otherwise be there twice. The device name is set after Prepare, because Prepare fills in the raw
// identifier.
void DetailsDesktop::PrepareReport()
{
    if (!myTest) {
        qCWarning(lcDetails).noquote() << "cant prepare external data::: myTest = null";
        return;
    }
    page = {};
    ExternalReportPreparator::Prepare(
        *this, &*myTest, page, [this](const QString& key) { return T(key); },
        host.SmoothingAlgorithm());
    page.deviceName = host.GetManuf(myTest->deviceID);
    if (host.CertificateExplains())
        AddExplanationPage(page, WhyLines(), SampleNameOf(*myTest),
                           [this](const QString& key) { return T(key); });
}

// A certificate needs a sample, a completed or finished status without the interruption flag, and
// a verdict that is positive or valid. A finished run judged invalid, with both flags false, gets
// none; a positive one qualifies even if valid is false.
bool DetailsDesktop::CertificateHolds(const CompletedTests& test, bool hadSample, bool foundVirus,
                                      bool valid)
{
    const bool finished =
        test.status == TestStatus::completed || test.status == TestStatus::finished;
    return hadSample && finished && !HasFlag(test.deviceStatus.Flags, Flag::UserInterrupted)
           && (foundVirus || valid);
}

// A returned page promises the callers that myTest and the renderer exist, which is why they use
// both unchecked. The button flag is checked again here, so the rule holds however the call came
// in. The screen settings go into a copy and leave `page` as it was.
std::optional<ReportPage> DetailsDesktop::CertificatePage(std::int64_t unixNow)
{
    if (!myTest || !view.certificateButtons) {
        qCWarning(lcDetails).noquote() << "no certificate for this test";
        return std::nullopt;
    }
    if (!host.Renderer()) {
        ReportFailed(QStringLiteral("details certificate failed"));
        Changed();
        return std::nullopt;
    }
    PrepareReport();
    ReportPage report = page;
    SetReportScreen(report, true, host.CurrentUser(), unixNow);
    return report;
}

void DetailsDesktop::CertificateNote(const QString& where)
{
    view.message.clear();
    view.certificateNote =
        T(QStringLiteral("details certificate made")) + QStringLiteral(": ") + where;
    ++view.certificateNotes;
    Changed();
}

bool DetailsDesktop::ClickedSaveCertificate(const QString& path)
{
    if (path.isEmpty())
        return false;
    // Read once and used for both the page and the file, so the two cannot differ by a second.
    const std::int64_t now = UnixNow();
    const std::optional<ReportPage> report = CertificatePage(now);
    if (!report)
        return false;
    QString error;
    if (!host.Renderer()->WriteCertificate(*report, host.CurrentUser(), myTest->timeDateUnix, now,
                                           path, &error)) {
        ReportFailed(QStringLiteral("details certificate failed"), error);
        Changed();
        return false;
    }
    qCInfo(lcDetails).noquote() << "certificate written to" << path;
    // Recorded only after the write has succeeded, so a failed certificate leaves no entry saying
    // that the result was reported.
    AuditTrail::Record(AuditAction::kResultReported, AuditTrail::TestObject(*myTest), {},
                       {{QStringLiteral("certificate"), path}});
    CertificateNote(QDir::toNativeSeparators(path));
    return true;
}

bool DetailsDesktop::ClickedPrintCertificate(QPagedPaintDevice& printer)
{
    const std::int64_t now = UnixNow();
    const std::optional<ReportPage> report = CertificatePage(now);
    if (!report)
        return false;
    QString error;
    if (!host.Renderer()->PrintCertificate(*report, host.CurrentUser(), myTest->timeDateUnix, now,
                                           printer, &error)) {
        ReportFailed(QStringLiteral("details certificate failed"), error);
        Changed();
        return false;
    }
    AuditTrail::Record(AuditAction::kResultReported, AuditTrail::TestObject(*myTest), {},
                       {{QStringLiteral("certificate"), QStringLiteral("printed")}});
    CertificateNote(T(QStringLiteral("details certificate printer")));
    return true;
}

// Completes the host's context with this screen's values. The two callbacks capture `this`, so the
// context must not outlive the screen. The smoothing algorithm is passed on only for a loaded
// file.
std::optional<ExportContext> DetailsDesktop::ExportContextFor(QString* error) const
{
    std::optional<ExportContext> context = host.StandardExportContext(error);
    if (!context)
        return std::nullopt;
    context->softwareName = QStringLiteral("quenrix");
    context->softwareVersion = host.AppVersion();
    context->threeCovidRule = host.ThreeCovidRule();
    context->manufacturerName = [this](const QString& uid) { return host.GetManuf(uid); };
    context->clock = [this] { return UnixNow(); };
    if (isExternal)
        context->reviewAlgorithm = host.SmoothingAlgorithm();
    return context;
}

bool DetailsDesktop::ClickedExportStandard(StandardFormat format, const QString& path)
{
    if (path.isEmpty() || !myTest)
        return false;
    QString error;
    const std::optional<ExportContext> context = ExportContextFor(&error);
    ExportDevice device;
    if (const std::optional<int> firmware = host.FirmwareOf(myTest->deviceID))
        device.firmware = QString::number(*firmware);
    // The order of the two conditions matters: the context is dereferenced only when there is one.
    // Both failures leave their reason in the same error string, so one message serves for either.
    if (!context
        || !WriteStandardExport(format, {{&*myTest, QString(), device}}, *context, path, &error)) {
        ReportFailed(QStringLiteral("details export failed"), error);
        Changed();
        return false;
    }
    qCInfo(lcDetails).noquote() << "export written to" << path;
    view.message.clear();
    view.exportNote = T(QStringLiteral("details export made")) + QStringLiteral(": ")
                      + QDir::toNativeSeparators(path);
    ++view.exportNotes;
    Changed();
    return true;
}

// With no save folder set, the naming helper gets "." and only the file name of its answer is
// used. Without a test, or when the helper returns nothing, the name is made from the clock:
// 1700000000 gives "IPCResult_export_1700000000" plus the format's extension.
QString DetailsDesktop::ExportSuggestion(StandardFormat format) const
{
    const QString folder = host.Store().basicParamsData.savePath;
    const QString stem =
        QStringLiteral("IPCResult_export_%1").arg(UnixNow()) + FileExtension(format);
    if (!myTest)
        return folder.isEmpty() ? stem : QDir(folder).filePath(stem);
    ExportContext naming;
    naming.manufacturerName = [this](const QString& uid) { return host.GetManuf(uid); };
    const QString path =
        SuggestedExportPath(format, {{&*myTest, QString(), {}}},
                            folder.isEmpty() ? QStringLiteral(".") : folder, naming);
    if (path.isEmpty())
        return folder.isEmpty() ? stem : QDir(folder).filePath(stem);
    return folder.isEmpty() ? QFileInfo(path).fileName() : path;
}

QString DetailsDesktop::CertificateSuggestion() const
{
    const QString name = QStringLiteral("IPCResult_result_%1.pdf").arg(UnixNow());
    const QString folder = host.Store().basicParamsData.savePath;
    return folder.isEmpty() ? name : QDir(folder).filePath(name);
}

// Every step of a report runs under the same task name, and each schedules its successor only when
// it runs. Cancelling that one name in the destructor therefore ends the whole chain.
void DetailsDesktop::Step(std::function<void()> next)
{
    host.Timers().RunOnce(kReportTask, kReportStep, std::move(next));
}

// The version goes up even when the text is the same, so a second identical failure can still be
// noticed.
void DetailsDesktop::Message(const QString& text)
{
    view.message = text;
    ++view.messageVersion;
}

void DetailsDesktop::ReportFailed(const QString& key, const QString& detail)
{
    Message(detail.isEmpty() ? T(key) : T(key) + QStringLiteral(": ") + detail);
}

// Called before SendEmail, so that a result reported from within that call already finds the mail
// counted.
void DetailsDesktop::MailStarted()
{
    ++pendingMails;
}

// Mails can end before or after the steps that sent them. The flag is released here only when no
// mail is pending and the steps are over; otherwise EndReportSequence does it. If the doctor's
// mail ends while the results mail is still to come, the count is 0 but sequenceRunning keeps the
// report blocked. The count stops at 0 if an end arrives without a start.
void DetailsDesktop::MailEnded(bool sent, const QString& message)
{
    pendingMails = std::max(0, pendingMails - 1);
    if (!sent)
        ReportFailed(QStringLiteral("details mail failed"), message);
    if (pendingMails == 0 && !sequenceRunning)
        isEmailing = false;
    Changed();
    if (mailEnded)
        mailEnded(sent, message);
}

// Runs as a chain of tasks: lay out the page, capture the image, make the certificate if one is
// due, mail the doctor if corporate, then write the CSV and send the results mail. Each branch
// must reach serviceMail, because only its last step ends the sequence; a branch that stopped
// earlier would leave isEmailing set and later clicks ignored.
void DetailsDesktop::ClickedPDF()
{
    if (isEmailing || !myTest)
        return;
    const CompletedTests test = *myTest;
    AuditTrail::Record(AuditAction::kResultReported, AuditTrail::TestObject(test));
    const bool corporate = host.Store().basicParamsData.isCorporate;
    // The phone keeps a certificate of every report; the desktop makes one for corporate mail.
    const bool certificate = corporate || host.IsBluetooth();
    const ReportRun run = BeginReport();
    const std::int64_t t = run.t;
    const QString folder = run.folder;
    const std::shared_ptr<ReportPage> report = run.page;
    // Shared by the steps: each fills in the path it produced and later ones read it. The lambdas
    // hold it by shared pointer, so it lives until the last step is gone.
    auto files = std::make_shared<ReportFiles>();
    auto finish = [this] { EndReportSequence(); };
    // The report is of the test shown when it was asked for, even if the operator steps on
    // or closes the screen while its steps run.
    auto serviceMail = [this, test, folder, report, files, finish] {
        files->csv = SaveResultsCsv(&test, folder);
        // The CSV is the last file to be made, so the listener is told here, with the full set and
        // before the results mail is sent.
        lastReport = *files;
        if (reportWritten)
            reportWritten(lastReport);
        Step([this, test, report, files, finish] {
            IMailSender& mail = host.Mail();
            const auto fw = host.FirmwareOf(test.deviceID);
            mail.SetDeviceName(host.GetManuf(test.deviceID));
            mail.SetResultFields(
                {report->timeLabel, host.LocationText(), fw ? QString::number(*fw) : QString()});
            MailStarted();
            mail.SendEmail(files->image, files->csv, false);
            AuditMailed(test, QStringLiteral("results mailbox"));
            finish();
        });
    };
    Step([this, report, files, folder, t, corporate, certificate, test, serviceMail] {
        SetReportScreen(*report, true, host.CurrentUser(), t);
        Step([this, report, files, folder, t, corporate, certificate, test, serviceMail] {
            files->image = Capture(*report, folder, t);
            if (!certificate) {
                Step(serviceMail);
                return;
            }
            Step([this, report, files, folder, t, corporate, test, serviceMail] {
                IReportRenderer* r = host.Renderer();
                files->certificate =
                    r ? r->CreatePDF(*report, host.CurrentUser(), test.timeDateUnix, t, folder)
                      : QString();
                if (!corporate) {
                    Step(serviceMail);
                    return;
                }
                Step([this, files, serviceMail, test] {
                    MailStarted();
                    host.Mail().SendEmail(files->image, files->certificate, true);
                    AuditMailed(test, QStringLiteral("doctor"));
                    Step(serviceMail);
                });
            });
        });
    });
}

// Written as the mail is handed to the sender; whether it arrived is reported later through
// MailEnded.
void DetailsDesktop::AuditMailed(const CompletedTests& test, const QString& to)
{
    AuditTrail::Record(AuditAction::kResultMailed, AuditTrail::TestObject(test), {},
                       {{QStringLiteral("to"), to}});
}

// Captures the same page twice, with the second argument of SetReportScreen first true and then
// false, and mails both images together.
void DetailsDesktop::ClickedEmail()
{
    if (!host.Store().basicParamsData.isCorporate || isEmailing || !myTest)
        return;
    const ReportRun run = BeginReport();
    const std::int64_t t = run.t;
    const QString folder = run.folder;
    const std::shared_ptr<ReportPage> report = run.page;
    const CompletedTests test = *myTest;
    Step([this, report, folder, t, test] {
        SetReportScreen(*report, true, host.CurrentUser(), t);
        const QString first = Capture(*report, folder, t);
        // Both passes change the same shared page, so the first image has to be captured before
        // this step sets the page up again.
        Step([this, report, folder, t, first, test] {
            SetReportScreen(*report, false, host.CurrentUser(), t);
            const QString second = Capture(*report, folder, t);
            Step([this, first, second, test] {
                MailStarted();
                host.Mail().SendEmail(first, second, true);
                AuditMailed(test, QStringLiteral("doctor"));
                EndReportSequence();
            });
        });
    });
}

// Takes copies of the test and the page now, so the step shares what was on the screen at the
// click even if another test is loaded before it runs. It does not touch isEmailing, so it neither
// waits for a report nor blocks one.
void DetailsDesktop::ClickedShareMobile()
{
    if (!myTest)
        return;
    const CompletedTests test = *myTest;
    const std::int64_t t = UnixNow();
    const QString folder = host.TempFolder();
    PrepareReport();
    auto report = std::make_shared<ReportPage>(page);
    // After the frame is drawn: the capture shows what the screen shows.
    Step([this, test, t, folder, report] {
        QDir().mkpath(folder);
        SetReportScreen(*report, true, host.CurrentUser(), t);
        const QString image = Capture(*report, folder, t);
        const QString csv = SaveResultsCsv(&test, folder);
        IShareSheet* sheet = host.ShareSheet();
        Shared(sheet ? sheet->Share({image, csv})
                     : IShareSheet::Result{false, {}, QStringLiteral("no share sheet")});
    });
}

void DetailsDesktop::ClickedSharPointsMobile()
{
    if (!myTest)
        return;
    const CompletedTests test = *myTest;
    const QString folder = host.TempFolder();
    Step([this, test, folder] {
        QDir().mkpath(folder);
        const QString csv = SaveResultsCsv(&test, folder);
        IShareSheet* sheet = host.ShareSheet();
        Shared(sheet ? sheet->Share({csv})
                     : IShareSheet::Result{false, {}, QStringLiteral("no share sheet")});
    });
}

// Works only on the phone and while the panel is shown. Detection is switched off before the
// archive moves, and the flash is published before StepArchive, which may load another test into
// this screen.
void DetailsDesktop::Swiped(bool right)
{
    if (!host.IsBluetooth() || !view.shown)
        return;
    host.SwipeDetectionOff();
    view.whiteFlash = true;
    ++view.flashPlays;
    host.Timers().RunOnce(kFlashTask, kFlashSeconds + kFlashLinger, [this] {
        view.whiteFlash = false;
        Changed();
    });
    Changed();
    host.StepArchive(right);
}

// There are three outcomes: success lists the shared files, a failure with a text shows it, and a
// result that is neither, with no error text, leaves message and note as they were.
void DetailsDesktop::Shared(const IShareSheet::Result& result)
{
    if (result.ok) {
        view.message.clear();
        view.shareNote = result.files.join(QStringLiteral(", "));
        ++view.shareNotes;
    } else if (!result.error.isEmpty()) {
        ReportFailed(QStringLiteral("details share failed"), result.error);
    }
    Changed();
}

// Callers must have checked isEmailing and myTest. The flags are set and published first, so the
// window can show the report as busy before the page is built. The time is read once for all files
// of the run, the page is copied so a newly loaded test cannot alter it, and the folder is created
// before anything is captured into it.
DetailsDesktop::ReportRun DetailsDesktop::BeginReport()
{
    isEmailing = true;
    sequenceRunning = true;
    view.message.clear();
    Changed();
    PrepareReport();
    ReportRun run{UnixNow(), host.TempFolder(), std::make_shared<ReportPage>(page)};
    QDir().mkpath(run.folder);
    return run;
}

QString DetailsDesktop::Capture(const ReportPage& report, const QString& folder, std::int64_t t)
{
    IReportRenderer* renderer = host.Renderer();
    return renderer ? renderer->PrepareImage(report, folder, t) : QString();
}

// Both report chains must end here. Mails still pending keep isEmailing set, and the last of them
// clears it in MailEnded.
void DetailsDesktop::EndReportSequence()
{
    sequenceRunning = false;
    if (pendingMails == 0)
        isEmailing = false;
    Changed();
}

void DetailsDesktop::DeleteElement()
{
    if (!myTest || isExternal)
        return;
    MainDataStorage& store = host.Store();
    auto& archive = store.progress.completedTests;
    // myTest is a clone, so the archived test cannot be found by its pointer; id and start time
    // must both match. If none does, nothing is saved or audited and the screen just closes.
    const auto it = std::find_if(archive.begin(), archive.end(), [this](const TestPtr& t) {
        return t && t->id == myTest->id && t->timeDateUnix == myTest->timeDateUnix;
    });
    if (it != archive.end()) {
        // The position is taken before the erase, which invalidates the iterator, and the pointer
        // copy keeps the test alive. If the save fails, a test removed from position 2 goes back
        // to position 2 and the screen stays open.
        const auto index = it - archive.begin();
        TestPtr removed = *it;
        archive.erase(it);
        if (!store.SaveGameProgress()) {
            // The file still holds the test: keep memory and file telling the same story.
            archive.insert(archive.begin() + index, std::move(removed));
            qCWarning(lcDetails).noquote() << "Cannot save the data store: " + store.LastError();
            ReportFailed(QStringLiteral("details delete not saved"));
            Changed();
            return;
        }
        // Has to come before Hide, which resets myTest.
        AuditTrail::Record(AuditAction::kResultDeleted, AuditTrail::TestObject(*myTest));
    }
    Hide();
    host.ReturnToMenu(true);
    host.DetailsLeft();
}

void DetailsDesktop::ClickedDelete()
{
    if (view.deleteButton)
        deleteConfirm.ClickedButton();
}

void DetailsDesktop::ClickedDeleteConfirmed()
{
    deleteConfirm.HideButton();
    DeleteElement();
}

// Moves the running test into the archive and saves once, after both changes, so the stored data
// does not show it as both running and completed.
void DetailsDesktop::CompleteTest()
{
    MainDataStorage& store = host.Store();
    if (!store.progress.currentTest)
        return;
    store.progress.completedTests.push_back(store.progress.currentTest);
    store.progress.currentTest.reset();
    if (!store.SaveGameProgress())
        qCWarning(lcDetails).noquote() << "Cannot save the data store: " + store.LastError();
}

void DetailsDesktop::Show()
{
    host.Timers().Cancel(kDeactivateTask);
    isHiding = false;
    view.active = true;
    view.shown = true;
    view.backdropAlpha = 1.0;
    view.panelY = kShownY;
    Changed();
}

// A second call during the slide does nothing. The panel leaves `shown` at once but stays `active`
// until the task runs after tweeningTime, so it can still be drawn while it moves out. It also
// clears isExternal, so a loaded file has to be marked again before the next Init.
void DetailsDesktop::Hide()
{
    if (isHiding)
        return;
    isHiding = true;
    isExternal = false;
    myTest.reset();
    hadSample = false;
    view.whyButton = false;
    view.whyShown = false;
    view.whyText.clear();
    if (host.IsBluetooth())
        host.SwipeDetectionOff();
    DrawGraphs();
    view.draggable = false;
    view.backdropAlpha = 0;
    view.shown = false;
    view.panelY = kHiddenY;
    host.Timers().RunOnce(kDeactivateTask, tweeningTime, [this] {
        view.active = false;
        isHiding = false;
        Changed();
    });
    Changed();
}

void DetailsDesktop::Return()
{
    view.panelY = kShownY;
    Changed();
}

void DetailsDesktop::CallHidePanel()
{
    Hide();
    host.ReturnToMenu(false);
    host.DetailsLeft();
}

// ---------------------------------------------------------------------------------------------

void ExternalReportPreparator::Prepare(const DetailsDesktop& details, const CompletedTests* test,
                                       ReportPage& page,
                                       const std::function<QString(const QString&)>& tr,
                                       int smoothingAlgorithm)
{
    // Packs the filled view into a Source, so the mapping onto the page exists once, in the other
    // overload. Colours come from curveShown, so a curve hidden on the screen is hidden in the
    // report too.
    Source source;
    const DetailsDesktop::View& v = details.GetView();
    for (int c = 0; c < 4; ++c) {
        source.typeNames[c] = v.lines[c].typeName;
        source.colourFlags[c] = v.lines[c].curveShown;
    }
    // The words are used, not the lines' result texts: a positive desktop line may already hold
    // just the minutes, and with those appended below it would read "23 - 23".
    source.results = details.ResultWords();
    source.maxLabel = v.maxLabel;
    source.verdict = v.verdict;
    source.foundVirus = details.generalFoundVirus;
    source.resultKey = details.ResultKey();
    source.isRaw = ChartRawFlag::isRaw;
    source.smoothingAlgorithm = smoothingAlgorithm;
    source.threshold = test ? DetailsDesktop::ThresholdOf(*test, details.isExternal) : 0;
    Prepare(source, test, page, tr);
}

void ExternalReportPreparator::Prepare(const Source& source, const CompletedTests* test,
                                       ReportPage& page,
                                       const std::function<QString(const QString&)>& tr)
{
    if (!test) {
        qCWarning(lcDetails).noquote() << "cant prepare external data::: myTest = null";
        return;
    }
    page.timeLabel = QuenrixUtils::GetDateTimeString(test->timeDateUnix);
    page.corp_time_swab = page.timeLabel;
    page.maxLabel = source.maxLabel;
    const auto types = TypesOf(*test);
    for (int c = 0; c < 4; ++c) {
        ReportPage::Channel& channel = page.channels[c];
        channel.name = source.typeNames[c];
        // Appends the minutes to the word, so a positive channel with 23 minutes reads as the word
        // followed by " - 23". A channel without a time gets the word alone.
        channel.result =
            source.results[c]
            + (types[c] == AnalizType::none ? QString()
                                            : DetailsDesktop::GetMinuteString(*test, c));
        channel.shown = types[c] != AnalizType::none;
    }
    page.finalResult = source.verdict;
    page.cartridgeName =
        tr(QStringLiteral("tested user name")) + QStringLiteral(": \n") + test->cartridgeID;
    page.sampleName = QString(test->cartridgeID).remove(QChar(0));
    page.deviceName = test->deviceID; // the caller names it as the operator knows it
    // The key comes first because it can also name an invalid, aborted or failed run, while the
    // flag only tells positive from negative.
    if (!source.resultKey.isEmpty())
        page.corp_result = tr(source.resultKey);
    else
        page.corp_result =
            source.foundVirus ? tr(QStringLiteral("positive")) : tr(QStringLiteral("negative"));
    const int rows = RowsOf(*test);
    // With four channels, one row gives 4 values and counts as no points, two rows give 8 and do
    // not. That is the same limit as in BuildCurves.
    page.noPoints = rows * kChannels < 5;
    page.rows = rows;
    std::array<bool, 4> shown = source.colourFlags;
    for (int c = 0; c < 4; ++c)
        shown[c] = shown[c] && types[c] != AnalizType::none;
    if (auto curves = DetailsDesktop::BuildCurves(*test, shown, source.isRaw,
                                                  source.smoothingAlgorithm, source.threshold)) {
        for (int c = 0; c < 4; ++c)
            curves->curves[c].visible = shown[c];
        page.curves = std::move(*curves);
    } else {
        // With too few rows the page still gets a complete curve set: all curves hidden and a time
        // axis for the rows there are.
        page.curves = CurveSet{};
        for (auto& curve : page.curves.curves)
            curve.visible = false;
        page.curves.axis = TimeAxis::SetTime(rows);
    }
}

} // namespace Quenrix
