// The options screen's presenter against a data store in a temporary folder, a fake host and
// a virtual clock.
#include "app/screens/options/OptionsDesktop.h"
#include "app/screens/options/CorporateSetupScreen.h"
#include "app/services/Localization.h"
#include "app/services/Scheduler.h"
#include "app/services/ShareSheet.h"
#include "records/FileBytes.h"
#include "records/QuenrixUtils.h"
#include "records/store/MainDataStorage.h"
#include "records/store/StoreCodec.h"
#include "support/Accounts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace Quenrix {
namespace {

const QString kAdminPassword = QStringLiteral("s3cret!");
const QString kManualCode = QStringLiteral("12345678");
const QString kDebugCode = QStringLiteral("4321");

using Testing::Account;

// The fixture is itself the host the presenter calls back into. The store, clock and settings are
// real objects the tests can reach, while calls to the rest of the application only raise a
// counter or set a member. options is declared last, so the presenter is destroyed before the
// store and scheduler it reaches through the host.
class Options : public ::testing::Test, public IOptionsHost {
protected:
    Options() : store({folder.path(), QuenrixUtils::GetMd5Hash(kAdminPassword), false, {}})
    {
        store.progress = GameProgressData::Default(QuenrixUtils::GetMd5Hash(kAdminPassword));
        // The account list starts with Admin in row 0 and this operator in row 1; the account
        // tests below rely on these positions and on the password "pw".
        store.progress.users.push_back(Account(QStringLiteral("nurse"), QStringLiteral("pw")));
        // The store's Init() is not run here, so the code table is set by hand. The default code
        // test looks its codes up in it and Init() of the presenter shows its version.
        store.basicCodes = JsonWizardCoder::BuiltIn();
        options = std::make_unique<OptionsDesktop>(
            *this, OptionsDesktop::Settings{kManualCode, kDebugCode, QStringLiteral("Qx")});
        // This first Init() already raises counters such as deselects. Tests therefore compare
        // with a count taken beforehand or reset the counter, instead of expecting absolute
        // numbers after a later Init().
        options->Init();
    }

    // IOptionsHost
    MainDataStorage& Store() override { return store; }
    Scheduler& Timers() override { return scheduler; }
    bool AdminRights() const override { return admin; }
    void DeselectAll() override { ++deselects; }
    void HideSelectedCharts() override { ++chartsHidden; }
    void ClearCurrentGadgets() override { ++gadgetsCleared; }
    void ClusterInit() override { ++clusterInits; }
    void ReinitMultiCharts() override { ++multiChartInits; }
    void SetRendererAntialiasing(int level) override { antialiasing = level; }
    int CurAlgor() const override { return curAlgor; }
    void SetCurAlgor(int algorithm) override { curAlgor = algorithm; }
    QString Language() const override { return language; }
    // Records the call before deciding, so refused codes are seen too. A code is accepted only
    // when its language name leads back to a code; otherwise language keeps its value and the
    // presenter gets false.
    bool SetLanguage(const QString& code) override
    {
        languageCalls.push_back(code);
        if (Localization::CodeOfLanguageName(Localization::LanguageName(code)).isEmpty())
            return false;
        language = code;
        return true;
    }
    void ClearManualDistribution() override { ++distributionCleared; }
    void InitManualDistribution() override { ++distributionInits; }
    void ReleaseManualDistribution() override { ++distributionReleased; }
    void RaiseLeavingOptions() override { ++leavingEvents; }
    void RaiseVisitingManualDistribution() override { ++visitingDistribution; }
    void DebugChanged(bool on) override { debugEvents.push_back(on); }
    // Null unless a test creates the screen, which is how the presenter learns that there is no
    // corporate set-up here.
    CorporateSetupScreen* Corporate() override { return corporate.get(); }
    IShareSheet* ShareSheet() override { return share; }

    // Reads the settings back from the file, so a test can tell a stored value from one that is
    // only in memory. A missing file yields the defaults without a failure; where a default is the
    // expected value, SettingsSaved() tells whether anything was written. A file that can't be
    // decoded fails the test but still returns defaults, so the remaining checks run.
    BasicParamsData SavedSettings() const
    {
        QString error;
        const auto bytes = ReadFileBytes(store.FilePath(store.dataVersionFile), &error);
        if (!bytes)
            return BasicParamsData{}; // nothing saved yet: the defaults
        auto settings = StoreCodec::ReadBasicParams(*bytes, &error);
        EXPECT_TRUE(settings) << error.toStdString();
        return settings.value_or(BasicParamsData{});
    }
    bool SettingsSaved() const { return QFile::exists(store.FilePath(store.dataVersionFile)); }
    // Unlike SavedSettings(), this treats a missing file as a failure: a test calls it only after
    // an operation that must have written the progress. The empty fallbacks keep the helper from
    // dereferencing a missing value.
    GameProgressData SavedProgress() const
    {
        QString error;
        const auto bytes = ReadFileBytes(store.FilePath(store.gameProgressFile), &error);
        EXPECT_TRUE(bytes) << error.toStdString();
        auto progress = StoreCodec::ReadGameProgress(bytes.value_or(QByteArray()), &error);
        EXPECT_TRUE(progress) << error.toStdString();
        return progress.value_or(GameProgressData{});
    }
    const OptionsDesktop::View& V() const { return options->GetView(); }
    BasicParamsData& P() { return store.basicParamsData; }

