// The new-test wizard: slide runs per setting and code, Next/Back/Skip, the pause, manual
// mode and the start checks, on a virtual clock with the real start controller.
#include "app/screens/wizard/NewtestDesktop.h"
#include "app/core/TestPreparator.h"
#include "app/core/WizardController.h"
#include "records/store/MainDataStorage.h"
#include "support/NullGadgetHost.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Walks the new-test wizard from opening to the start of a test and checks which slides it lines
// up and which taps it accepts. The fixture plays both hosts: it logs the calls it receives as
// strings and gives out a settings object that tests change before Init builds the slides. From
// there a test enters the sample name and a code, which yields a preset and may append preparation
// slides, until Next on the final slide hands over to the real start controller. Time moves when a
// test advances it, which matters because a quick second Next is ignored and some slides hold Next
// back for a while.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace Quenrix {

// Has to be outside the unnamed namespace: argument-dependent lookup searches the namespace
// SlideSet belongs to. With it a failed comparison names the slide sets instead of printing
// numbers.
void PrintTo(SlideSet set, std::ostream* os)
{
    *os << SlideSetName(set).toStdString();
}

namespace {

using S = SlideSet;

// Stands in for both hosts at once, so calls from the wizard and from the start controller end up
// in one list.
class Wizard : public ::testing::Test, public INewtestHost, public IWizardHost {
protected:
    // Takes the folder's path, so folder is declared before store.
    Wizard() : store({folder.path(), QStringLiteral("0123456789abcdef0123456789abcdef"), false, {}})
    {
        store.Init();
        elementHost.store = &store;
        // A device that passes the start checks: cartridge injected, battery at 80 percent. Tests
        // spoil one of these to get a refusal.
        element.uid = QStringLiteral("1A2B3C");
        element.deviceStatus.assayStatus = AssayStatus::Injected;
        element.deviceStatus.uPercentBatteryCharge = 80;
    }

    // INewtestHost and IWizardHost
    bool IsBluetooth() const override { return phone; }
    Scheduler& Timers() override { return timers; }
    MainDataStorage& Store() override { return store; }
    // The prefix shows in the expected texts which part went through translation; the support
    // line, for instance, carries none.
    QString Translate(const QString& key) const override { return QStringLiteral("T:") + key; }
    QString SupportLine() const override { return QStringLiteral("support 555"); }
    GadgetElement* SingleSelectedElement() override { return selected; }
    void ResetErrors(GadgetElement*) override { calls.push_back("reset errors"); }
    void HideAllButMenuAndWorkingScreens() override { calls.push_back("hide"); }
    void SetScreenState(ScreenState s) override
    {
        // Logged by number, as in "state 5" on opening and "state 2" on closing on the phone.
        calls.push_back("state " + std::to_string(static_cast<int>(s)));
    }
    void SelectedDeviceNeedUpdate() override { calls.push_back("device update"); }
    void SwipeDetectionOff() override { calls.push_back("swipe off"); }
    void InitScanner() override { calls.push_back("scanner init"); }
    void StartScan() override { calls.push_back("scan"); }
    void StartTutorialClip(const QString& clip) override
    {
        calls.push_back("clip start " + clip.toStdString());
    }
    void StopTutorialClip(const QString& clip) override
    {
        calls.push_back("clip stop " + clip.toStdString());
    }
    TestPtr PrepareTest(GadgetElement& el, const QString& name,
                        const std::optional<WizardSelectedPreset>& preset) override
    {
        // Uses the real preparator with the fixture's store, so the start test checks an actual
        // record. The lambda returns a constant to keep results the same from run to run.
        return TestPreparator::PrepareTest(el, name, preset,
                                           {store, [] { return 1.7e9; }, phone, {}});
    }
    void SaveGameProgress() override { calls.push_back("save"); }
    // Really stores the test, unlike the calls that are just logged, so it can be compared with
    // the element's own.
    void SetCurrentTest(const TestPtr& test) override { store.progress.currentTest = test; }
    void StartTest(GadgetElement&, int seconds) override
    {
        // The seconds are part of the logged text, so "start 2400" checks the duration as well as
        // the call.
        calls.push_back("start " + std::to_string(seconds));
    }
    void SetReady(GadgetElement*) override { calls.push_back("ready"); }
    void ShowSelectedDevice() override { calls.push_back("show device"); }

