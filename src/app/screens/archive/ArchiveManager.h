#pragma once

#include "app/phone/ScreenState.h"
#include "records/exports/StandardExport.h"
#include "records/store/StoreRecords.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

// The archive: the completed tests of the data store as a list of plain rows, newest first,
// for a list model to show (ten thousand archived tests are ten thousand small records, not
// widgets). The main menu owns one and builds it when the archive tab opens; opening a row
// (Clicked) or stepping through the archive hands the test to the details screen and clears
// its new-result marker in the store. UI thread only.
namespace Quenrix {

class MainDataStorage;

// The archive list badge (BLE setting) by verdict code: which badge is shown and its text.
struct MiniPlashkaController {
    enum class Badge { None, Unknown, Good, Bad, Invalid, Valid, IpcValid, IpcInvalid, IpcUnknown };

    Badge badge = Badge::None;
    QString textKey; // localization key; empty for badges without a text

    // 0 unknown, 1 good, 2 bad, 3 invalid, 4 valid, 5..7 the IPC badges, others nothing.
    void SetResult(int code);
};

// The result word key of one channel by its per-channel result code ("negative", ...).
QString ResultWordKey(int code);

// Where an archived result went: one mark per laboratory system it was queued for.
struct DeliveryMark {
    enum class State { Delivered, Waiting, Refused }; // refused: refused or held
    QString destination;                              // shown as it stands: "HL7", "FHIR"
    State state = State::Waiting;
    friend bool operator==(const DeliveryMark&, const DeliveryMark&) = default;
};
// Every test's marks by its key ("DEVICE/UNIXTIME"), so each row finds its own in one look-up.
using DeliveryMarks = std::unordered_map<QString, std::vector<DeliveryMark>>;

// One archive row: the test it shows and what the row displays.
struct TestPlaskDesktop {
    TestPtr test;               // the stored test itself (shared with the store's list)
    int counterNum = 0;         // position in the list, 0 = newest
    QString name;               // 99999999999 - timeDateUnix: rows ordered by name run newest first
    QString identifier;         // the cartridge ID; empty: identifierKeys are shown instead
    QStringList identifierKeys; // localization keys, shown joined by spaces
    QString date;               // GetDateTimeString(timeDateUnix)
    bool errorBadge = false;
    bool resultBadge = false;
    MiniPlashkaController badge; // BLE setting: the verdict badge
    // Desktop: the aborted/stopped badge's text key when resultBadge is shown.
    QString resultBadgeKey;
    std::array<int, 4> res{};             // per-channel result codes (desktop, with a sample)
    std::array<AnalizType, 4> types{};    // the channel targets, for the names beside res
    bool marker = false;                  // a result not opened yet
    std::vector<DeliveryMark> deliveries; // none: not queued for any laboratory system
};

// Which row shows which stored test (by object identity).
class ArchiveStorage {
public:
    ArchiveStorage() = default;
    ~ArchiveStorage();
    ArchiveStorage(const ArchiveStorage&) = delete;
    ArchiveStorage& operator=(const ArchiveStorage&) = delete;

    // The registered instance (the main menu registers its own when none is).
    static ArchiveStorage* Self() { return self; }
    void Register() { self = this; }

    void ResetData();
    // A test already present is logged and kept as it was.
    void SetElement(const CompletedTests* test, int row);
    // The row of a test, or nullopt (logged).
    std::optional<int> GetElement(const CompletedTests* test) const;
    std::size_t Size() const { return listOfAddedTests.size(); }

    std::unordered_map<const CompletedTests*, int> listOfAddedTests;

private:
    static inline ArchiveStorage* self = nullptr;
};

// What the archive needs from the core and the other screens.
class IArchiveHost {
public:
    virtual ~IArchiveHost() = default;
    virtual bool IsBluetooth() const = 0;
    virtual MainDataStorage& Store() = 0;
    virtual void SetScreenState(ScreenState state) = 0;
    virtual void DeselectAll() = 0;     // desktop: the cluster view's selection
    virtual void HideDebugCurves() = 0; // phone: the selected device screen's debug curves
    // Opens the test in the details screen; isExternal: loaded from a file.
    virtual void ShowDetails(const TestPtr& test, bool isExternal) = 0;
};

// The menu the archive lives on.
class IArchiveMenu {
public:
    virtual ~IArchiveMenu() = default;
    virtual bool ArchiveTabShown() const = 0;
    virtual void SwitchToArchiveTab() = 0;
    virtual void RecalculateArchiveMarkButton() = 0;
};

class ArchiveManager {
public:
    ArchiveManager(IArchiveHost& host, IArchiveMenu& menu, ArchiveStorage& storage);

    // Shows the archive: deselects (desktop), switches the menu to the archive tab and, unless
    // it was showing already, rebuilds the rows from the store, newest first.
    void DisplayArchive();
    // Sorts the store's list newest first (stable) and builds the rows from it.
    void Rebuild();
    // The operator opened a row.
    void Clicked(int row);
    // Moves currentCounter by +1 / -1 with wrapping and opens that test; false when the
    // archive is empty. Rows that no longer match the store (a test deleted, a run archived
    // while the list was not shown) are rebuilt first.
    bool Step(int delta);

    const std::vector<TestPlaskDesktop>& Rows() const { return rows; }
    // The row of a stored test, or -1.
    int RowOf(const CompletedTests* test) const;

    // The position of the row last opened; -1 before any.
    int currentCounter = -1;

    // Told before and after the rows are rebuilt (the model resets), and after one row changed.
    std::function<void()> rowsAboutToReset;
    std::function<void()> rowsReset;
    std::function<void(int row)> rowChanged;
    // Where each test went (the session sets it when results are delivered); read at each
    // rebuild and on DeliveriesChanged.
    std::function<DeliveryMarks()> deliveryMarks;
    // The outbox moved on: the rows take their new marks, each changed row told by rowChanged.
    void DeliveriesChanged();

    // Counts the "scroll to the start" requests of the list.
    int scrollToStart = 0;

    // The standard exports of several archived tests into one file (a day's runs as one RDML
    // file, say). The session sets the context (unset: the archive offers no export).
    std::function<std::optional<ExportContext>(QString* error)> exportContext;
    bool CanExport() const { return static_cast<bool>(exportContext); }
    // The tests of `rows` (list positions; out-of-range ones are ignored), newest first, into
    // `path`. False with *error when nothing was written.
    bool ExportRows(StandardFormat format, std::vector<int> rows, const QString& path,
                    QString* error) const;
    // The file the export dialog proposes: named after the first test's sample file, in the
    // results folder.
    QString ExportSuggestion(StandardFormat format, std::vector<int> rows) const;

private:
    void DisplayPlask(TestPlaskDesktop& row) const;
    static void Mark(TestPlaskDesktop& row, const DeliveryMarks& marks);
    void Open(int row);
    bool RowsMatchStore() const;

    IArchiveHost& host;
    IArchiveMenu& menu;
    ArchiveStorage& storage;
    std::vector<TestPlaskDesktop> rows;
    // After a rebuild in which the test last opened was gone: the position its follower took,
    // so that one step on reaches the neighbours it had. -1 otherwise.
    int gapAt = -1;
};

} // namespace Quenrix