    QTemporaryDir folder;
    MainDataStorage store;
    ManualScheduler scheduler;
    // Tests switch this in mid-run. CanChange() and the edits follow the host's answer, while the
    // enabled flags in the view are checked after another Init().
    bool admin = true;
    int deselects = 0, chartsHidden = 0, gadgetsCleared = 0, clusterInits = 0;
    int multiChartInits = 0, antialiasing = -1, curAlgor = 0;
    int distributionCleared = 0, distributionInits = 0, distributionReleased = 0;
    int leavingEvents = 0, visitingDistribution = 0;
    QString language = QStringLiteral("en");
    std::vector<QString> languageCalls;
    std::vector<bool> debugEvents;
    std::unique_ptr<CorporateSetupScreen> corporate; // the phone's; none on the desktop
    IShareSheet* share = nullptr;
    std::unique_ptr<OptionsDesktop> options;
};

// --- Rights -----------------------------------------------------------------------------------

// Settings that change a result or where it goes are an administrator's; the rest anyone's.
// For each control, as an operator and as an administrator: whether it is shown enabled and
// whether the presenter lets the change through.
TEST_F(Options, RightsTableOperatorAndAdministrator)
{
    using C = OptionsDesktop::Control;
    using T = OptionsDesktop::Toggle;
    using N = OptionsDesktop::NumberInput;
    // The results folder row needs a directory that exists, because ChosenFolders() refuses
    // others; the change would then look forbidden even to an administrator.
    QTemporaryDir results;
    ASSERT_TRUE(results.isValid());
    // Sends the opposite of the present setting, so a permitted toggle makes a visible difference
    // whatever the default is.
    const auto flip = [this](T t, bool current) { options->SetToggle(t, !current); };
    struct Case {
        const char* name;
        C control;
        bool adminOnly;
        std::function<void()> change;
        std::function<QString()> observe;
    };
    const auto b = [](bool v) { return QString::number(v); };
    // Each row pairs an edit with a place to see its effect. Toggles are observed in the settings,
    // number inputs in the view, since their text reaches the settings only on closing. isAutoLoad
    // is stored inverted as isAutoloadSuspended, so its current state is passed negated. The
    // lambdas capture by reference and read the values when called, not when the table is built.
    const Case cases[] = {
        {"channels", C::channels, true, [&] { options->ClickedChannel(0); },
         [&] { return QString::number(V().channelTypes[0]); }},
        {"treshhold", C::treshhold, true,
         [&] { options->SetNumberInput(N::treshhold, QStringLiteral("77")); },
         [&] { return V().treshhold; }},
        {"ampTime", C::ampTime, true,
         [&] { options->SetNumberInput(N::ampTime, QStringLiteral("77")); },
         [&] { return V().ampTime; }},
        {"ng_multiplier", C::ng_multiplier, true,
         [&] { options->SetNumberInput(N::ng_multiplier, QStringLiteral("77")); },
         [&] { return V().ng_multiplier; }},
        {"algorithm", C::algorithm, true, [&] { options->ClickedAlgorithm(); },
         [&] { return QString::number(curAlgor); }},
        {"threeCovidNew", C::threeCovidNew, true, [&] { options->ClickedThreeCovid(); },
         [&] { return QString::number(P().isThreeCovidNew); }},
        {"isThreeCovid", C::isThreeCovid, true, [&] { flip(T::isThreeCovid, P().isThreeCovid); },
         [&] { return b(P().isThreeCovid); }},
        {"saveAllTests", C::saveAllTests, true, [&] { flip(T::saveAllTests, P().saveAllTests); },
         [&] { return b(P().saveAllTests); }},
        {"exportToLis", C::exportToLis, true, [&] { flip(T::exportToLis, P().exportToLis); },
         [&] { return b(P().exportToLis); }},
        {"resultsFolder", C::resultsFolder, true, [&] { options->ChosenFolders({results.path()}); },
         [&] { return P().savePath; }},
        {"manualMode", C::manualMode, true,
         [&] { options->ClickedHandler(OptionsClicker::ClickType::Show_manual_mode_panel); },
         [&] { return b(V().manualPasswordPanel.shown); }},
        {"manualParameters", C::manualParameters, true, [&] { flip(T::isSaliva, P().isSaliva); },
         [&] { return b(P().isSaliva); }},
        {"defaultKey", C::defaultKey, true,
         [&] { options->ClickedHandler(OptionsClicker::ClickType::Default_key); },
         [&] { return b(V().defaultCodePanel.shown); }},
        {"showDisclaimer", C::showDisclaimer, false,
         [&] { flip(T::showDisclaimer, P().showIntro); }, [&] { return b(P().showIntro); }},
        {"showNonDirectTest", C::showNonDirectTest, false,
         [&] { flip(T::showNonDirectTest, P().isNonDirect); }, [&] { return b(P().isNonDirect); }},
        {"isTutorial", C::isTutorial, false, [&] { flip(T::isTutorial, P().isTutorialEnabled); },
         [&] { return b(P().isTutorialEnabled); }},
        {"isAutoLoad", C::isAutoLoad, false, [&] { flip(T::isAutoLoad, !P().isAutoloadSuspended); },
         [&] { return b(P().isAutoloadSuspended); }},
        {"numClusters", C::numClusters, false,
         [&] { options->SetNumberInput(N::numClusters, QStringLiteral("5")); },
         [&] { return V().numClusters; }},
        {"autoDistrib", C::autoDistrib, false, [&] { flip(T::autoDistrib, P().autoPosition); },
         [&] { return b(P().autoPosition); }},
        {"manualDistribution", C::manualDistribution, false,
         [&] { options->ClickedManualDictribution(); },
         [&] { return b(V().manualDistributionTab); }},
        {"antiAliasing", C::antiAliasing, false, [&] { flip(T::antiAliasing, P().antiAliasing); },
         [&] { return b(P().antiAliasing); }},
        {"language", C::language, false, [&] { options->ClickedSelectLang(QStringLiteral("de")); },
         [&] { return language; }},
    };
    // Ties the table to the Control enum: a control added without a row here fails at once instead
    // of going untested.
    ASSERT_EQ(std::size(cases), OptionsDesktop::kControlCount) << "every control has a row";
    for (const bool isAdmin : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (isAdmin ? " as administrator" : " as operator"));
            // Settings, algorithm and language go back to their starting values for each row,
            // because the row before may have changed them. Init() has to follow, as it copies
            // them and the new rights into the view and closes panels and tabs left open.
            P() = BasicParamsData{};
            curAlgor = 0;
            language = QStringLiteral("en");
            admin = isAdmin;
            options->Init();
            EXPECT_EQ(OptionsDesktop::AdminOnly(c.control), c.adminOnly);
            const bool allowed = isAdmin || !c.adminOnly;
            EXPECT_EQ(V().Enabled(c.control), allowed);
            EXPECT_EQ(options->CanChange(c.control), allowed);
            EXPECT_EQ(V().rightsNoteKey.isEmpty(), isAdmin);
            const QString before = c.observe();
            c.change();
            // The edit must show exactly when it is allowed. For exportToLis, off by default, an
            // operator sees "0" before and after, so the comparison is false like allowed; an
            // administrator sees "0" turn into "1".
            EXPECT_EQ(c.observe() != before, allowed) << before.toStdString();
        }
    }
}

// An operator's refused edits leave nothing changed in the saved settings either.
TEST_F(Options, AnOperatorClosingTheScreenStoresNoResultSetting)
{
    admin = false;
    // Both values differ from the defaults, which are off and 30. If closing wrote defaults or
    // nothing at all, the saved values below would not match.
    P().exportToLis = true;
    P().treshhold = 20;
    options->Init();
    options->SetToggle(OptionsDesktop::Toggle::exportToLis, false);
    options->SetNumberInput(OptionsDesktop::NumberInput::treshhold, QStringLiteral("3"));
    options->ClickedChannel(2);
    options->SetToggle(OptionsDesktop::Toggle::showDisclaimer, false); // anyone's
    // Closing succeeds for an operator and does write the file; the refused edits were dropped
    // earlier, when they were made, so the old result settings are what gets written.
    ASSERT_TRUE(options->ClickedCloseSaveData());
    const BasicParamsData saved = SavedSettings();
    EXPECT_TRUE(saved.exportToLis);
    EXPECT_EQ(saved.treshhold, 20);
    EXPECT_EQ(saved.type3, BasicParamsData{}.type3);
    EXPECT_FALSE(saved.showIntro);
    EXPECT_TRUE(V().exportToLis);
}

// --- Toggles ----------------------------------------------------------------------------------

using T = OptionsDesktop::Toggle;
// One row of the toggle table. setting reads its value from whichever BasicParamsData it is given,
// so the same function checks memory and the saved file. expected is separate from on because a
// setting may be inverted: switching isAutoLoad off sets isAutoloadSuspended to true.
struct ToggleCase {
    const char* name;
    T toggle;
    bool on;
    std::function<bool(const BasicParamsData&)> setting;
    bool expected;
    bool savedAtOnce;
};

// googletest finds this overload through the namespace of the type and prints the case by name;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const ToggleCase& c, std::ostream* os)
{
    *os << c.name;
}

class OptionsToggle : public Options, public ::testing::WithParamInterface<ToggleCase> {};

// Follows a toggle through its three stages: the setting in memory, the file right after the
// click, and the file after closing. The last one holds for each case, whether or not the click
// itself saved.
TEST_P(OptionsToggle, WritesItsSettingAndSaves)
{
    const ToggleCase& c = GetParam();
    // A row whose expected value equals the default would pass even if the toggle did nothing, so
    // it is turned away here.
    ASSERT_NE(c.setting(P()), c.expected) << "the case must change the setting";
    options->SetToggle(c.toggle, c.on);
    EXPECT_EQ(c.setting(P()), c.expected);
    // For a toggle saved only on closing, the file must still give the old value. With
    // antiAliasing switched off there is no file yet, SavedSettings() returns the default true,
    // and true is !expected.
    EXPECT_EQ(c.setting(SavedSettings()), c.savedAtOnce ? c.expected : !c.expected);
    ASSERT_TRUE(options->ClickedCloseSaveData());
    EXPECT_EQ(c.setting(SavedSettings()), c.expected);
}

