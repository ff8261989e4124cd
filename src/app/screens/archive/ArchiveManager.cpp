/*
 * Builds the archive list from the store's completed tests and opens the tests chosen in it, one
 * row per non-null test, newest first. Rebuild sorts the store in place, fills the rows and
 * records in ArchiveStorage which row holds which test. Clicked and Step then choose a row and
 * both end in Open, which clears the test's marker, saves if needed and shows the details.
 * currentCounter remembers the last opened row, and gapAt the place of one that has vanished, so
 * stepping survives a rebuild. The export methods read the same rows, so their row numbers are
 * those of the latest rebuild.
 */
#include "app/screens/archive/ArchiveManager.h"

#include "analysis/VirusChecker.h"
#include "app/services/Localization.h"
#include "records/QuenrixUtils.h"
#include "records/RunOutcome.h"
#include "records/exports/ExportModel.h"
#include "records/store/MainDataStorage.h"

#include <QLoggingCategory>

#include <algorithm>

namespace Quenrix {

namespace {

Q_LOGGING_CATEGORY(lcArchive, "quenrix.screens.archive")

constexpr std::int64_t kRowNameBase = 99'999'999'999;

} // namespace

// Badge and text are reset first, so a code outside 0 to 7 leaves no badge and an empty key, not
// those of the previous call.
void MiniPlashkaController::SetResult(int code)
{
    badge = Badge::None;
    textKey.clear();
    switch (code) {
    case 0:
        badge = Badge::Unknown;
        textKey = TrKey("unknown");
        break;
    case 1:
        badge = Badge::Good;
        textKey = TrKey("No virus detected plask");
        break;
    case 2:
        badge = Badge::Bad;
        textKey = TrKey("Virus detected plask");
        break;
    case 3:
        badge = Badge::Invalid;
        textKey = TrKey("covid19invalid");
        break;
    case 4:
        badge = Badge::Valid;
        textKey = TrKey("Valid");
        break;
    case 5:
        badge = Badge::IpcValid;
        textKey = TrKey("IPC_Valid");
        break;
    case 6:
        badge = Badge::IpcInvalid;
        textKey = TrKey("IPC_Invalid");
        break;
    case 7:
        badge = Badge::IpcUnknown;
        textKey = TrKey("IPC_Unknown");
        break;
    default:
        break;
    }
}

// Unlike SetResult, no code yields an empty key: 0 and anything outside 1 to 7 read "unknown".
QString ResultWordKey(int code)
{
    switch (code) {
    case 1:
        return TrKey("negative");
    case 2:
        return TrKey("positive");
    case 3:
        return TrKey("Invalid");
    case 4:
        return TrKey("Valid");
    case 5:
        return TrKey("IPC_Valid");
    case 6:
        return TrKey("IPC_Invalid");
    case 7:
        return TrKey("IPC_Unknown");
    default:
        return TrKey("unknown");
    }
}

// --- ArchiveStorage ------------------------------------------------------------------------

ArchiveStorage::~ArchiveStorage()
{
    // Clears the shared pointer only if it still refers to this object; another storage registered
    // there stays registered.
    if (self == this)
        self = nullptr;
}

void ArchiveStorage::ResetData()
{
    listOfAddedTests.clear();
}

// emplace does not overwrite: a test added twice keeps its first row and the second call only
// logs. ResetData must therefore run before the rows are numbered anew.
void ArchiveStorage::SetElement(const CompletedTests* test, int row)
{
    if (!listOfAddedTests.emplace(test, row).second)
        qCWarning(lcArchive).noquote() << "::Error! ArchiveStorage: SetElement().  Already added!";
}

std::optional<int> ArchiveStorage::GetElement(const CompletedTests* test) const
{
    const auto it = listOfAddedTests.find(test);
    if (it == listOfAddedTests.end()) {
        qCWarning(lcArchive).noquote()
            << "::Error! ArchiveStorage: GetElement().  Cant find element in the list!";
        return std::nullopt;
    }
    return it->second;
}

// --- ArchiveManager ------------------------------------------------------------------------

ArchiveManager::ArchiveManager(IArchiveHost& host_, IArchiveMenu& menu_, ArchiveStorage& storage_)
    : host(host_), menu(menu_), storage(storage_)
{
}

// The screen state is set even when the archive tab is already showing, but the list is then left
// as it is: no rebuild and no jump back to the start.
void ArchiveManager::DisplayArchive()
{
    host.SetScreenState(ScreenState::Archive);
    if (host.IsBluetooth())
        host.HideDebugCurves();
    else
        host.DeselectAll();
    if (menu.ArchiveTabShown())
        return;
    menu.SwitchToArchiveTab();
    Rebuild();
    ++scrollToStart;
}

void ArchiveManager::Rebuild()
{
    // Listeners hear of the reset before the first row is touched and again once the rows are
    // complete, so they never look at a half-built list.
    if (rowsAboutToReset)
        rowsAboutToReset();
    // Stepping goes on from the test last opened, wherever it lands in the new list.
    const TestPtr lastOpened = currentCounter >= 0 && currentCounter < static_cast<int>(rows.size())
                                   ? rows[static_cast<std::size_t>(currentCounter)].test
                                   : nullptr;
    rows.clear();
    std::vector<TestPtr>& tests = host.Store().progress.completedTests;
    // Newest first; empty entries sink to the end. The store keeps this order.
    std::stable_sort(tests.begin(), tests.end(), [](const TestPtr& a, const TestPtr& b) {
        // Two empty entries compare as equal, and an empty one never precedes a test; stable_sort
        // needs this consistent ordering.
        if (!a || !b)
            return a && !b;
        return a->timeDateUnix > b->timeDateUnix;
    });
    // Rows are rebuilt from scratch, so the old map would only point at rows that are gone.
    storage.ResetData();
    // Fetched once for the whole list; without a provider the map is empty and the rows carry no
    // deliveries.
    const DeliveryMarks marks = deliveryMarks ? deliveryMarks() : DeliveryMarks{};
    rows.reserve(tests.size());
    for (const TestPtr& test : tests) {
        if (!test)
            continue;
        TestPlaskDesktop& row = rows.emplace_back();
        row.test = test;
        // Equals the row's index in rows, which RowOf, rowChanged and currentCounter all rely on.
        row.counterNum = static_cast<int>(rows.size()) - 1;
        DisplayPlask(row);
        // A later time gives a smaller number, so ascending names also run newest first:
        // 1,700,000,000 becomes 98299999999, and a test 10 later becomes 98299999989.
        row.name = QString::number(kRowNameBase - test->timeDateUnix);
        row.marker = test->showMarker;
        Mark(row, marks);
        storage.SetElement(test.get(), row.counterNum);
        if (lastOpened && test == lastOpened)
            currentCounter = row.counterNum;
    }
    // If the last opened test was not found again, currentCounter still holds its old index, and
    // that becomes the gap. With A, B, C, D and C opened at 2, removing C leaves A, B, D and gapAt
    // 2: a step forward opens D at 2, a step back opens B at 1.
    gapAt = -1;
    if (lastOpened
        && (currentCounter >= static_cast<int>(rows.size())
            || rows[static_cast<std::size_t>(currentCounter)].test != lastOpened))
        gapAt = currentCounter;
    if (rowsReset)
        rowsReset();
}

void ArchiveManager::Mark(TestPlaskDesktop& row, const DeliveryMarks& marks)
{
    const auto found = marks.find(TestKey(*row.test));
    if (found == marks.end())
        row.deliveries.clear();
    else
        row.deliveries = found->second;
}

void ArchiveManager::DeliveriesChanged()
{
    if (rows.empty() || !deliveryMarks)
        return;
    const DeliveryMarks marks = deliveryMarks();
    for (TestPlaskDesktop& row : rows) {
        // The old list is moved out for comparison; Mark then either clears or assigns the field,
        // so its moved-from state is never read. Only rows whose deliveries differ are reported.
        std::vector<DeliveryMark> was = std::move(row.deliveries);
        Mark(row, marks);
        if (row.deliveries != was && rowChanged)
            rowChanged(row.counterNum);
    }
}

// Compares the number of non-null tests with the rows, then looks for the last opened test by
// pointer. A reloaded store holding new objects thus counts as a mismatch even when the number is
// the same.
bool ArchiveManager::RowsMatchStore() const
{
    const std::vector<TestPtr>& tests = host.Store().progress.completedTests;
    const auto stored =
        std::count_if(tests.begin(), tests.end(), [](const TestPtr& t) { return t != nullptr; });
    if (static_cast<std::size_t>(stored) != rows.size())
        return false;
    if (currentCounter < 0 || currentCounter >= static_cast<int>(rows.size()))
        return true;
    const TestPtr& current = rows[static_cast<std::size_t>(currentCounter)].test;
    return std::find(tests.begin(), tests.end(), current) != tests.end();
}

void ArchiveManager::DisplayPlask(TestPlaskDesktop& row) const
{
    const CompletedTests& test = *row.test;
    const bool phone = host.IsBluetooth();
    row.identifier = test.cartridgeID;
    row.identifierKeys.clear();
    if (test.cartridgeID.isEmpty()) {
        if (phone)
            row.identifierKeys = {TrKey("Not set")};
        else
            row.identifierKeys = {TrKey("assay id"), TrKey("Not set")};
    }
    row.date = QuenrixUtils::GetDateTimeString(test.timeDateUnix);
    row.types = {test.type1, test.type2, test.type3, test.type4};

    row.errorBadge = false;
    row.resultBadge = false;
    row.resultBadgeKey.clear();
    // A stopped or failed run shows how it ended, never a verdict.
    const RunEnd end = RunEndOf(test);
    if (end == RunEnd::Error)
        row.errorBadge = true;
    else if (end == RunEnd::Aborted)
        row.resultBadge = true;
    // Must precede the phone branch, which turns resultBadge on for its rows: the "error aborted"
    // key is meant for aborted runs alone.
    if (row.resultBadge)
        row.resultBadgeKey = TrKey("error aborted");
    row.res = {0, 0, 0, 0};
    const Sample* sample = test.sample ? &*test.sample : nullptr;
    const int threeCovid = host.Store().basicParamsData.isThreeCovidNew;
    if (phone) {
        // The phone has one badge for all outcomes, so the error badge gives way to it; an
        // incomplete run gets code 0, which SetResult shows as Unknown.
        row.errorBadge = false;
        row.resultBadge = true;
        const int code =
            IsIncomplete(end) ? 0
            : sample ? ArchiveBadgeCode(sample, QuenrixUtils::ChannelTypesOf(test), threeCovid)
                     : 1;
        row.badge.SetResult(code);
    } else if (sample && !IsIncomplete(end)) {
        for (std::size_t c = 0; c < row.res.size(); ++c)
            row.res[c] = ChannelResultCode(sample->States[c]);
        // An invalid test has no negative channel: the control failed, so every target reads
        // invalid, and the control itself too.
        const std::optional<Verdict> verdict = ResultVerdict(test, threeCovid);
        if (verdict && verdict->kind == VerdictKind::Invalid) {
            for (std::size_t c = 0; c < row.res.size(); ++c) {
                // Unused channels keep the code from their state. For an invalid test with a
                // target, IPC and two unused channels, the first two become 3 and 6, whatever
                // their states gave.
                if (row.types[c] == AnalizType::none)
                    continue;
                row.res[c] = row.types[c] == AnalizType::IPC ? 6 : 3;
            }
        }
    }
}

// Matches by pointer, and returns -1 without a warning when the test has no row, unlike
// ArchiveStorage::GetElement.
int ArchiveManager::RowOf(const CompletedTests* test) const
{
    for (const TestPlaskDesktop& row : rows)
        if (row.test.get() == test)
            return row.counterNum;
    return -1;
}

void ArchiveManager::Clicked(int row)
{
    if (row < 0 || row >= static_cast<int>(rows.size()))
        return;
    currentCounter = row;
    Open(row);
}

// Moves through the list with wrap-around and opens the row reached; false means there is nothing
// to open. With five rows, +1 from row 4 gives 5 and wraps to 0, while -1 from row 0 gives -1 and
// wraps to 4.
bool ArchiveManager::Step(int delta)
{
    if (rows.empty() || !RowsMatchStore())
        Rebuild();
    const int count = static_cast<int>(rows.size());
    if (count == 0)
        return false;
    int next = currentCounter + delta;
    if (gapAt >= 0)
        next = delta > 0 ? gapAt : gapAt - 1;
    // The gap serves one step only; from here on currentCounter points at a real row again.
    gapAt = -1;
    if (next >= count)
        next = delta > 0 ? 0 : count - 1; // a list that shrank since the last opening
    if (next < 0)
        next = count - 1;
    currentCounter = next;
    Open(next);
    return true;
}

// The index must be valid, as Clicked and Step ensure. The row reference is used until the last
// line, so rowChanged and the menu call must not rebuild the list.
void ArchiveManager::Open(int index)
{
    TestPlaskDesktop& row = rows[static_cast<std::size_t>(index)];
    row.marker = false;
    MainDataStorage& store = host.Store();
    // The row shares the stored object; after a reload of the store it is found by its
    // device and start time instead.
    CompletedTests* stored = nullptr;
    for (const TestPtr& test : store.progress.completedTests) {
        if (test == row.test) {
            stored = test.get();
            break;
        }
    }
    if (!stored) {
        for (const TestPtr& test : store.progress.completedTests) {
            if (test && test->deviceID == row.test->deviceID
                && test->timeDateUnix == row.test->timeDateUnix) {
                stored = test.get();
                break;
            }
        }
    }
    // Read before the markers are cleared below, since it decides whether to save. Row and store
    // may hold separate objects for one test, so both are checked and both cleared. A failed save
    // is logged and the details still open.
    const bool changed = (stored && stored->showMarker) || row.test->showMarker;
    if (stored)
        stored->showMarker = false;
    row.test->showMarker = false;
    if (rowChanged)
        rowChanged(index);
    menu.RecalculateArchiveMarkButton();
    // A large archive takes a while to write: only a cleared marker is worth the save.
    if (changed && !store.SaveGameProgress())
        qCWarning(lcArchive).noquote() << "Unable to save the archive:" << store.LastError();
    host.ShowDetails(row.test, false);
}

namespace {

// The rows' tests, in list order, each once.
std::vector<ExportTest> RowTests(const std::vector<TestPlaskDesktop>& rows, std::vector<int> wanted)
{
    // Sorting restores list order and lets unique drop repeats; rows out of range are skipped.
    // With five rows, 3, 1, 3, 9 yields the tests of rows 1 and 3.
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    std::vector<ExportTest> tests;
    for (int row : wanted) {
        // The export entry holds a plain pointer, so it is valid only while the row, or another
        // owner, keeps the test alive.
        if (row >= 0 && row < static_cast<int>(rows.size()) && rows[row].test)
            tests.push_back({rows[row].test.get(), QString(), {}});
    }
    return tests;
}

} // namespace

bool ArchiveManager::ExportRows(StandardFormat format, std::vector<int> wanted, const QString& path,
                                QString* error) const
{
    const std::vector<ExportTest> tests = RowTests(rows, std::move(wanted));
    if (tests.empty()) {
        if (error)
            *error = QStringLiteral("no archived test is chosen");
        return false;
    }
    if (!exportContext) {
        if (error)
            *error = QStringLiteral("the standard exports are not set up");
        return false;
    }
    // From here the provider and the writer receive the caller's error pointer, so the reason for
    // a failure is theirs to fill in.
    const std::optional<ExportContext> context = exportContext(error);
    if (!context || !WriteStandardExport(format, tests, *context, path, error))
        return false;
    qCInfo(lcArchive).noquote() << tests.size() << "archived tests exported to" << path;
    return true;
}

QString ArchiveManager::ExportSuggestion(StandardFormat format, std::vector<int> wanted) const
{
    const QString folder = host.Store().basicParamsData.savePath;
    const std::vector<ExportTest> tests = RowTests(rows, std::move(wanted));
    ExportContext naming;
    if (exportContext) {
        // A missing context is no failure here: the name is then built from default naming, and no
        // error text is requested.
        if (std::optional<ExportContext> context = exportContext(nullptr))
            naming = std::move(*context);
    }
    const QString path =
        SuggestedExportPath(format, tests, folder.isEmpty() ? QStringLiteral(".") : folder, naming);
    // Only the file name is taken from the suggested path, and the folder is put back below. With
    // no save folder set, "." merely stands in for the call and the result is a bare file name.
    const QString name = path.isEmpty()
                             ? QStringLiteral("IPCResult_archive") + FileExtension(format)
                             : path.section(u'/', -1);
    return folder.isEmpty() ? name : folder + u'/' + name;
}

} // namespace Quenrix