    // A reference into the store. The tests change it before opening the wizard, as the slides are
    // chosen in Init.
    BasicParamsData& Settings() { return store.basicParamsData; }
    // Needs an opened wizard: before Init there may be no slide to index.
    const WizardElement& Shown() const { return *wiz.Slides()[wiz.CurFrameIndex()]; }
    // Looks for the exact text and ignores order and number, so tests clear the list first when
    // they need to know which step made a call.
    bool Called(const std::string& call) const
    {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    // Opens the wizard and walks to the code slide, out of the guard and the pauses.
    void ToCodeSlide()
    {
        wiz.Init(false);
        // The limit of ten turns makes a wizard that never gets to the code slide fail at the
        // check below instead of looping forever.
        for (int i = 0; i < 10 && !Shown().isCodeParser; ++i) {
            // Long enough for both the pause on a slide and the much shorter guard against double
            // taps.
            timers.Advance(NewtestDesktop::kPauseSeconds);
            if (Shown().isText) {
                // The start test looks for this name again in the finished record.
                wiz.SetNameText(QStringLiteral("Sample 7"));
                wiz.ClickedName();
            } else {
                wiz.ClickedNext(false);
            }
        }
        // A failure here leaves this helper but not the test that called it, so further failures
        // may follow from the same cause.
        ASSERT_TRUE(Shown().isCodeParser);
    }
    void EnterCode(const QString& code)
    {
        // The tap that led to the code slide has just armed the guard, so let it run out first.
        timers.Advance(1);
        wiz.SetCodeText(code);
        wiz.ClickedCode();
    }
    // The slides from `from` on, as (set, index in set).
    std::vector<std::pair<S, int>> SlidesFrom(int from) const
    {
        std::vector<std::pair<S, int>> out;
        for (std::size_t i = from; i < wiz.Slides().size(); ++i)
            out.emplace_back(wiz.Slides()[i]->set, wiz.Slides()[i]->indexInSet);
        return out;
    }
    // Builds the expected list from the wizard's own slide set. Tests thus state which sets must
    // appear and in what order, and need no change when a set gains a slide.
    std::vector<std::pair<S, int>> WholeSet(S set) const
    {
        std::vector<std::pair<S, int>> out;
        for (std::size_t i = 0; i < wiz.Variant(set).slides.size(); ++i)
            out.emplace_back(set, static_cast<int>(i));
        return out;
    }

    QTemporaryDir folder;
    MainDataStorage store;
    ManualScheduler timers;
    NullGadgetHost elementHost;
    GadgetElement element{elementHost, false};
    // What the host reports as selected; tests set it to null to take the selection away, while
    // the element itself lives on.
    GadgetElement* selected = &element;
    bool phone = false;
    std::vector<std::string> calls;
    WizardController controller{*this};
    // Declared last because it is built on the controller, and both refer to the fixture whose
    // members above must exist by then.
    NewtestDesktop wiz{*this, controller};
};

// The short run without the tutorial is for the desktop: the phone starts with the initial slides
// whatever the setting.
TEST_F(Wizard, OpeningResetsErrorsAndShowsTheFirstSlideOfTheInitialRun)
{
    struct Case {
        bool phone, tutorial;
        S set;
    };
    for (const Case c : {Case{false, true, S::init_slides}, Case{false, false, S::skip_version},
                         Case{true, true, S::init_slides}, Case{true, false, S::init_slides}}) {
        phone = c.phone;
        Settings().isTutorialEnabled = c.tutorial;
        // The cases reopen one wizard, so without this a call from an earlier phone case would
        // show up in a desktop one.
        calls.clear();
        wiz.Init(false);
        EXPECT_EQ(SlidesFrom(0), WholeSet(c.set)) << c.phone << c.tutorial;
        EXPECT_EQ(wiz.CurFrameIndex(), 0);
        EXPECT_TRUE(wiz.GetView().active);
        EXPECT_EQ(wiz.SelectedElement(), &element);
        EXPECT_TRUE(Called("reset errors"));
        EXPECT_EQ(Called("state 5"), c.phone);
        EXPECT_EQ(Called("scanner init"), c.phone);
        // Outside manual mode there is no preset until a code has been accepted.
        EXPECT_FALSE(wiz.Preset().has_value());
        EXPECT_EQ(wiz.GetView().headerKey, Shown().customHeader);
    }
}

// The first Next submits the name and lands on index 1. The second is swallowed up to a gap of
// 0.099 s; from exactly 0.1 s on it submits the code and reaches index 2.
TEST_F(Wizard, TwoNextTapsWithinATenthOfASecondAdvanceOnce)
{
    Settings().isTutorialEnabled = false; // name, code, final
    struct Case {
        double gap;
        int index;
    };
    for (const Case c : {Case{0.0, 1}, Case{0.05, 1}, Case{0.099, 1}, Case{0.1, 2}, Case{0.3, 2}}) {
        wiz.Init(false);
        // Lets the guard from the previous round run out, so that it can't swallow the first Next.
        timers.Advance(1);
        wiz.SetNameText(QStringLiteral("S"));
        wiz.ClickedNext(false); // submits the name, moves to the code slide
        ASSERT_EQ(wiz.CurFrameIndex(), 1);
        wiz.SetCodeText(QStringLiteral("0011"));
        timers.Advance(c.gap);
        wiz.ClickedNext(false);
        EXPECT_EQ(wiz.CurFrameIndex(), c.index) << c.gap;
    }
}

// No time passes between arriving on the code slide and the tap, so the guard is still active.
// Submitting through the code field gets past it, as does Next with the flag set; a plain Next is
// held at index 1.
TEST_F(Wizard, AcceptedCodePassesTheGuardByTheOverrideFlag)
{
    Settings().isTutorialEnabled = false;
    struct Case {
        bool viaCodeEntry;
        bool isOverride;
        int index;
    };
    for (const Case c : {Case{true, true, 2}, Case{false, true, 2}, Case{false, false, 1}}) {
        ToCodeSlide(); // the name's Next has just armed the guard
        wiz.SetCodeText(QStringLiteral("0011"));
        if (c.viaCodeEntry)
            wiz.ClickedCode();
        else
            wiz.ClickedNext(c.isOverride);
        EXPECT_EQ(wiz.CurFrameIndex(), c.index) << c.viaCodeEntry << c.isOverride;
    }
}

// Follows one pause across its 5 s: half way at 2.5, still blocking at 4.99, over at 5.01.
TEST_F(Wizard, PausableSlideBlocksNextForFiveSecondsOnItsFirstShowingOnly)
{
    Settings().isTutorialEnabled = true; // opens on the unpacking clip, pausable
    wiz.Init(false);
    ASSERT_TRUE(Shown().isPausable);
    EXPECT_TRUE(wiz.IsDelayTimerWorking());
    EXPECT_TRUE(wiz.GetView().pauseShown);
    EXPECT_TRUE(Called("clip start unpack"));

    timers.Advance(2.5);
    // Half way, so the fraction is 0.5 whether it counts up or down; the tolerance leaves room for
    // an update in small steps.
    EXPECT_NEAR(wiz.GetView().pauseFraction, 0.5, 0.011);
    timers.Advance(2.49);
    wiz.ClickedNext(false);
    EXPECT_EQ(wiz.CurFrameIndex(), 0) << "still paused";
    timers.Advance(0.02);
    EXPECT_FALSE(wiz.IsDelayTimerWorking());
    wiz.ClickedNext(false);
    EXPECT_EQ(wiz.CurFrameIndex(), 1);
    EXPECT_TRUE(Called("clip stop unpack")) << "leaving the slide stops its clip";

    // Longer than the 0.1 s guard that the last Next armed.
    timers.Advance(0.2);
    wiz.ClickedBack();
    EXPECT_EQ(wiz.CurFrameIndex(), 0);
    EXPECT_FALSE(wiz.IsDelayTimerWorking()) << "shown before: no second pause";
    // Follows Back at the same instant and still gets through: Back does not arm the guard.
    wiz.ClickedNext(false);
    EXPECT_EQ(wiz.CurFrameIndex(), 1);
}

// With the tutorial on, a code adds the slides for its kind of sample after the code slide. With
// it off on the desktop nothing is added, because the short run already contains its final slide.
TEST_F(Wizard, CodesAppendTheirPreparationSlides)
{
    struct Case {
        const char* code;
        bool tutorial;
        bool phone;
        // Compared as complete sets, so a missing or repeated slide inside one fails too.
        std::vector<S> appended; // whole sets, in order; empty: nothing appended
        // The last slide of the short run is added alone, for a run that would otherwise have no
        // final slide to start from.
        bool onlySkipVersionFinal;
    };
    const std::vector<Case> cases = {
        {"0033", true, false, {S::mobile_sluna_indirect}, false},
        {"0415", true, false, {S::desktop_nazofar_third_swab_indirect}, false},
        {"0011", true, false, {S::mobile_nazal_indirect}, false},
        {"0213", true, false, {S::desktop_nazofar_second}, false},
        {"0392", true, false, {}, true},
        {"0033", true, true, {S::mobile_sluna_indirect}, false},
        {"0033", false, false, {}, false},
        {"0415", false, false, {}, false},
        {"0011", false, false, {}, false},
        {"0213", false, false, {}, false},
        {"0392", false, false, {}, false},
        // The phone's initial run ends at the code slide; it needs a final slide to start.
        {"0011", false, true, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.tutorial ? " tutorial" : " no tutorial")
                     + (c.phone ? " phone" : " desktop"));
        phone = c.phone;
        Settings().isTutorialEnabled = c.tutorial;
        ToCodeSlide();
        const int code = wiz.CurFrameIndex();
        // Taken before the code is entered, so the slides from here on are the ones the code
        // added.
        const std::size_t before = wiz.Slides().size();
        EnterCode(QString::fromLatin1(c.code));
        ASSERT_TRUE(wiz.Preset().has_value());
        EXPECT_EQ(wiz.GetView().message, QString());

        std::vector<std::pair<S, int>> expected;
        for (S set : c.appended) {
            const auto whole = WholeSet(set);
            expected.insert(expected.end(), whole.begin(), whole.end());
        }
        if (c.onlySkipVersionFinal)
            expected.emplace_back(S::skip_version, 2);
        if (!c.tutorial && !c.phone) {
            EXPECT_EQ(SlidesFrom(0), WholeSet(S::skip_version));
            EXPECT_TRUE(Shown().isFinal);
        } else {
            EXPECT_EQ(SlidesFrom(static_cast<int>(before)), expected);
            EXPECT_EQ(wiz.CurFrameIndex(), code + 1) << "moved on to the first added slide";
        }
    }
}

// A code that leaves the kind of sample open stops at a selector, and the choice made there
// decides the slides that follow.
TEST_F(Wizard, SampleKindSelector)
{
    Settings().isTutorialEnabled = true;
    ToCodeSlide();
    EnterCode(QStringLiteral("0213")); // kind 1 with four targets: the selector
    ASSERT_TRUE(Shown().isSwabUtm);
    const int selector = wiz.CurFrameIndex();
    timers.Advance(1);

    // Refused for want of a choice, and it must not arm the guard: the first Next in the loop
    // below comes without any time passing and has to work.
    wiz.ClickedNext(false);
    EXPECT_EQ(wiz.CurFrameIndex(), selector) << "nothing chosen";
    wiz.ClickedSampleKind(WizardSelectableElements::swab);
    wiz.ClickedSampleKind(WizardSelectableElements::swab);
    EXPECT_EQ(wiz.GetView().sampleKind, WizardSelectableElements::none) << "second tap undoes";

    struct Case {
        WizardSelectableElements kind;
        S set;
    };
    for (const Case c :
         {Case{WizardSelectableElements::utm, S::desktop_nazofar_third_utmvtm_indirect},
          Case{WizardSelectableElements::mokrota, S::desktop_nazofar_third_mokrota_indirect},
          Case{WizardSelectableElements::swab, S::desktop_nazofar_third_swab_indirect}}) {
        // Each round relies on the Back of the round before having returned here.
        ASSERT_EQ(wiz.CurFrameIndex(), selector);
        wiz.ClickedSampleKind(c.kind);
        EXPECT_EQ(wiz.GetView().sampleKind, c.kind);
        wiz.ClickedNext(false);
        EXPECT_EQ(wiz.CurFrameIndex(), selector + 1);
        // A kind chosen again after Back replaces the previous kind's slides.
        EXPECT_EQ(SlidesFrom(selector + 1), WholeSet(c.set));
        // Covers a pause on the new slide and the guard in one step.
        timers.Advance(NewtestDesktop::kPauseSeconds);
        wiz.ClickedBack();
        // Going back drops the choice, so the next tap selects a kind and does not undo one.
        EXPECT_EQ(wiz.GetView().sampleKind, WizardSelectableElements::none);
    }
}

// Back has three outcomes: it closes the wizard on the first slide, steps back through an
// unchanged run with the tutorial on, and rebuilds the short run with the tutorial off.
TEST_F(Wizard, BackRules)
{
    struct Case {
        bool phone;
        bool tutorial;
    };
    // Back on the first slide closes the wizard.
    for (const Case c : {Case{false, true}, Case{false, false}, Case{true, true}}) {
        phone = c.phone;
        Settings().isTutorialEnabled = c.tutorial;
        wiz.Init(false);
        // Drops what Init logged, so that "hide" below must come from Back.
        calls.clear();
        wiz.ClickedBack();
        EXPECT_TRUE(Called("hide"));
        EXPECT_EQ(Called("state 2"), c.phone);
        EXPECT_FALSE(wiz.GetView().active);
        wiz.ClickedNext(false);
        EXPECT_EQ(wiz.CurFrameIndex(), 0) << "a closed wizard takes no taps";
    }

    // Tutorial on: Back only moves the index; appended slides stay.
    phone = false;
    Settings().isTutorialEnabled = true;
    ToCodeSlide();
    EnterCode(QStringLiteral("0011"));
    // The size with the code's slides added; stepping back must not shrink it.
    const std::size_t size = wiz.Slides().size();
    const int first = wiz.CurFrameIndex();
    timers.Advance(NewtestDesktop::kPauseSeconds);
    wiz.ClickedBack();
    EXPECT_EQ(wiz.CurFrameIndex(), first - 1);
    EXPECT_EQ(wiz.Slides().size(), size);
    EXPECT_EQ(wiz.GetView().codeField, QStringLiteral("0011")) << "shown before: entry kept";

    // Tutorial off, desktop: Back to the code slide rebuilds the initial run and keeps the
    // wizard open.
    Settings().isTutorialEnabled = false;
    ToCodeSlide();
    EnterCode(QStringLiteral("0011"));
    ASSERT_TRUE(Shown().isFinal);
    // Needed for the check further down that this Back does not hide the screens.
    calls.clear();
    wiz.ClickedBack();
    // From the final slide at index 2 to the code slide at 1, although the run was built anew in
    // between.
    EXPECT_EQ(wiz.CurFrameIndex(), 1);
    EXPECT_EQ(SlidesFrom(0), WholeSet(S::skip_version));
    EXPECT_TRUE(Shown().isCodeParser);
    EXPECT_FALSE(Called("hide"));
    EXPECT_TRUE(wiz.GetView().active);
}

TEST_F(Wizard, SkipStopsAtTheNextSkipTarget)
{
    Settings().isTutorialEnabled = true;
    wiz.Init(false);
    // No time has passed since Init, so the unpacking slide is still paused. The pause holds back
    // Next but not Skip.
    wiz.ClickedSkip(); // from the unpacking slide to the sample name (skip-to-this)
    EXPECT_EQ(wiz.CurFrameIndex(), 1);
    EXPECT_TRUE(Shown().isSkipToThis && Shown().isText);
    EXPECT_FALSE(wiz.GetView().skipEnabled);
    EXPECT_DOUBLE_EQ(wiz.GetView().skipOpacity, 0.45);
    wiz.ClickedSkip();
    EXPECT_EQ(wiz.CurFrameIndex(), 1) << "greyed out on the name slide";

    ToCodeSlide();
    EnterCode(QStringLiteral("0011")); // nasal, indirect: sample, transfer, insert, final
    ASSERT_FALSE(Shown().isFinal);
    EXPECT_TRUE(wiz.GetView().skipEnabled);
    // Passes over the sample, transfer and insert slides and stops at the end of the run.
    wiz.ClickedSkip();
    EXPECT_TRUE(Shown().isFinal);
    EXPECT_EQ(wiz.CurFrameIndex(), static_cast<int>(wiz.Slides().size()) - 1);
    wiz.ClickedSkip();
    EXPECT_TRUE(Shown().isFinal) << "nothing beyond the final slide";
}

// The code is put together from the settings. Threshold 120, direct, with puncture and time 40
// give "1201000201003400": it opens with 120, the thirteenth digit is 3 (1 for direct plus 2 for
// puncture), and 40 follows. Smaller values are padded, 30 to "030" and 5 to "05". A threshold of
// 1000 or a time of 120 has too many digits, so the result is empty.
TEST_F(Wizard, ManualModeBuildsItsCodeFromTheSettings)
{
    struct Case {
        bool direct, puncture;
        int threshold, ampTime;
        const char* code; // "": no code fits, the record takes the settings
    };
    for (const Case c : {Case{false, false, 30, 35, "0301000201000350"},
                         Case{true, false, 30, 35, "0301000201001350"},
                         Case{false, true, 30, 35, "0301000201002350"},
                         Case{true, true, 120, 40, "1201000201003400"},
                         Case{false, false, 30, 5, "0301000201000050"},
                         Case{false, false, 30, 120, ""}, Case{false, false, 1000, 35, ""}}) {
        BasicParamsData s;
        s.isManual = true;
        s.isDirectNew = c.direct;
        s.isPuncture = c.puncture;
        s.treshhold = c.threshold;
        s.ampTime = c.ampTime;
        EXPECT_EQ(NewtestDesktop::ManualCode(s), QString::fromLatin1(c.code));
    }

    struct Run {
        bool tutorial;
        S set;
    };
    for (const Run r :
         {Run{true, S::japan_slides_plenka_indirect_nos}, Run{false, S::japan_slides_ultrashort}}) {
        // Starts from default settings, which already hold the threshold of 30 and the time of 35
        // that the expected code shows.
        Settings() = BasicParamsData{};
        Settings().isManual = true;
        Settings().isTutorialEnabled = r.tutorial;
        wiz.Init(false);
        EXPECT_EQ(SlidesFrom(0), WholeSet(r.set));
        // In manual mode the preset is there straight after opening, without a code being typed.
        ASSERT_TRUE(wiz.Preset().has_value());
        const WizardSelectedPreset& p = *wiz.Preset();
        EXPECT_EQ(p.code, QStringLiteral("0301000201000350"));
        EXPECT_EQ(p.threshold, 30);
        EXPECT_EQ(p.zabType, 1);
        EXPECT_EQ(p.channel1, AnalizType::none);
        EXPECT_EQ(p.channel2, AnalizType::IPC);
        EXPECT_EQ(p.channel3, AnalizType::covid);
        EXPECT_EQ(p.channel4, AnalizType::none);
        EXPECT_EQ(p.ampTime, 35);
        EXPECT_FALSE(p.isDirect || p.isProkol);
    }
    Settings().ampTime = 120;
    // The Init before this one left a preset, so this also checks that reopening discards it.
    wiz.Init(false);
    EXPECT_FALSE(wiz.Preset().has_value()) << "not cut to 12 minutes";
}

// A refused entry leaves the wizard on its slide and shows a translated message; for a code the
// support line follows it.
TEST_F(Wizard, EntryMessages)
{
    Settings().isTutorialEnabled = false;
    wiz.Init(false);
    timers.Advance(1);
    wiz.ClickedNext(false); // empty name
    EXPECT_EQ(wiz.CurFrameIndex(), 0);
    EXPECT_EQ(wiz.GetView().message, QStringLiteral("T:Please type sample name"));

    ToCodeSlide();
    // Two have the wrong length, one has four digits but is not accepted, and one contains a
    // letter. "1200010304020408" differs in its last digit alone from the code ending in 7 that
    // the scan test below accepts.
    for (const char* code : {"123", "12345", "9999", "1200010304020408", "12000103040204x7"}) {
        EnterCode(QString::fromLatin1(code));
        EXPECT_EQ(wiz.CurFrameIndex(), 1) << code;
        EXPECT_EQ(wiz.GetView().message, QStringLiteral("T:error wrong code\nsupport 555"));
        EXPECT_EQ(wiz.GetView().codeField, QString::fromLatin1(code)) << "kept for correction";
    }
}

TEST_F(Wizard, ScannedAndDefaultCodes)
{
    phone = true;
    Settings().isTutorialEnabled = true;
    ToCodeSlide();
    wiz.ClickedQR();
    EXPECT_TRUE(Called("scan"));
    // One character longer than the code: the first sixteen are used and the trailing letter is
    // dropped.
    wiz.ScanCompleted(QStringLiteral("1200010304020407X"));
    ASSERT_TRUE(wiz.Preset().has_value());
    EXPECT_EQ(wiz.Preset()->code, QStringLiteral("1200010304020407"));
    // The phone's run is unpacking, name and code at indices 0 to 2, so the added slides start at
    // 3.
    EXPECT_EQ(SlidesFrom(3), WholeSet(S::mobile_nazal_indirect));

    phone = false;
    Settings().isTutorialEnabled = false;
    Settings().isDefaultKey = true;
    Settings().default_code = QStringLiteral("0033");
    wiz.Init(false);
    timers.Advance(1);
    wiz.SetNameText(QStringLiteral("S"));
    // One tap goes through two slides: the name is accepted, the code slide opens with the default
    // code and submits it at once.
    wiz.ClickedName();
    EXPECT_TRUE(Shown().isFinal) << "the default code submits itself";
    ASSERT_TRUE(wiz.Preset().has_value());
    EXPECT_EQ(wiz.Preset()->zabType, 2);
    EXPECT_TRUE(wiz.GetView().skipEnabled) << "the final slide's own skip state";
    EXPECT_EQ(wiz.GetView().params.threshold, QString::number(wiz.Preset()->threshold));

    // Back waits on the code slide with the code filled in, so the name can still be mended.
    timers.Advance(1);
    // The default code must not submit itself again here, or Back could never get past the code
    // slide.
    wiz.ClickedBack();
    EXPECT_TRUE(Shown().isCodeParser);
    EXPECT_EQ(wiz.GetView().codeField, QStringLiteral("0033"));
    // A second Back at the same instant is accepted; the guard against double taps does not apply
    // to it.
    wiz.ClickedBack();
    EXPECT_EQ(wiz.CurFrameIndex(), 0);
    timers.Advance(1);
    wiz.SetNameText(QStringLiteral("S2"));
    wiz.ClickedName();
    EXPECT_TRUE(Shown().isCodeParser) << "a slide shown before keeps its field and waits";
    EXPECT_EQ(wiz.GetView().codeField, QStringLiteral("0033"));
    timers.Advance(1);
    wiz.ClickedCode();
    EXPECT_TRUE(Shown().isFinal);
}

// Runs the same checks on both platforms. The battery limit lies between 20, which is refused, and
// 21, which is enough. A passed check starts the test on the phone but just marks the device as
// ready on the desktop.
TEST_F(Wizard, StartChecksAndStart)
{
    struct Case {
        bool hasElement;
        AssayStatus assay;
        std::uint8_t battery;
        const char* message; // nullptr: the test starts
    };
    const std::vector<Case> cases = {
        {false, AssayStatus::Injected, 80, nullptr},
        {true, AssayStatus::Rejected, 80, "T:ERROR: Cartridge is not ready!"},
        {true, AssayStatus::Used, 80, "T:ERROR: Cartridge is not ready!"},
        {true, AssayStatus::Injected, 20, "T:ERROR: Battery power too low"},
        {true, AssayStatus::Ready, 5, "T:ERROR: Battery power too low"},
        {true, AssayStatus::Injected, 21, nullptr},
        {true, AssayStatus::Ready, 100, nullptr},
    };
    Settings().isTutorialEnabled = false;
    for (const bool onPhone : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(static_cast<int>(c.assay)) + " " + std::to_string(c.battery)
                         + (onPhone ? " phone" : " desktop"));
            phone = onPhone;
            Settings().isTutorialEnabled = onPhone;
            element.deviceStatus.assayStatus = c.assay;
            element.deviceStatus.uPercentBatteryCharge = c.battery;
            // The element is shared by the cases, so what a started test left on it must go, or
            // the refusal checks would find it.
            element.SetCurTest(nullptr);
            element.isReadyToStart = false;
            // An earlier case may have set this to null.
            selected = &element;
            ToCodeSlide();
            EnterCode(QStringLiteral("0011"));
            if (onPhone) {
                // With the tutorial on, the phone has preparation slides between the code and the
                // final slide, so let a pause end and skip past them.
                timers.Advance(NewtestDesktop::kPauseSeconds);
                wiz.ClickedSkip();
            }
            ASSERT_TRUE(Shown().isFinal);
            EXPECT_EQ(wiz.GetView().params.channelKeys[0], QStringLiteral("covid"));
            if (!c.hasElement) {
                // Deselected after the wizard opened; the element it opened for is kept.
                selected = nullptr;
            }
            // From here on the list holds the calls made by the start attempt.
            calls.clear();
            timers.Advance(1);
            wiz.ClickedNext(false);
            if (c.message) {
                EXPECT_EQ(wiz.GetView().message, QString::fromLatin1(c.message));
                EXPECT_TRUE(wiz.GetView().active) << "stays on the final slide";
                EXPECT_FALSE(element.CurTest());
                EXPECT_FALSE(Called("save"));
                continue;
            }
            ASSERT_TRUE(element.CurTest());
            EXPECT_EQ(element.CurTest()->status, TestStatus::ready);
            EXPECT_EQ(element.CurTest()->cartridgeID, QStringLiteral("Sample 7"));
            // The code's own time in minutes; 40 times 60 gives the 2400 seconds expected of the
            // phone's start call below.
            EXPECT_EQ(element.CurTest()->ampTime, 40);
            EXPECT_EQ(store.progress.currentTest, element.CurTest());
            EXPECT_TRUE(Called("save"));
            EXPECT_TRUE(Called("hide"));
            EXPECT_EQ(Called("start 2400"), onPhone);
            EXPECT_EQ(Called("ready") && element.isReadyToStart, !onPhone);
            EXPECT_FALSE(wiz.GetView().active);
        }
    }
}