// The last column separates toggles that write the file on the click from antiAliasing and
// isTutorial, which wait for the screen to close.
const ToggleCase kToggles[] = {
    {"showDisclaimer", T::showDisclaimer, false, [](auto& p) { return p.showIntro; }, false, true},
    {"showNonDirect", T::showNonDirectTest, false, [](auto& p) { return p.isNonDirect; }, false,
     true},
    {"saveAllTests", T::saveAllTests, true, [](auto& p) { return p.saveAllTests; }, true, true},
    {"exportToLis", T::exportToLis, true, [](auto& p) { return p.exportToLis; }, true, true},
    {"isThreeCovid", T::isThreeCovid, true, [](auto& p) { return p.isThreeCovid; }, true, true},
    {"isDirectNew", T::isDirectNew, true, [](auto& p) { return p.isDirectNew; }, true, true},
    {"isPuncture", T::isPuncture, true, [](auto& p) { return p.isPuncture; }, true, true},
    {"isSaliva", T::isSaliva, true, [](auto& p) { return p.isSaliva; }, true, true},
    {"autoLoadOff", T::isAutoLoad, false, [](auto& p) { return p.isAutoloadSuspended; }, true,
     true},
    {"autoDistrib", T::autoDistrib, false, [](auto& p) { return p.autoPosition; }, false, true},
    {"antiAliasing", T::antiAliasing, false, [](auto& p) { return p.antiAliasing; }, false, false},
    {"isTutorial", T::isTutorial, false, [](auto& p) { return p.isTutorialEnabled; }, false, false},
};
// The case name becomes part of the test's name, so it has to be unique in the table and made of
// letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Options, OptionsToggle, ::testing::ValuesIn(kToggles),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(Options, AutoDistributionClearsTheClusterViewAndEnablesTheDistributionButton)
{
    // The constructor's Init() may have cleared gadgets already, so only the difference counts.
    const int before = gadgetsCleared;
    options->SetToggle(T::autoDistrib, false);
    EXPECT_EQ(gadgetsCleared, before + 1);
    EXPECT_TRUE(V().btnAutoDistrib);
    // Switching automatic placement writes the progress file too, not just the settings.
    EXPECT_TRUE(QFile::exists(store.FilePath(store.gameProgressFile)));
    options->SetToggle(T::autoDistrib, true);
    EXPECT_FALSE(V().btnAutoDistrib);
}

TEST_F(Options, AntiAliasingSetsTheRenderer)
{
    // Off asks the renderer for level 0 and on for the store's ANTIALIASING level. The member
    // starts at -1, so the 0 must come from a call.
    options->SetToggle(T::antiAliasing, false);
    EXPECT_EQ(antialiasing, 0);
    options->SetToggle(T::antiAliasing, true);
    EXPECT_EQ(antialiasing, MainDataStorage::ANTIALIASING);
}

// --- Number inputs ----------------------------------------------------------------------------

using N = OptionsDesktop::NumberInput;
// One row of the number table: the text as typed, and the value expected in the setting once the
// screen has closed.
struct NumberCase {
    const char* name;
    N input;
    const char* typed;
    std::function<int(const BasicParamsData&)> setting;
    int stored;
};

void PrintTo(const NumberCase& c, std::ostream* os)
{
    *os << c.name;
}

class OptionsNumber : public Options, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(OptionsNumber, IsClampedAndSavedOnClosing)
{
    const NumberCase& c = GetParam();
    options->SetNumberInput(c.input, QString::fromLatin1(c.typed));
    // Typing alone writes no file. The text stays in the view until ClickedCloseSaveData() parses
    // and clamps it, so half-typed numbers never reach the settings.
    EXPECT_FALSE(SettingsSaved()) << "number inputs are saved when the screen closes";
    ASSERT_TRUE(options->ClickedCloseSaveData());
    EXPECT_EQ(c.setting(P()), c.stored);
    EXPECT_EQ(c.setting(SavedSettings()), c.stored);
}

// Out-of-range values are corrected silently, not refused. ampTime 25 is raised to 30 and 95
// lowered to 90; treshhold and ng_multiplier rise to at least 1. numClusters is different: both 0
// and 13 become 12, so a value that is too small goes to the top and not to the nearest limit.
// Spaces around a number are ignored.
const NumberCase kNumbers[] = {
    {"amp25", N::ampTime, "25", [](auto& p) { return p.ampTime; }, 30},
    {"amp95", N::ampTime, "95", [](auto& p) { return p.ampTime; }, 90},
    {"amp45", N::ampTime, " 45 ", [](auto& p) { return p.ampTime; }, 45},
    {"threshold0", N::treshhold, "0", [](auto& p) { return p.treshhold; }, 1},
    {"thresholdNegative", N::treshhold, "-4", [](auto& p) { return p.treshhold; }, 1},
    {"threshold40", N::treshhold, "40", [](auto& p) { return p.treshhold; }, 40},
    {"ng0", N::ng_multiplier, "0", [](auto& p) { return p.ng_multiplier; }, 1},
    {"ng3", N::ng_multiplier, "3", [](auto& p) { return p.ng_multiplier; }, 3},
    {"clusters0", N::numClusters, "0", [](auto& p) { return p.numClusters; }, 12},
    {"clusters13", N::numClusters, "13", [](auto& p) { return p.numClusters; }, 12},
    {"clusters5", N::numClusters, "5", [](auto& p) { return p.numClusters; }, 5},
};
INSTANTIATE_TEST_SUITE_P(Options, OptionsNumber, ::testing::ValuesIn(kNumbers),
                         [](const auto& param) { return std::string(param.param.name); });

// Closing is all or nothing. The inputs have to be parsed before the first one is stored,
// otherwise the valid 50 would be in the settings although the screen stayed open because of "4x".
TEST_F(Options, UnreadableNumberRefusesToCloseAndStoresNothing)
{
    options->SetNumberInput(N::treshhold, QStringLiteral("50"));
    options->SetNumberInput(N::ampTime, QStringLiteral("4x"));
    EXPECT_FALSE(options->ClickedCloseSaveData());
    // The view names the input that could not be read, so the user can be pointed to it.
    EXPECT_EQ(V().badInput, N::ampTime);
    EXPECT_EQ(P().treshhold, 30);
    EXPECT_FALSE(SettingsSaved());
    EXPECT_EQ(leavingEvents, 0);
    options->SetNumberInput(N::ampTime, QStringLiteral("40"));
    // The refused attempt kept the typed texts: after ampTime is corrected, the 50 typed before it
    // is stored without being entered again.
    EXPECT_TRUE(options->ClickedCloseSaveData());
    EXPECT_EQ(SavedSettings().treshhold, 50);
}

// A manual distribution belongs to a certain number of clusters. Starting from 2, typing 3 with
// automatic placement off clears it once; typing 2 again changes nothing and clears nothing; with
// automatic placement on, even 3 leaves it alone.
TEST_F(Options, ChangedClusterCountClearsTheManualDistributionOnlyWithoutAutoPlacement)
{
    struct Case {
        bool autoPosition;
        const char* typed;
        int clears;
    } const cases[] = {{false, "3", 1}, {false, "2", 0}, {true, "3", 0}};
    for (const Case& c : cases) {
        P().autoPosition = c.autoPosition;
        P().numClusters = 2;
        options->Init();
        // Reset after Init(), so that only what closing does is counted.
        distributionCleared = 0;
        options->SetNumberInput(N::numClusters, QString::fromLatin1(c.typed));
        ASSERT_TRUE(options->ClickedCloseSaveData());
        EXPECT_EQ(distributionCleared, c.clears) << c.autoPosition << " " << c.typed;
    }
}

// --- Closing and opening ----------------------------------------------------------------------

TEST_F(Options, ClosingStoresChannelsLanguageAlgorithmAndRaisesLeaving)
{
    options->ClickedLang(QStringLiteral("ger")); // re-initialises the choosers: first
    options->ClickedChannel(0);                  // none -> fluA
    // The fourth channel is clicked twice to get from none past fluA to fluB, while the second
    // channel is not touched and must keep its default.
    options->ClickedChannel(3);
    options->ClickedChannel(3); // none -> fluB
    options->ClickedAlgorithm();
    ASSERT_TRUE(options->ClickedCloseSaveData());
    const BasicParamsData saved = SavedSettings();
    EXPECT_EQ(saved.type1, AnalizType::fluA);
    EXPECT_EQ(saved.type2, AnalizType::IPC);
    EXPECT_EQ(saved.type4, AnalizType::fluB);
    // The setting holds the language by its stored name in this spelling and not by the code "de";
    // a reader of the file has to expect the name.
    EXPECT_EQ(saved.param_selectedLang, QStringLiteral("Deutch"));
    EXPECT_EQ(saved.curSmoothAlg, 1);
    EXPECT_EQ(multiChartInits, 1);
    EXPECT_EQ(leavingEvents, 1);
    EXPECT_TRUE(QFile::exists(store.FilePath(store.gameProgressFile)));
}

TEST_F(Options, InitShowsTheSettingsAndResetsPanelsAndTabs)
{
    // The panel and both tabs are opened on purpose, so that the checks below show Init() closing
    // them and not merely finding them closed.
    options->ClickedHandler(OptionsClicker::ClickType::Show_manual_mode_panel);
    P().isManual = true;
    P().isDefaultKey = true;
    P().default_code = QStringLiteral("0213");
    P().type1 = AnalizType::MG;
    options->ShowSetFolder();
    options->ShowUsers();
    const int deselectsBefore = deselects;
    options->Init();
    EXPECT_EQ(deselects, deselectsBefore + 1);
    // Charts are hidden by the Init() in the constructor and again by this one, hence at least
    // two; other calls may add to it.
    EXPECT_GE(chartsHidden, 2);
    EXPECT_TRUE(V().mainTab);
    EXPECT_FALSE(V().setFolderTab || V().usersTab || V().langSelectTab);
    EXPECT_FALSE(V().defaultCodePanel.shown || V().manualPasswordPanel.shown);
    EXPECT_TRUE(V().manualElements);
    // Manual mode and the default key exclude each other in the view: with isManual set, the key
    // toggle is not offered even though isDefaultKey is on. The label and the suffix with the code
    // are still shown.
    EXPECT_FALSE(V().defaultKeyToggle);
    EXPECT_EQ(V().defaultKeyLabelKey, QStringLiteral("Default test code"));
    EXPECT_EQ(V().defaultKeySuffix, QStringLiteral(" (0213)"));
    EXPECT_EQ(V().channelLabels[0], QStringLiteral("MG"));
    EXPECT_EQ(V().dbVersionKey, QStringLiteral("database version"));
    EXPECT_EQ(V().dbVersion, store.basicCodes.version);
    EXPECT_EQ(V().numClusters, QStringLiteral("2"));
    EXPECT_TRUE(V().usersButton);
    admin = false;
    options->Init();
    EXPECT_FALSE(V().usersButton);
}

// --- The channel chooser, three-covid and the algorithm ----------------------------------------

TEST(ChannelPlashkaController, ClickCyclesThroughTheTenTargets)
{
    ChannelPlashkaController chooser;
    // The ten types 0 to 9 form a ring: a click on 3 gives 4, and on 9 gives (9 + 1) % 10 = 0.
    for (int type = 0; type <= 9; ++type) {
        chooser.SetCurrent(type);
        chooser.Clicked();
        EXPECT_EQ(chooser.GetCurrent(), (type + 1) % 10) << type;
    }
    // A number outside the ring, as settings might hold it, is not pulled back in. The click
    // leaves it as it is, and the label falls back to "none" instead of reading past the names.
    for (const int outside : {-1, 10, 42}) {
        chooser.SetCurrent(outside);
        chooser.Clicked();
        EXPECT_EQ(chooser.GetCurrent(), outside);
        EXPECT_EQ(chooser.Label(), QStringLiteral("none"));
    }
    chooser.SetCurrent(AnalizType::IPC);
    EXPECT_EQ(chooser.Label(), QStringLiteral("ipc"));
}

TEST_F(Options, ThreeCovidCyclesAndSavesEachClick)
{
    // Starting from 0, four clicks go once round the three states and one step further. The file
    // is read after each of them, because this control does not wait for closing.
    for (const int expected : {1, 2, 0, 1}) {
        options->ClickedThreeCovid();
        EXPECT_EQ(V().threeCovidNew, expected);
        EXPECT_EQ(SavedSettings().isThreeCovidNew, expected);
    }
    // A stored value outside 0 to 2 is shown by Init() and the next click brings it back to 0, so
    // it can't keep counting upwards.
    P().isThreeCovidNew = 7;
    options->Init();
    options->ClickedThreeCovid();
    EXPECT_EQ(SavedSettings().isThreeCovidNew, 0);
}

TEST_F(Options, AlgorithmToggleAlternatesAndLabels)
{
    struct Case {
        // Only 0 leads to 1. Any other number in the table, also 5 and -1, goes back to 0, so the
        // toggle recovers from an algorithm it does not know.
        int before, after;
        const char* label;
    } const cases[] = {{0, 1, "_math"}, {1, 0, "_quest"}, {5, 0, "_quest"}, {-1, 0, "_quest"}};
    for (const Case& c : cases) {
        curAlgor = c.before;
        options->ClickedAlgorithm();
        EXPECT_EQ(curAlgor, c.after) << c.before;
        EXPECT_EQ(V().algSwitcherKey, QString::fromLatin1(c.label)) << c.before;
    }
    // The last case left the label at "_quest". Init() finds no label for 3 and must leave the old
    // one standing rather than blank it.
    curAlgor = 3; // no label of its own: the label stays
    options->Init();
    EXPECT_EQ(V().algSwitcherKey, QStringLiteral("_quest"));
}

// --- Default code and manual mode ---------------------------------------------------------------

TEST_F(Options, DefaultCodeIsParsedBeforeItIsTaken)
{
    using CT = OptionsClicker::ClickType;
    // Short and long codes are parallel lists, so the long form of 0213 sits at the same index.
    // Looking it up keeps the test valid when the built-in table changes, as long as 0213 stays in
    // it.
    QString longCode;
    for (std::size_t i = 0; i < store.basicCodes.shortCodes.size(); ++i)
        if (store.basicCodes.shortCodes[i] == QStringLiteral("0213"))
            longCode = store.basicCodes.longCodes[i];
    ASSERT_EQ(longCode.size(), 16);
    QString wrongDigit = longCode;
    // Raises the last digit by one, with 9 wrapping to 0. The result still has 16 digits, so it
    // can only be refused for its content and not for its length.
    wrongDigit[15] = QChar(u'0' + (longCode[15].unicode() - u'0' + 1) % 10);

    // Refused codes come first. The loop resets the settings only in memory, so after an accepted
    // code the file may still say isDefaultKey, and a refused one following it could not be
    // checked there.
    struct Case {
        QString typed;
        bool accepted;
    } const cases[] = {{wrongDigit, false},
                       {QStringLiteral("12"), false},
                       {QStringLiteral("0213"), true},
                       {longCode, true}};
    for (const Case& c : cases) {
        // The key must be off before each case: the Default_key click opens the panel only then,
        // and switches the key off when it is on.
        P().isDefaultKey = false;
        P().default_code.clear();
        options->Init();
        options->ClickedHandler(CT::Default_key);
        ASSERT_TRUE(V().defaultCodePanel.shown);
        options->SetPanelText(c.typed);
        options->ClickedHandler(CT::Save_new_key);
        EXPECT_EQ(SavedSettings().isDefaultKey, c.accepted) << c.typed.toStdString();
        // A refused code leaves the panel open with its error showing, so the user can try again;
        // an accepted one closes it.
        EXPECT_EQ(V().defaultCodePanel.errorShown, !c.accepted);
        EXPECT_EQ(V().defaultCodePanel.shown, !c.accepted);
        if (c.accepted) {
            // The code is stored as typed, short or long, and is not converted from one form to
            // the other.
            EXPECT_EQ(SavedSettings().default_code, c.typed);
            EXPECT_EQ(V().defaultKeySuffix, " (" + c.typed + ")");
        }
    }
    options->ClickedHandler(CT::Default_key); // on -> off
    EXPECT_FALSE(SavedSettings().isDefaultKey);
    EXPECT_TRUE(V().defaultKeySuffix.isEmpty());
}