TEST_F(Wizard, NoElementAnywhereClosesTheWizard)
{
    Settings().isTutorialEnabled = false;
    // Set before the wizard opens, so it has no element to fall back on, unlike the case above
    // where the selection is lost later. Next then closes the wizard without saving a test.
    selected = nullptr;
    ToCodeSlide();
    EnterCode(QStringLiteral("0011"));
    calls.clear();
    timers.Advance(1);
    wiz.ClickedNext(false);
    EXPECT_TRUE(Called("hide"));
    EXPECT_FALSE(Called("save"));
    EXPECT_FALSE(wiz.GetView().active);
}

// Covers a run with no preset at all: the time of 120 doesn't fit a code, so the final slide has
// to take its figures straight from the settings.
TEST_F(Wizard, ParameterSlideWithoutACodeShowsTheSettings)
{
    Settings().isTutorialEnabled = true;
    Settings().isManual = true;
    Settings().ampTime = 120; // no code fits: the record and the slide take the settings
    wiz.Init(false);
    timers.Advance(NewtestDesktop::kPauseSeconds);
    wiz.ClickedNext(false);
    timers.Advance(1);
    wiz.SetNameText(QStringLiteral("S"));
    wiz.ClickedName();
    ASSERT_FALSE(Shown().isFinal);
    wiz.ClickedSkip(); // past the preparation, no code slide in manual mode
    ASSERT_TRUE(Shown().isFinal);
    const NewtestDesktop::ParamsView& p = wiz.GetView().params;
    EXPECT_TRUE(p.fromSettings);
    EXPECT_EQ(p.threshold, QStringLiteral("30"));
    EXPECT_EQ(p.time, QStringLiteral("120"));
    // The two middle rows are the channels in use, the same two that a manual preset fills.
    EXPECT_EQ(p.rowVisible, (std::array<bool, 4>{false, true, true, false}));
    EXPECT_EQ(p.channelKeys[1], QStringLiteral("ipc"));
}

// A swipe to the left acts as Next and one to the right as Back, so the pause has to be over
// before the first swipe.
TEST_F(Wizard, SwipesAndKeys)
{
    Settings().isTutorialEnabled = true;
    wiz.Init(false);
    timers.Advance(NewtestDesktop::kPauseSeconds);
    wiz.Swiped(NewtestDesktop::Swipe::Left);
    EXPECT_EQ(wiz.CurFrameIndex(), 1);
    EXPECT_TRUE(Called("swipe off"));
    timers.Advance(1);
    wiz.Swiped(NewtestDesktop::Swipe::Right);
    EXPECT_EQ(wiz.CurFrameIndex(), 0);
    wiz.KeyEnter(); // the unpacking slide takes Enter as Next
    EXPECT_EQ(wiz.CurFrameIndex(), 1);
    calls.clear();
    // Sent from the second slide, where Back would return to the first: Escape closes the wizard
    // from wherever it is.
    wiz.KeyEscape();
    EXPECT_TRUE(Called("hide"));
    EXPECT_FALSE(wiz.GetView().active);
}

} // namespace
} // namespace Quenrix