TEST_F(Options, ManualModeNeedsThePanelCode)
{
    using CT = OptionsClicker::ClickType;
    options->ClickedHandler(CT::Show_manual_mode_panel);
    ASSERT_TRUE(V().manualPasswordPanel.shown);
    // The near misses are no input, the right code without its last digit, the code reversed, and
    // the code with one digit more. A comparison by prefix in either direction would let one of
    // them through.
    for (const char* wrong : {"", "1234567", "87654321", "123456789"}) {
        options->SetPanelText(QString::fromLatin1(wrong));
        options->ClickedHandler(CT::Apply_manual_mode);
        EXPECT_TRUE(V().manualPasswordPanel.errorShown) << wrong;
        EXPECT_FALSE(P().isManual) << wrong;
    }
    options->SetPanelText(kManualCode);
    options->ClickedHandler(CT::Apply_manual_mode);
    EXPECT_TRUE(SavedSettings().isManual);
    EXPECT_FALSE(V().manualPasswordPanel.shown);
    EXPECT_TRUE(V().manualElements);
    EXPECT_FALSE(V().defaultKeyToggle);
    // The same click has two meanings: with manual mode off it asks for the code, with it on it
    // switches the mode off at once. Only entering the mode needs the code.
    options->ClickedHandler(CT::Show_manual_mode_panel); // on -> off, no panel
    EXPECT_FALSE(V().manualPasswordPanel.shown);
    EXPECT_FALSE(SavedSettings().isManual);
    EXPECT_FALSE(V().manualElements);
}

TEST_F(Options, UnconfiguredManualCodeIsNeverAccepted)
{
    // A second presenter on the same host and store, with settings that carry no manual code.
    // Plain equality would accept an empty input against it, so a missing code has to mean that
    // manual mode can't be entered.
    OptionsDesktop unconfigured(*this, OptionsDesktop::Settings{});
    unconfigured.Init();
    unconfigured.ClickedHandler(OptionsClicker::ClickType::Show_manual_mode_panel);
    unconfigured.SetPanelText(QString());
    unconfigured.ClickedHandler(OptionsClicker::ClickType::Apply_manual_mode);
    EXPECT_FALSE(P().isManual);
}

// --- Debug switches ---------------------------------------------------------------------------

TEST_F(Options, LongPressOfFiveSecondsTogglesDebug)
{
    options->StartLongDebugClick();
    scheduler.Advance(4.9);
    // The press is still short of the limit at 4.9 s, and the next 0.1 s completes the five
    // seconds. The switch happens while the button is held, without waiting for its release.
    EXPECT_FALSE(options->IsDebug());
    scheduler.Advance(0.1);
    EXPECT_TRUE(options->IsDebug());
    EXPECT_TRUE(V().debugElements);
    EXPECT_EQ(debugEvents, std::vector<bool>{true});

    // Released after 4 s, the second press has to cancel its timer. The clock then runs to 6 s
    // after the press; a timer left alive would have fired at 5 s and switched debug off again.
    options->StartLongDebugClick();
    scheduler.Advance(4.0);
    options->EndLongDebugClick();
    scheduler.Advance(2.0);
    EXPECT_TRUE(options->IsDebug());
}

TEST_F(Options, HeaderClickAsksForTheDebugCode)
{
    // A click passed with false is dropped entirely. The clock does not move before the next line,
    // so it must not start the 0.1 s pause either, or the following click would be ignored.
    options->ClickedOptionsHeader(false);
    EXPECT_FALSE(V().debugCodeInput);
    options->ClickedOptionsHeader(true);
    ASSERT_TRUE(V().debugCodeInput);
    EXPECT_EQ(V().debugCodeText, QStringLiteral("????"));
    options->SetDebugCodeText(QStringLiteral("0000"));
    // A wrong code leaves the input open and puts the placeholder back, so the next attempt starts
    // fresh.
    options->EXT_SubmitPassword();
    EXPECT_FALSE(options->IsDebug());
    EXPECT_EQ(V().debugCodeText, QStringLiteral("????"));
    options->SetDebugCodeText(kDebugCode);
    options->EXT_SubmitPassword();
    EXPECT_TRUE(options->IsDebug());
    EXPECT_FALSE(V().debugCodeInput);

    options->ClickedOptionsHeader(true); // within 0.1 s of the last: ignored
    EXPECT_TRUE(options->IsDebug());
    scheduler.Advance(0.1);
    options->ClickedOptionsHeader(true); // debug on: switches it off
    EXPECT_FALSE(options->IsDebug());
    // The host hears of real changes only: one event for on, one for off, and none for the wrong
    // code or the ignored click.
    EXPECT_EQ(debugEvents, (std::vector<bool>{true, false}));
}

TEST_F(Options, DistributionAlgorithmFlips)
{
    // The call returns the new state, and IsNewDistribution() agrees with it; the presenter starts
    // with the old distribution.
    EXPECT_TRUE(options->ChangeDistribAlgor());
    EXPECT_TRUE(options->IsNewDistribution());
    EXPECT_FALSE(options->ChangeDistribAlgor());
}

// --- Language ---------------------------------------------------------------------------------

TEST_F(Options, LanguageButtons)
{
    // The button names are not language codes and are translated first: "jp" stands for "ja" and
    // "ger" for "de". For a name without a translation the host's SetLanguage() must not be called
    // at all.
    struct Case {
        const char* button;
        const char* code; // "" : no switch
    } const cases[] = {{"rus", "ru"}, {"eng", "en"}, {"jp", "ja"},
                       {"ger", "de"}, {"por", "pt"}, {"xx", ""}};
    for (const Case& c : cases) {
        languageCalls.clear();
        const int inits = deselects;
        const int clusters = clusterInits;
        // Removing the file makes the SettingsSaved() check count for this button; otherwise a
        // file from an earlier one would satisfy it.
        QFile::remove(store.FilePath(store.dataVersionFile));
        options->ClickedLang(QString::fromLatin1(c.button));
        const bool known = *c.code != '\0';
        EXPECT_EQ(languageCalls.size(), known ? 1U : 0U) << c.button;
        if (known) {
            EXPECT_EQ(language, QString::fromLatin1(c.code));
        }
        // Only a real switch runs Init() again, seen as one more DeselectAll(). The cluster view
        // is set up anew and the settings are saved in either case, even for the unknown button.
        EXPECT_EQ(deselects, inits + (known ? 1 : 0)) << c.button; // re-initialised
        EXPECT_EQ(clusterInits, clusters + 1) << c.button;
        EXPECT_TRUE(SettingsSaved()) << c.button;
    }
}

TEST_F(Options, LanguageListOnceWithoutPortuguese)
{
    options->ShowLangSelectorScreen();
    // The second call proves that opening the selector rebuilds the list instead of appending to
    // it; with appending, the sizes below would be doubled.
    options->ShowLangSelectorScreen();
    // Every embedded language but Portuguese, which has its direct button instead.
    ASSERT_EQ(V().languages.size(), static_cast<std::size_t>(Localization::Languages().size()) - 1);
    for (const auto& [code, name] : V().languages)
        EXPECT_NE(name, QStringLiteral("Portuguese"));
    ASSERT_EQ(V().directLanguages.size(), 1U);
    EXPECT_EQ(V().directLanguages[0].button, QStringLiteral("por"));
    EXPECT_EQ(V().directLanguages[0].code, QStringLiteral("pt"));
    EXPECT_EQ(V().directLanguages[0].nameKey, QStringLiteral("Portuguese"));
    options->ClickedSelectLang(QStringLiteral("ja"));
    EXPECT_EQ(language, QStringLiteral("ja"));
    EXPECT_TRUE(SettingsSaved());
    options->HideLangSelectorScreen();
    EXPECT_FALSE(V().langSelectTab);
    ASSERT_TRUE(options->ClickedCloseSaveData());
    // As with the language buttons, closing stores the name that belongs to the code chosen, here
    // for "ja".
    EXPECT_EQ(SavedSettings().param_selectedLang, QStringLiteral("Japan"));
}

// --- Results folder ---------------------------------------------------------------------------

TEST_F(Options, ChosenFolderIsValidatedBeforeItIsSaved)
{
    QTemporaryDir results;
    const QString file = QDir(results.path()).filePath(QStringLiteral("plain.txt"));
    {
        // The inner block closes the file before it is used. It exists and is readable, so it can
        // only be refused for not being a directory.
        QFile plain(file);
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    }
    // Refused are an empty choice, an empty path, a relative path, a folder that does not exist
    // and a plain file. The accepted row shows two more rules: only the first path counts, and it
    // is stored cleaned, without the trailing "/./".
    struct Case {
        QStringList paths;
        bool accepted;
    } const cases[] = {
        {{}, false},
        {{QString()}, false},
        {{QStringLiteral("relative/results")}, false},
        {{results.path() + QStringLiteral("/missing")}, false},
        {{file}, false},
        {{results.path() + QStringLiteral("/./"), QStringLiteral("ignored")}, true},
    };
    options->ShowSetFolder();
    EXPECT_EQ(options->FolderBrowserTitle(), QStringLiteral("Qx Results"));
    for (const Case& c : cases) {
        EXPECT_EQ(options->ChosenFolders(c.paths), c.accepted) << c.paths.join(',').toStdString();
        // The accepted row has to stay last. Until then nothing valid was stored, so the saved
        // path must be empty after each refusal.
        EXPECT_EQ(SavedSettings().savePath, c.accepted ? QDir::cleanPath(results.path()) : "");
    }
    EXPECT_EQ(V().savePath, QDir::cleanPath(results.path()));
    EXPECT_EQ(V().limsPath, QDir(QDir::cleanPath(results.path())).filePath("LIMS"));
    EXPECT_TRUE(V().folderErrorKey.isEmpty());
    // The next time the folder browser opens, it starts in the folder stored before.
    EXPECT_EQ(options->FolderBrowserStart(), QDir::cleanPath(results.path()));
}

// --- Doctor's address -------------------------------------------------------------------------

TEST_F(Options, EmailValidation)
{
    struct Case {
        const char* address;
        bool valid;
    } const cases[] = {
        {"a@bc.de", true},   {"A@BC.DE", true},   {" a@bc.de ", true},
        {"a@b.de", false},   {"a@bc.de.", false}, {"a..b@bc.de", false},
        {"a.@bc.de", false}, {".a@bc.de", false}, {"a@bcde", false},
        {"a@bc.d", false},   {"", false},         {"first.last@mail.example.org", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OptionsDesktop::ValidateEmail(QString::fromLatin1(c.address)), c.valid)
            << c.address;

    options->TypingDoctorEmail(QStringLiteral("a@bc.de"));
    EXPECT_EQ(SavedSettings().doctors_email, QStringLiteral("a@bc.de"));
    EXPECT_TRUE(V().galkaEmail);
    // An invalid text does not leave the last good address in place but clears it. While a user
    // edits, the saved address is thus either the one on screen or none.
    options->TypingDoctorEmail(QStringLiteral("a@bc.d"));
    EXPECT_EQ(SavedSettings().doctors_email, QString());
    EXPECT_FALSE(V().galkaEmail);
}

// --- Accounts ---------------------------------------------------------------------------------

class OptionsAccount : public Options {
protected:
    // The base constructor has finished by now, so the presenter exists. Opening the accounts tab
    // fills the rows that Row() searches; without it Row() would find nothing.
    OptionsAccount() { options->ShowUsers(); }
    // Gives the row number that ShowModifyUser() and ClickedDeleteUser() expect. Where a name
    // occurs twice the first row wins, and an unknown name gives -1.
    int Row(const QString& name) const
    {
        const auto& rows = V().accounts.rows;
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].name == name)
                return static_cast<int>(i);
        return -1;
    }
    // Goes through the panel like a user, so the checks of ClickedApplyUser() apply. After a
    // refusal the panel is still open with its message.
    void Add(const QString& login, const QString& password, bool isAdmin)
    {
        options->ShowAddUser();
        options->SetUserLogin(login);
        options->SetUserPassword(password);
        options->SetUserAdminToggle(isAdmin);
        options->ClickedApplyUser();
    }
};

TEST_F(OptionsAccount, ListShowsEveryAccountWithCrownAndDeleteAction)
{
    ASSERT_TRUE(V().usersTab);
    ASSERT_EQ(V().accounts.rows.size(), 2U);
    EXPECT_EQ(V().accounts.rows[0].name, QStringLiteral("Admin"));
    EXPECT_TRUE(V().accounts.rows[0].crown);
    // The crown shows administrator rights, while deletable is a separate rule that protects the
    // account named Admin.
    EXPECT_FALSE(V().accounts.rows[0].deletable);
    EXPECT_FALSE(V().accounts.rows[1].crown);
    EXPECT_TRUE(V().accounts.rows[1].deletable);
}

TEST_F(OptionsAccount, AddFollowsTheChecks)
{
    // Each refused row breaks one rule and meets the others, so its message can only come from
    // that rule. "short!1" has seven characters, one fewer than the eight needed, and taken names
    // are refused for administrators and operators alike. "bob" fails without a password and may
    // be added later, so a refusal must leave no trace of him.
    struct Case {
        const char* login;
        const char* password;
        bool isAdmin;
        const char* message; // "" : added
    } const cases[] = {
        {"", "pw", true, "Please type name"},
        {"bob", "", true, "password not null"},
        {"Admin", "longer!1", true, "Username already exists"},
        {"nurse", "longer!1", false, "Username already exists"},
        {"dave", "short!1", false, "Password too short"},
        {"bob", "password1", true, ""},
        {"carol", "password2", false, ""},
    };
    for (const Case& c : cases) {
        const std::size_t before = store.progress.users.size();
        Add(QString::fromLatin1(c.login), QString::fromLatin1(c.password), c.isAdmin);
        const bool added = *c.message == '\0';
        EXPECT_EQ(store.progress.users.size(), before + (added ? 1 : 0)) << c.login;
        EXPECT_EQ(V().accounts.addModifyPanel, !added) << c.login;
        if (!added) {
            EXPECT_EQ(V().accounts.fields.message.key, QString::fromLatin1(c.message));
        }
    }
    // The two accounts from the fixture and the two accepted rows make four. New accounts go to
    // the end of the list, and the file holds the digest, not the typed password.
    const GameProgressData saved = SavedProgress();
    ASSERT_EQ(saved.users.size(), 4U);
    EXPECT_EQ(saved.users[2]->username, QStringLiteral("bob"));
    EXPECT_TRUE(saved.users[2]->isAdmin);
    EXPECT_EQ(saved.users[2]->userpassword, QuenrixUtils::GetMd5Hash(QStringLiteral("password1")));
    EXPECT_FALSE(saved.users[3]->isAdmin);
    EXPECT_EQ(Row(QStringLiteral("carol")), 3);
}

// Rights are given on purpose: a new account is an operator unless its toggle is ticked.
TEST_F(OptionsAccount, ANewUserIsAnOperatorUnlessTicked)
{
    options->ShowAddUser();
    EXPECT_EQ(V().accounts.addModifyHeader, QStringLiteral("New user"));
    EXPECT_FALSE(V().accounts.isAdminToggle);
    options->SetUserLogin(QStringLiteral("bob"));
    options->SetUserPassword(QStringLiteral("password1"));
    options->ClickedApplyUser();
    ASSERT_EQ(store.progress.users.size(), 3U);
    EXPECT_FALSE(store.progress.users[2]->isAdmin);
    // Opening the panel again after a ticked one starts unticked again.
    options->ShowAddUser();
    // The tick is set and the panel closed without applying. Had it survived, the next account
    // could get administrator rights nobody chose for it.
    options->SetUserAdminToggle(true);
    options->HideAddUser();
    options->ShowAddUser();
    EXPECT_FALSE(V().accounts.isAdminToggle);
}

TEST_F(OptionsAccount, ModifyChangesRightsAndPasswordDigest)
{
    options->ShowModifyUser(Row(QStringLiteral("nurse")));
    EXPECT_EQ(V().accounts.addModifyHeader, QStringLiteral("Modify user"));
    EXPECT_FALSE(V().accounts.loginEditable);
    options->SetUserLogin(QStringLiteral("renamed")); // not editable
    EXPECT_EQ(V().accounts.fields.login, QStringLiteral("nurse"));

    // The rights and the password are applied together or not at all. The tick is set before two
    // refused attempts, and isAdmin must stay false after both of them.
    options->SetUserAdminToggle(true);
    options->ClickedApplyUser(); // empty password: refused
    EXPECT_EQ(V().accounts.fields.message.key, QStringLiteral("password not null"));
    EXPECT_FALSE(store.progress.users[1]->isAdmin);

    options->SetUserPassword(QStringLiteral("new!pw")); // six characters: too short
    options->ClickedApplyUser();
    EXPECT_EQ(V().accounts.fields.message.key, QStringLiteral("Password too short"));
    // The minimum length travels as an argument of the message, so the text can be translated
    // without the number in it.
    EXPECT_EQ(V().accounts.fields.message.arg, QStringLiteral("8"));
    EXPECT_FALSE(store.progress.users[1]->isAdmin);
    EXPECT_EQ(store.progress.users[1]->userpassword, QuenrixUtils::GetMd5Hash("pw"));

    options->SetUserPassword(QStringLiteral("new!pass"));
    options->ClickedApplyUser();
    EXPECT_EQ(V().accounts.fields.message.key, QStringLiteral("data updated"));
    // After a successful change the typed password is removed from the view, so it does not linger
    // in the open panel.
    EXPECT_TRUE(V().accounts.fields.password.isEmpty());
    const GameProgressData saved = SavedProgress();
    EXPECT_TRUE(saved.users[1]->isAdmin);
    EXPECT_EQ(saved.users[1]->userpassword, QuenrixUtils::GetMd5Hash(QStringLiteral("new!pass")));
    EXPECT_FALSE(V().accounts.rows[1].crown); // list rebuilt when the panel closes
    options->HideAddUser();
    EXPECT_TRUE(V().accounts.rows[1].crown);
}

TEST_F(OptionsAccount, AdminKeepsItsRights)
{
    options->ShowModifyUser(Row(QStringLiteral("Admin")));
    // The untick is ignored without a message: the change reports success, yet Admin stays an
    // administrator. This keeps at least one account that can manage the others.
    options->SetUserAdminToggle(false);
    options->SetUserPassword(QStringLiteral("other!pw"));
    options->ClickedApplyUser();
    EXPECT_EQ(V().accounts.fields.message.key, QStringLiteral("data updated"));
    EXPECT_TRUE(SavedProgress().users[0]->isAdmin);
}

TEST_F(OptionsAccount, DeleteRemovesTheFirstOfThatNameButNeverAdmin)
{
    options->ClickedDeleteUser(Row(QStringLiteral("Admin")));
    EXPECT_FALSE(V().accounts.deletePanel);
    // Confirming without an open panel must do nothing; the refused click may not leave Admin
    // marked for deletion.
    options->ConfirmDeleting();
    EXPECT_EQ(store.progress.users.size(), 2U);

    // The panel refuses a name already in use, so the second account is put straight into the
    // store. ShowUsers() then rebuilds the rows to include it.
    auto twin = Account(QStringLiteral("nurse"), QStringLiteral("other"));
    store.progress.users.push_back(twin);
    options->ShowUsers();
    options->ClickedDeleteUser(Row(QStringLiteral("nurse")));
    ASSERT_TRUE(V().accounts.deletePanel);
    EXPECT_EQ(V().accounts.deleteUserName, QStringLiteral("nurse"));
    options->ConfirmDeleting();
    const GameProgressData saved = SavedProgress();
    ASSERT_EQ(saved.users.size(), 2U);
    // Both accounts share a name, so the password digest tells which one is left: the first was
    // deleted and the twin moved up to index 1.
    EXPECT_EQ(saved.users[1]->userpassword, twin->userpassword);
    EXPECT_FALSE(V().accounts.deletePanel);

    options->ClickedDeleteUser(Row(QStringLiteral("nurse")));
    // Going back has to forget the chosen account, not just hide the panel. Otherwise the
    // confirmation after it would still delete the remaining one.
    options->ClickedBackFromDelete();
    options->ConfirmDeleting();
    EXPECT_EQ(store.progress.users.size(), 2U);
}

// The view renders once a change is complete: each account operation tells it once (an added
// account twice: its panel closes, then the list is rebuilt), a refused one not at all, and
// the view it is told of is already the new one.
TEST_F(OptionsAccount, EachOperationTellsTheViewOfItsWholeChange)
{
    // A snapshot of the parts of the view that account operations change. The defaulted comparison
    // covers each field, so a field added here is compared without further work.
    struct Seen {
        std::size_t rows;
        bool usersTab, addModifyPanel, deletePanel;
        QString login, message;
        bool operator==(const Seen&) const = default;
    };
    const auto now = [this] {
        const OptionsDesktop::AccountsView& a = V().accounts;
        return Seen{a.rows.size(), V().usersTab,   a.addModifyPanel,
                    a.deletePanel, a.fields.login, a.fields.message.key};
    };
    int tells = 0;
    Seen seen{};
    // The snapshot is taken inside the notification. If the presenter told the view halfway
    // through a change, it would differ from the state found after the step.
    options->viewChanged = [&] {
        ++tells;
        seen = now();
    };
    struct Step {
        const char* name;
        std::function<void()> act;
        int tells;
    };
    // The steps form one story and can't be reordered: each begins with the panels and accounts
    // the previous ones left. An edit of an input tells once, and so does a refused apply while a
    // panel is open, since its message appears; steps with nothing to act on tell nothing.
    const Step steps[] = {
        {"show", [&] { options->ShowUsers(); }, 1},
        {"add panel", [&] { options->ShowAddUser(); }, 1},
        {"login", [&] { options->SetUserLogin(QStringLiteral("bob")); }, 1},
        {"password", [&] { options->SetUserPassword(QStringLiteral("password1")); }, 1},
        {"admin toggle", [&] { options->SetUserAdminToggle(false); }, 1},
        {"add", [&] { options->ClickedApplyUser(); }, 2},
        {"apply without panel", [&] { options->ClickedApplyUser(); }, 0},
        {"add twice",
         [&] {
             // Four notifications: the panel opens, the login and the password change, and the
             // apply is refused because "bob" was added two steps before. The refusal leaves the
             // panel open, which the next step closes.
             options->ShowAddUser();
             options->SetUserLogin(QStringLiteral("bob"));
             options->SetUserPassword(QStringLiteral("password1"));
             options->ClickedApplyUser();
         },
         4},
        {"close add panel", [&] { options->HideAddUser(); }, 1},
        {"modify bad row", [&] { options->ShowModifyUser(9); }, 0},
        {"modify", [&] { options->ShowModifyUser(Row(QStringLiteral("bob"))); }, 1},
        {"login fixed", [&] { options->SetUserLogin(QStringLiteral("eve")); }, 0},
        {"modify apply refused", [&] { options->ClickedApplyUser(); }, 1},
        {"modify apply",
         [&] {
             // One notification for the typed password and one for the apply. The panel stays open
             // after a change to an existing account, unlike after adding one, so there is no
             // third.
             options->SetUserPassword(QStringLiteral("password2"));
             options->ClickedApplyUser();
         },
         2},
        {"close modify panel", [&] { options->HideAddUser(); }, 1},
        {"delete Admin", [&] { options->ClickedDeleteUser(Row(QStringLiteral("Admin"))); }, 0},
        {"confirm without panel", [&] { options->ConfirmDeleting(); }, 0},
        {"delete", [&] { options->ClickedDeleteUser(Row(QStringLiteral("bob"))); }, 1},
        {"back from delete", [&] { options->ClickedBackFromDelete(); }, 1},
        {"confirm",
         [&] {
             options->ClickedDeleteUser(Row(QStringLiteral("bob")));
             options->ConfirmDeleting();
         },
         2},
        {"hide", [&] { options->HideUsers(); }, 1},
        {"init", [&] { options->Init(); }, 1},
    };
    for (const Step& step : steps) {
        tells = 0;
        step.act();
        EXPECT_EQ(tells, step.tells) << step.name;
        // Steps without a notification leave seen at an older state, so there is nothing to
        // compare.
        if (step.tells > 0) {
            EXPECT_EQ(seen, now()) << step.name;
        }
    }
    EXPECT_EQ(Row(QStringLiteral("bob")), -1);

    // From here on each call must be turned away before it touches the view; even a harmless
    // redraw would raise the counter.
    admin = false;
    tells = 0;
    options->ShowUsers();
    options->ShowAddUser();
    options->ShowModifyUser(0);
    options->ClickedDeleteUser(1);
    options->ConfirmDeleting();
    EXPECT_EQ(tells, 0) << "refused for an operator";
}

TEST_F(OptionsAccount, NonAdministratorsCannotManageAccounts)
{
    // The fixture opened the tab as an administrator. It is closed first, so that the check shows
    // ShowUsers() being refused and not a tab left open.
    options->HideUsers();
    admin = false;
    options->ShowUsers();
    EXPECT_FALSE(V().usersTab);
    const std::size_t before = store.progress.users.size();
    Add(QStringLiteral("mallory"), QStringLiteral("pw"), true);
    EXPECT_EQ(store.progress.users.size(), before);
    options->ClickedDeleteUser(1);
    options->ConfirmDeleting();
    // Going on to type and apply after the refused opening checks that the later steps don't work
    // on their own either.
    options->ShowModifyUser(1);
    options->SetUserPassword(QStringLiteral("pw"));
    options->ClickedApplyUser();
    EXPECT_EQ(store.progress.users.size(), before);
    EXPECT_EQ(store.progress.users[1]->userpassword, QuenrixUtils::GetMd5Hash("pw"));
    EXPECT_FALSE(store.progress.users[1]->isAdmin);
    // Nothing may have been written at all, not even an unchanged copy of the accounts.
    EXPECT_FALSE(QFile::exists(store.FilePath(store.gameProgressFile)));
}

} // namespace
} // namespace Quenrix

namespace Quenrix {
namespace {

// The doctor's address: the toggle opens its section, and only a valid address is kept.
TEST_F(Options, DoctorToggleKeepsOnlyAValidAddressWhileOn)
{
    // The typed text comes first and the toggle second, so the stored result depends on both. A
    // valid address is kept, trimmed, only with the toggle on; switching it off clears even a
    // valid one.
    struct Case {
        const char* typed;
        bool on;
        const char* stored;
    };
    const Case cases[] = {
        {"mori@clinic.jp", true, "mori@clinic.jp"},
        {"  mori@clinic.jp ", true, "mori@clinic.jp"},
        {"mori@clinic", true, ""},
        {"mori@clinic.jp", false, ""},
        {"", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Starting from an older address makes the empty results meaningful: they show that the
        // old one was removed and not that none was there.
        P().doctors_email = QStringLiteral("old@clinic.jp");
        options->Init();
        options->TypingDoctorEmail(QString::fromUtf8(c.typed));
        options->ClickedDoctorToggle(c.on);
        EXPECT_EQ(P().doctors_email, c.stored);
        EXPECT_EQ(SavedSettings().doctors_email, c.stored);
        // The section follows the toggle and not the address: it stays open while the text is
        // invalid, so the user can correct it.
        EXPECT_EQ(V().doctorsMail, c.on);
        EXPECT_EQ(V().doctorsMailMark, c.on);
    }
}

TEST_F(Options, CorporateModeStaysOnOnlyWithACompleteProfile)
{
    // The screen shares the store and clock with the presenter, so what it saves is seen by both.
    // Its login callback is empty because this test never uses the login panel.
    corporate = std::make_unique<CorporateSetupScreen>(scheduler, store, [] {});
    options->Init();
    options->ClickedCorporateToggle(true);
    // An empty profile: the set-up screen opens at once.
    EXPECT_TRUE(V().corporateSetupScreen);
    EXPECT_TRUE(V().corporateSetupButton);
    using F = CorporateSetupScreen::Field;
    corporate->SetInput(F::fullName, QStringLiteral("Aiko Tanaka"));
    // Closing the set-up screen is the moment of decision: the profile is saved in any state, then
    // corporate mode stays on only if the profile is valid.
    options->HideCorporateScreen();
    EXPECT_FALSE(P().isCorporate); // incomplete
    EXPECT_FALSE(V().corporateMark);
    EXPECT_FALSE(V().corporateSetupScreen);
    ASSERT_TRUE(store.progress.currentUser);
    EXPECT_EQ(store.progress.currentUser->fullName, "Aiko Tanaka"); // kept nonetheless

    options->ClickedCorporateToggle(true);
    // The full name is missing from this list on purpose. It was kept from the incomplete attempt,
    // so the profile can become complete only if the screen loads it again.
    const std::pair<F, const char*> fields[] = {{F::userpassword, "corp-Pass-7"},
                                                {F::passport, "TR1234"},
                                                {F::date_of_birth, "1990-01-02"},
                                                {F::email, "aiko@lab.test"},
                                                {F::phone, "0312345678"},
                                                {F::doctors_name, "Dr Mori"},
                                                {F::doctors_email, "mori@clinic.jp"},
                                                {F::address, "1 Chome"},
                                                {F::gender, "F"}};
    for (const auto& [field, text] : fields)
        corporate->SetInput(field, QString::fromUtf8(text));
    options->HideCorporateScreen();
    EXPECT_TRUE(P().isCorporate);
    EXPECT_TRUE(SavedSettings().isCorporate);
    ASSERT_TRUE(SavedProgress().currentUser);
    EXPECT_EQ(SavedProgress().currentUser->userpassword,
              QuenrixUtils::GetMd5Hash(QStringLiteral("corp-Pass-7")));
    options->Init();
    EXPECT_TRUE(V().corporateMark);
    EXPECT_TRUE(V().corporateSetupButton);

    // Switched on again with the profile complete: no set-up screen in the way.
    options->ClickedCorporateToggle(false);
    // Switching off is saved at once and leaves the profile alone, which is why the next switch-on
    // finds it complete.
    EXPECT_FALSE(SavedSettings().isCorporate);
    EXPECT_FALSE(V().corporateSetupButton);
    options->ClickedCorporateToggle(true);
    EXPECT_FALSE(V().corporateSetupScreen);
    EXPECT_TRUE(P().isCorporate);
}

TEST_F(Options, WithoutACorporateScreenCorporateModeCannotBeSwitchedOn)
{
    // The host has no corporate screen here, so there would be no way to enter a profile. The
    // toggle therefore has to be refused instead of leaving the mode on without one.
    options->ClickedCorporateToggle(true);
    EXPECT_FALSE(P().isCorporate);
    EXPECT_FALSE(V().corporateSetupScreen);
}

// Reports success for whatever it is given and keeps each list, so a test can check both that
// sharing happened and which files went out in what order.
class RecordingShare final : public IShareSheet {
public:
    Result Share(const QStringList& files) override
    {
        calls.push_back(files);
        return {true, files, {}};
    }
    std::vector<QStringList> calls;
};

TEST_F(Options, StoreFilesGoThroughTheShareSheet)
{
    RecordingShare sheet;
    options->ClickedShareStoreFiles();
    EXPECT_EQ(V().storeShareError, "no share sheet");
    share = &sheet;
    options->ClickedShareStoreFiles(); // nothing saved yet: no progress file
    // With a store file missing, the sheet must not be called at all; a partial set of files is an
    // error and not a smaller share.
    EXPECT_TRUE(sheet.calls.empty());
    EXPECT_FALSE(V().storeShareError.isEmpty());
    ASSERT_TRUE(store.SaveDataVersion());
    ASSERT_TRUE(store.SaveGameProgress());
    options->ClickedShareStoreFiles();
    ASSERT_EQ(sheet.calls.size(), 1u);
    // The order is part of the expectation: the settings file first, then the progress file. Both
    // are passed in a single call, so they travel together.
    EXPECT_EQ(sheet.calls[0], QStringList({store.FilePath(store.dataVersionFile),
                                           store.FilePath(store.gameProgressFile)}));
    // The successful share has to clear the error left by the two failed attempts, so the view
    // does not show an old error beside the new note.
    EXPECT_TRUE(V().storeShareError.isEmpty());
    EXPECT_FALSE(V().storeShareNote.isEmpty());
}

} // namespace
} // namespace Quenrix
