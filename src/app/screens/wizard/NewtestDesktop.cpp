/*
 * Runs the new-test wizard as a list of slides. `slides` holds pointers into `variants`,
 * `curFrameIndex` walks through it, and HandleSlide leaves the old slide, enters the new one and
 * copies its flags and texts into `view`, published through `viewChanged`. Init must come first;
 * Next, Back and Skip then move the index, and EndRun stops what a run left going. A code that was
 * typed, scanned or composed from the settings is parsed into `preset`, which decides the slides
 * appended later and goes to StartTest from the final slide. Two scheduler-driven locks, the
 * double-click guard and the pause, hold back Next.
 */
#include "app/screens/wizard/NewtestDesktop.h"

#include "app/core/WizardController.h"
#include "app/services/Localization.h"
#include "app/services/Scheduler.h"
#include "app/services/SharedLinks.h"
#include "records/QuenrixUtils.h"
#include "records/store/MainDataStorage.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcWizardFlow, "quenrix.screens.wizard")

namespace Quenrix {

namespace {

// Keys under which the tasks are started and cancelled in the host's scheduler. Their callbacks
// capture `this`, so the destructor has to cancel all three.
const QString kJustClickedTask = QStringLiteral("wizard.justClicked");
const QString kPauseEndTask = QStringLiteral("wizard.pause.end");
const QString kPauseTickTask = QStringLiteral("wizard.pause.tick");

// Columns of the handling tables: direct, indirect, direct piercing, indirect piercing.
int HandlingColumn(const std::optional<WizardSelectedPreset>& preset)
{
    // No preset counts as indirect without piercing, column 1. Indirect with piercing gives 2 + 1
    // = 3, so the result stays within 0 to 3 and can index a table of four.
    const bool direct = preset && preset->isDirect;
    const bool piercing = preset && preset->isProkol;
    return (piercing ? 2 : 0) + (direct ? 0 : 1);
}

// Fills with zeros on the left: 7 at width 3 becomes 007. The width is a minimum, so a longer
// number is not cut and the caller has to check its range first.
QString Padded(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

} // namespace

// `variants` is composed once here. The run keeps pointers to its elements, so the sets must not
// grow or be rebuilt while slides from them are in use.
NewtestDesktop::NewtestDesktop(INewtestHost& wizardHost, IWizardController& controller)
    : host(wizardHost), wizControl(controller), variants(ComposeVariants()),
      cameraPermission(wizardHost), scanner(wizardHost.Timers(), cameraPermission)
{
    // The scanner's controller hides the panel, then the code slide takes the text.
    scanSubscription = scanner.SubscribeScanCompleted([this](const QString& text) {
        scanner.HidePanel();
        ScanCompleted(text);
    });
    // The scanner's state travels inside the wizard's view, so one `viewChanged` serves both.
    scanner.viewChanged = [this] {
        view.scanner = scanner.GetView();
        Changed();
    };
}

NewtestDesktop::~NewtestDesktop()
{
    // The callbacks into this object are cut before anything is torn down. `shownTutorial` points
    // into `tutorials`, so it is cleared before the map frees the controllers; a late change from
    // one of them is then ignored by its own check.
    scanner.viewChanged = nullptr;
    scanner.UnsubscribeScanCompleted(scanSubscription);
    shownTutorial = nullptr;
    tutorials.clear();
    Scheduler& timers = host.Timers();
    timers.Cancel(kJustClickedTask);
    timers.Cancel(kPauseEndTask);
    timers.Cancel(kPauseTickTask);
    // `onDebug` is static and its callback captures this object. After a closed run EndRun has
    // already reset it, so it is touched here only while a run is still open.
    if (view.active)
        WizardController::onDebug = nullptr;
}

const BasicParamsData& NewtestDesktop::Settings() const
{
    return host.Store().basicParamsData;
}

QString NewtestDesktop::ManualCode(const BasicParamsData& s)
{
    // A code that cannot hold the settings would be cut or shifted by the parser and start
    // the test with other values than the operator set.
    if (s.treshhold < 0 || s.treshhold > 999 || s.ampTime < 0 || s.ampTime > 99)
        return {};
    // The digit is a sum of two flags, 1 for direct and 2 for puncture: both give 3, neither gives
    // 0.
    const QString handling = s.isDirectNew && s.isPuncture ? QStringLiteral("3")
                             : s.isDirectNew               ? QStringLiteral("1")
                             : s.isPuncture                ? QStringLiteral("2")
                                                           : QStringLiteral("0");
    // With threshold 35, time 20, direct and no puncture the code is 0351, then the codes of type4
    // down to type1, then 1200. The channels run backwards, and the padding keeps each number at
    // the fixed width the range check above guarantees.
    return Padded(s.treshhold, 3) + QStringLiteral("1") + QuenrixUtils::GetQRCodeAnalizType(s.type4)
           + QuenrixUtils::GetQRCodeAnalizType(s.type3) + QuenrixUtils::GetQRCodeAnalizType(s.type2)
           + QuenrixUtils::GetQRCodeAnalizType(s.type1) + handling + Padded(s.ampTime, 2)
           + QStringLiteral("0");
}

// --- Opening and closing ----------------------------------------------------------------------

void NewtestDesktop::Init(bool /*isRename*/)
{
    // Init may be called in any state, also over a run that is still open, so it first stops and
    // resets what the earlier run left and only then builds the new one.
    const bool phone = host.IsBluetooth();
    if (phone) {
        host.SetScreenState(ScreenState::NewTest);
        host.InitScanner();
    }
    scanner.ClickedClose();
    scanner.Init();
    wizParser.Init(host.Store().basicCodes, Settings().isManual);

    // The clip's name lives in `view`, so it has to be stopped before the view is replaced below.
    if (currentSlide && !view.clipPlaying.isEmpty())
        host.StopTutorialClip(view.clipPlaying);
    LeaveTutorial();
    currentSlide = nullptr;
    justClicked = false;
    host.Timers().Cancel(kJustClickedTask);
    newAssayId = QString();
    scannedCode.clear();
    preset.reset();
    // A pause left from a closed run would block the new one.
    HidePause();

    // A fresh view drops the old run's fields and messages. The scanner's part is copied back at
    // once, because otherwise it would stay at its defaults until the scanner next changes.
    view = View{};
    view.active = true;
    view.scanner = scanner.GetView();
    WizardController::onDebug = [this](const QString& text) { ShowDebug(text); };

    // Must follow the reset of `preset`: with manual settings this call already fills it.
    AddInitVersionOfSlides();
    EnableSkip();
    ShowDebug(QString());

    // The element is taken at the start of the run; ClickedFinal asks the host again only if none
    // was found here.
    selectedElement = host.SingleSelectedElement();
    if (selectedElement)
        host.ResetErrors(selectedElement);

    // The index starts in front of the list so that Next steps to slide 0. This works only because
    // `currentSlide`, the click guard and the pause were cleared above; either lock would make
    // Next return with no slide shown.
    curFrameIndex = -1;
    ClickedNext(false);
}

void NewtestDesktop::ClickedClose()
{
    const bool phone = host.IsBluetooth();
    if (phone)
        HidePause();
    host.HideAllButMenuAndWorkingScreens();
    if (phone) {
        host.SetScreenState(ScreenState::SelectedDevice);
        host.SelectedDeviceNeedUpdate();
    }
    EndRun();
}

void NewtestDesktop::EndRun()
{
    // The common end for closing and for a started test. Slides, preset and name stay in memory
    // until the next Init; the Next, Back, Skip, name and code handlers do nothing once
    // `view.active` is false.
    if (!view.clipPlaying.isEmpty()) {
        host.StopTutorialClip(view.clipPlaying);
        view.clipPlaying.clear();
    }
    LeaveTutorial();
    scanner.ClickedClose();
    HidePause();
    justClicked = false;
    host.Timers().Cancel(kJustClickedTask);
    // Tested before `active` is cleared, so a second EndRun leaves the static callback alone.
    if (view.active)
        WizardController::onDebug = nullptr;
    view.active = false;
    Changed();
}

// --- The run of slides ------------------------------------------------------------------------

void NewtestDesktop::AddInitVersionOfSlides()
{
    slides.clear();
    const BasicParamsData& s = Settings();
    // Manual settings fix the whole run, so its slides and preset are ready at the start.
    // Otherwise only the opening slides are added, and SetNewPreset appends the rest once a code
    // is accepted.
    if (s.isManual) {
        using S = SlideSet;
        SlideSet set;
        if (s.isTutorialEnabled) {
            // Puncture is decided first, then direct, then saliva: puncture, direct and no saliva
            // gives `japan_slides_puncture_direct_nos`. Without the tutorial only puncture
            // matters.
            if (s.isPuncture)
                set = s.isDirectNew ? (s.isSaliva ? S::japan_slides_puncture_direct_sluna
                                                  : S::japan_slides_puncture_direct_nos)
                                    : (s.isSaliva ? S::japan_slides_puncture_indirect_sluna
                                                  : S::japan_slides_puncture_indirect_nos);
            else
                set = s.isDirectNew ? (s.isSaliva ? S::japan_slides_plenka_direct_sluna
                                                  : S::japan_slides_plenka_direct_nos)
                                    : (s.isSaliva ? S::japan_slides_plenka_indirect_sluna
                                                  : S::japan_slides_plenka_indirect_nos);
        } else {
            set = s.isPuncture ? S::japan_slides_ultrashort_puncture : S::japan_slides_ultrashort;
        }
        AddSlides(set);

        // The settings take the detour over a code so that a manual run ends with the same kind of
        // preset as a scanned one.
        const QString code = ManualCode(s);
        WizardSelectedPreset parsed;
        if (!code.isEmpty() && wizParser.ParseCode(code, parsed)) {
            preset = parsed;
        } else {
            // Without a preset the record takes the same values straight from the settings.
            qCWarning(lcWizardFlow) << "Manual settings do not fit in a test code:" << code;
            preset.reset();
        }
        return;
    }
    AddSlides(s.isTutorialEnabled || host.IsBluetooth() ? SlideSet::init_slides
                                                        : SlideSet::skip_version);
}

void NewtestDesktop::AddSlides(SlideSet set)
{
    // Only appends: a caller that replaces slides has to cut the list first. The run stores
    // pointers, so a set added twice would share its slides' state.
    for (WizardElement& e : variants[static_cast<int>(set)].slides) {
        e.Init();
        slides.push_back(&e);
    }
}

void NewtestDesktop::ClickedNext(bool isOverrideClick)
{
    // The override skips both the double-click guard and the submitting of entries. ClickedCode
    // needs this, since it moves on from a code slide whose entry it has just handled.
    Next(isOverrideClick, true);
}

void NewtestDesktop::Next(bool isOverrideClick, bool submitEntries)
{
    // A running pause blocks even an override; the double-click guard blocks ordinary clicks only.
    if (!view.active || isDelayTimerWorking || (justClicked && !isOverrideClick))
        return;
    if (currentSlide && currentSlide->isFinal) {
        ClickedFinal();
        return;
    }
    // The chosen kind appends its slides and the code then goes on to the normal step. On slide 3
    // with swab chosen, the list is cut to 4 entries, the swab slides follow, and the index moves
    // to 4, the first of them. With no choice the wizard stays, and the click guard is not
    // started.
    if (currentSlide && currentSlide->isSwabUtm) {
        switch (view.sampleKind) {
        case WizardSelectableElements::swab:
            ClickedSwab(false);
            break;
        case WizardSelectableElements::utm:
            ClickedUtmVtm();
            break;
        case WizardSelectableElements::mokrota:
            ClickedMokrota();
            break;
        case WizardSelectableElements::none:
            return;
        }
    }
    // Next on an entry slide submits what was typed: moving on without it would start the
    // test without the sample name or with the settings instead of the typed code.
    if (submitEntries && !isOverrideClick && currentSlide) {
        // These handlers call back into Next once the entry is accepted, each in a way that
        // bypasses this block: the code with the override, the name with `submitEntries` false.
        // Otherwise they would call each other without end.
        if (currentSlide->isCodeParser) {
            ClickedCode();
            return;
        }
        if (currentSlide->isText) {
            ClickedName();
            return;
        }
    }
    if (slides.empty())
        return;

    // Set before the slide changes, so the second click of a double-click cannot run past the new
    // slide. Back and Skip do not look at this guard.
    justClicked = true;
    host.Timers().RunOnce(kJustClickedTask, kDoubleClickSeconds, [this] { ResetJustClicked(); });

    // On the last slide the index stays where it is, and that slide is handled again.
    if (curFrameIndex < static_cast<int>(slides.size()) - 1)
        ++curFrameIndex;
    HandleSlide();
}

void NewtestDesktop::HandleSlide(bool byBack)
{
    // Callers set `curFrameIndex` first; `currentSlide` is still the slide being left. The first
    // slide of a run has nothing to leave.
    if (curFrameIndex < 0 || curFrameIndex >= static_cast<int>(slides.size()))
        return;
    const bool phone = host.IsBluetooth();
    if (currentSlide) {
        qCInfo(lcWizardFlow) << "Leaving slide";
        if (!view.clipPlaying.isEmpty()) {
            host.StopTutorialClip(view.clipPlaying);
            view.clipPlaying.clear();
        }
        LeaveTutorial();
        if (currentSlide->isCodeParser)
            scanner.ClickedClose(); // the camera runs for the code slide only
    }

    WizardElement* slide = slides[curFrameIndex];
    currentSlide = slide;
    // Whether the slide was shown before decides below if its entry field is cleared, so text
    // typed earlier survives a return to it.
    const bool isShownBefore = slide->Show();

    // Grows even if the same slide is shown again, which the slide's position alone would not
    // reveal.
    ++view.slideShows;
    view.slideSet = slide->set;
    view.slideInSet = slide->indexInSet;
    view.headerKey = slide->customHeader;
    view.textKey = slide->textKey;
    view.isFinal = slide->isFinal;
    view.isCodeParser = slide->isCodeParser;
    view.isText = slide->isText;
    view.isAcceptParams = slide->isAcceptParams;
    view.isSwabUtm = slide->isSwabUtm;
    view.scanAvailable = slide->isCodeParser;
    view.enterIsNext = !phone && slide->isEnterNext;
    view.message.clear();
    view.nameFocus = false;
    view.codeFocus = false;

    if (slide->NeedPause(isShownBefore))
        ShowPause(kPauseSeconds);

    // Only noted here; the submitting itself waits until the end of this method.
    bool submitDefaultCode = false;
    if (slide->isCodeParser) {
        qCInfo(lcWizardFlow) << "Wizard code parser inited.";
        if (!isShownBefore) {
            view.codeField.clear();
            scannedCode.clear();
            view.codeFocus = !phone;
            submitDefaultCode = Settings().isDefaultKey;
        }
    }
    if (slide->isText && !isShownBefore) {
        view.nameField.clear();
        view.nameFocus = true;
    }
    if (slide->isAcceptParams)
        FillParams();

    if (!slide->clip.isEmpty()) {
        TutorialAnimationController* anim = TutorialFor(slide->clip);
        if (anim)
            anim->Activate(!phone);
        // On the desktop the clip and its controller are stopped first, so a slide that is not a
        // movie stays still and a movie starts from the stopped state.
        if (!phone) {
            host.StopTutorialClip(slide->clip);
            if (anim)
                anim->ClickedStopAnimation();
        }
        if (slide->isMovie) {
            host.StartTutorialClip(slide->clip);
            // Remembered so that leaving the slide, closing or a new Init can stop the clip by
            // name.
            view.clipPlaying = slide->clip;
            if (anim) {
                anim->ResetAnimElements();
                anim->HideStatic();
                anim->PrepareElement();
                anim->ClickedStartAnimation(false);
            }
        }
        // Set only after the controller has been prepared: changes it reports during the setup are
        // dropped by the check in TutorialFor, and its finished state is copied into the view once
        // below.
        shownTutorial = anim;
        view.tutorialShown = anim != nullptr;
        // `tutorialLinks` needs no check of its own, since TutorialFor returns a controller only
        // when the links are set.
        view.tutorialStill = anim ? tutorialLinks->StillOfSlide(slide->clip) : QString();
        if (anim)
            view.tutorial = anim->GetView();
    }

    // Keeps the run as it was before a sample kind added slides, for ClickedBack to restore. The
    // choice is cleared, so it must be made again on each visit.
    if (slide->isSwabUtm) {
        slidesBeforeUtmVtm = slides;
        view.sampleKind = WizardSelectableElements::none;
    }
    // Both branches end in Changed(), which publishes the view filled above.
    if (slide->isSkipDisabled)
        DisableSkip();
    else
        EnableSkip();

    // The default code is submitted once this slide is fully shown; submitting it halfway
    // would let the rest of this slide's handling act on the slide the code moves on to.
    // Back onto the code slide only fills the field: submitting it would carry the operator
    // forward again, and nothing before the code could be corrected.
    if (submitDefaultCode) {
        view.codeField = Settings().default_code;
        Changed();
        if (!byBack)
            ClickedCode();
    }
}

void NewtestDesktop::ClickedBack()
{
    if (!view.active)
        return;
    // Back on the first slide closes the wizard instead of moving.
    if (curFrameIndex <= 0) {
        ClickedClose();
        return;
    }
    --curFrameIndex;
    if (host.IsBluetooth())
        HidePause();

    const BasicParamsData& s = Settings();
    // With a scanned run and no tutorial, the slides added after a choice are taken back here: the
    // sample slide gets its saved list, the code slide the opening list. In tutorial runs the old
    // slides stay until a new code or kind cuts them off.
    if (!s.isManual && !s.isTutorialEnabled) {
        if (slides[curFrameIndex]->isSwabUtm && !slidesBeforeUtmVtm.empty())
            slides = slidesBeforeUtmVtm;
        if (slides[curFrameIndex]->isCodeParser)
            AddInitVersionOfSlides();
        // The list may have become shorter than the index: with 3 slides left, an index of 4 would
        // be set to 2.
        curFrameIndex = std::min(curFrameIndex, static_cast<int>(slides.size()) - 1);
    }
    ShowDebug(QString());
    EnableSkip();
    HandleSlide(true);
    // Hiding the screens here (desktop, tutorial off) would close the wizard on every Back;
    // only Back on the first slide closes it.
}

void NewtestDesktop::ClickedSkip()
{
    if (!view.active)
        return;
    if (host.IsBluetooth())
        HidePause();
    if (!currentSlide || !view.skipEnabled)
        return;
    const int last = static_cast<int>(slides.size()) - 1;
    if (curFrameIndex >= last || currentSlide->isFinal)
        return;
    // Stops at the nearest slide marked as a skip target or final, else at the last one. From
    // index 2 of 8 slides with a target at 5 it goes to 5; with neither mark ahead it goes to 7.
    for (int i = curFrameIndex + 1; i <= last; ++i) {
        const WizardElement* e = slides[i];
        if (i == last || e->isFinal || e->isSkipToThis) {
            curFrameIndex = i;
            HandleSlide();
            return;
        }
    }
}

void NewtestDesktop::ClickedFinal()
{
    // The element the start checks pass for must be the one that is started.
    if (!selectedElement)
        selectedElement = host.SingleSelectedElement();
    // If the checks refuse although an element is selected, the run stays on the final slide and
    // Next can try again. The test is started before EndRun, and without a preset StartTest gets
    // an empty optional.
    if (wizControl.CheckPermissions(selectedElement)) {
        wizControl.StartTest(selectedElement, newAssayId, preset);
        EndRun();
    } else if (!selectedElement) {
        EndRun(); // the checks closed the wizard
    }
}

void NewtestDesktop::ClickedQR()
{
    if (!view.active || !currentSlide || !currentSlide->isCodeParser)
        return;
    if (host.IsBluetooth())
        host.StartScan();
    // The text arrives later through ScanCompleted, which tests the slide again because the
    // operator may have moved on.
    scanner.ClickedScan();
}

// --- Tutorial clips ---------------------------------------------------------------------------

void NewtestDesktop::SetTutorialPlayer(ITutorialPlayer* player, const SharedLinks* links)
{
    // The cached controllers were built with the previous player, so they go before the pointers
    // are swapped. Player and links are held as plain pointers and must stay alive while set here.
    LeaveTutorial();
    tutorials.clear();
    tutorialPlayer = player;
    tutorialLinks = links;
}

TutorialAnimationController* NewtestDesktop::TutorialFor(const QString& clip)
{
    if (!tutorialPlayer || !tutorialLinks)
        return nullptr;
    const QString path = tutorialLinks->ClipOfSlide(clip);
    if (path.isEmpty())
        return nullptr; // the slide keeps its instruction alone
    auto it = tutorials.find(clip);
    if (it == tutorials.end()) {
        // Built at the first use of a clip and kept for later visits. The name passed on has
        // underscores for spaces, so "clip one" becomes "clip_one".
        auto anim = std::make_unique<TutorialAnimationController>(
            host.Timers(), *tutorialPlayer, QString(clip).replace(u' ', u'_'));
        anim->SetClip(path);
        TutorialAnimationController* raw = anim.get();
        anim->viewChanged = [this, raw] {
            // Controllers of slides already left stay in the cache; without this check their late
            // changes would overwrite the tutorial on screen.
            if (raw != shownTutorial)
                return;
            view.tutorial = raw->GetView();
            Changed();
        };
        it = tutorials.emplace(clip, std::move(anim)).first;
    }
    return it->second.get();
}

void NewtestDesktop::LeaveTutorial()
{
    // Leaving a video slide stops its clip and shows its still picture again.
    TutorialAnimationController* anim = shownTutorial;
    // Cleared before the stop, so a change reported while stopping does not reach the view of the
    // slide being left.
    shownTutorial = nullptr;
    if (anim)
        anim->ClickedStopAnimation();
    view.tutorialShown = false;
    view.tutorialStill.clear();
}

// --- Codes and sample kinds -------------------------------------------------------------------

void NewtestDesktop::SetNewPreset(const WizardSelectedPreset& newPreset)
{
    // Stored first, because HandlingColumn and ClickedSwab below read the member and not the
    // parameter.
    preset = newPreset;
    const BasicParamsData& s = Settings();
    if (!s.isTutorialEnabled) {
        // The phone's initial run has no final slide of its own.
        const bool hasFinal = std::any_of(slides.begin(), slides.end(),
                                          [](const WizardElement* e) { return e->isFinal; });
        // Looking for a final slide first keeps a code entered twice from appending it twice.
        if (!hasFinal) {
            WizardElement& finalSlide =
                variants[static_cast<int>(SlideSet::skip_version)].slides.back();
            finalSlide.Init();
            slides.push_back(&finalSlide);
        }
        return;
    }
    // A code entered again replaces the slides the previous code appended.
    if (currentSlide && currentSlide->isCodeParser && curFrameIndex >= 0)
        slides.resize(curFrameIndex + 1);

    const int column = HandlingColumn(preset);
    using S = SlideSet;
    // `zabType` picks the family of slides and the column the handling: type 0 with indirect
    // piercing is column 3, `mobile_nazal_indirect_piercing`. Types other than 0, 1 and 2 get just
    // the closing slide.
    switch (newPreset.zabType) {
    case 0:
        AddSlides(std::array{S::mobile_nazal_direct, S::mobile_nazal_indirect,
                             S::mobile_nazal_direct_piercing,
                             S::mobile_nazal_indirect_piercing}[column]);
        return;
    case 2:
        AddSlides(std::array{S::mobile_sluna_direct, S::mobile_sluna_indirect,
                             S::mobile_sluna_direct_piercing,
                             S::mobile_sluna_indirect_piercing}[column]);
        return;
    case 1: {
        const std::array channels{newPreset.channel1, newPreset.channel2, newPreset.channel3,
                                  newPreset.channel4};
        const auto count = [&](AnalizType t) {
            return std::count(channels.begin(), channels.end(), t);
        };
        // Exactly one IPC, one covid and two empty channels, in any order, go straight to the swab
        // slides; other mixes get the second-stage set.
        if (count(AnalizType::none) == 2 && count(AnalizType::IPC) == 1
            && count(AnalizType::covid) == 1)
            ClickedSwab(false);
        else
            AddSlides(S::desktop_nazofar_second);
        return;
    }
    default: {
        WizardElement& finalSlide = variants[static_cast<int>(S::skip_version)].slides.back();
        finalSlide.Init();
        slides.push_back(&finalSlide);
        return;
    }
    }
}

void NewtestDesktop::AppendThirdStage(const std::array<SlideSet, 4>& byHandling)
{
    // A kind chosen again replaces the slides of the previous choice.
    if (currentSlide && currentSlide->isSwabUtm && curFrameIndex >= 0)
        slides.resize(curFrameIndex + 1);
    // The arrays must list their sets in the column order of HandlingColumn, or the operator would
    // see the steps of another handling.
    AddSlides(byHandling[HandlingColumn(preset)]);
}

void NewtestDesktop::ClickedSwab(bool /*isClickNext*/)
{
    using S = SlideSet;
    // Appends without moving on: the step is made by the caller, after a choice in Next or after
    // an accepted code.
    AppendThirdStage({S::desktop_nazofar_third_swab_direct, S::desktop_nazofar_third_swab_indirect,
                      S::desktop_nazofar_third_swab_direct_piercing,
                      S::desktop_nazofar_third_swab_indirect_piercing});
}

void NewtestDesktop::ClickedUtmVtm()
{
    using S = SlideSet;
    AppendThirdStage({S::desktop_nazofar_third_utmvtm_direct,
                      S::desktop_nazofar_third_utmvtm_indirect,
                      S::desktop_nazofar_third_utmvtm_direct_piercing,
                      S::desktop_nazofar_third_utmvtm_indirect_piercing});
}

void NewtestDesktop::ClickedMokrota()
{
    using S = SlideSet;
    AppendThirdStage({S::desktop_nazofar_third_mokrota_direct,
                      S::desktop_nazofar_third_mokrota_indirect,
                      S::desktop_nazofar_third_mokrota_direct_piercing,
                      S::desktop_nazofar_third_mokrota_indirect_piercing});
}

void NewtestDesktop::ClickedSampleKind(WizardSelectableElements kind)
{
    if (!view.active || !currentSlide || !currentSlide->isSwabUtm)
        return;
    // A click on the kind already chosen clears it, and Next then stays on this slide.
    view.sampleKind = view.sampleKind == kind ? WizardSelectableElements::none : kind;
    Changed();
}

// --- Entry slides -----------------------------------------------------------------------------

void NewtestDesktop::SetNameText(const QString& text)
{
    view.nameField = text;
}

void NewtestDesktop::ClickedName()
{
    if (!view.active || !currentSlide || !currentSlide->isText)
        return;
    if (view.nameField.isEmpty()) {
        ShowDebug(host.Translate(QStringLiteral("Please type sample name")));
        return;
    }
    SetAssayId(view.nameField);
}

void NewtestDesktop::SetAssayId(const QString& s)
{
    newAssayId = s;
    // `submitEntries` is false because the name slide is still current and would submit the name
    // again. The click guard still applies: while it runs, the name is kept but the slide does not
    // change.
    Next(false, false);
}

void NewtestDesktop::SetCodeText(const QString& text)
{
    view.codeField = text;
    // The field may hand back the very text a scan put there; only a different text discards the
    // scanned code.
    if (text != scannedShown)
        scannedCode.clear(); // typed over: the field's text is the code now
}

void NewtestDesktop::ClickedCode()
{
    if (!view.active || !currentSlide || !currentSlide->isCodeParser)
        return;
    // A scanned code shows as its short code, but the scanned long code decides: a table
    // that lists the short code twice would resolve it to the other entry's parameters.
    const QString code =
        !scannedCode.isEmpty() && view.codeField == scannedShown ? scannedCode : view.codeField;
    WizardSelectedPreset parsed;
    // A refused code leaves the preset, the slides and the position as they were, so the operator
    // can correct the entry.
    if (!wizParser.ParseCode(code, parsed)) {
        WrongCode();
        return;
    }
    // The slides must be appended before the step, since the next index may not exist until then.
    SetNewPreset(parsed);
    ClickedNext(true);
}

void NewtestDesktop::ScanCompleted(const QString& text)
{
    if (!view.active || !currentSlide || !currentSlide->isCodeParser)
        return;
    const QString shortCode = wizParser.GetShortCode(text);
    // Without a short code the field shows the scanned text itself.
    view.codeField = shortCode.isEmpty() ? text : shortCode;
    scannedCode = text;
    // Set before Changed(), because the view may pass the new text back through SetCodeText, which
    // compares it with this value and would otherwise drop the scan.
    scannedShown = view.codeField;
    Changed();
    ClickedCode();
}

void NewtestDesktop::WrongCode()
{
    ShowDebug(host.Translate(QStringLiteral("error wrong code")) + QLatin1Char('\n')
              + host.SupportLine());
}

void NewtestDesktop::FillParams()
{
    ParamsView p;
    std::array<AnalizType, 4> types;
    // Filled anew at each showing of the slide, so a code entered again after Back is reflected.
    // `fromSettings` marks values that did not come from a preset.
    if (preset) {
        types = {preset->channel1, preset->channel2, preset->channel3, preset->channel4};
        p.threshold = QString::number(preset->threshold);
        p.time = QString::number(preset->ampTime);
    } else {
        const BasicParamsData& s = Settings();
        types = {s.type1, s.type2, s.type3, s.type4};
        p.threshold = QString::number(s.treshhold);
        p.time = QString::number(s.ampTime);
        p.fromSettings = true;
    }
    for (int k = 0; k < 4; ++k) {
        p.channelKeys[k] = QuenrixUtils::GetNameKey(types[k]);
        // An empty channel keeps its place in the array but its row is hidden, so row k still
        // means channel k + 1.
        p.rowVisible[k] = types[k] != AnalizType::none;
    }
    view.params = p;
}

// --- Message line, skip button, pause, input ----------------------------------------------------

void NewtestDesktop::ShowDebug(const QString& v)
{
    view.message = v;
    // The count grows with each call, so the same message shown twice can be told apart. An empty
    // text clears the line.
    ++view.messageShows;
    Changed();
}

void NewtestDesktop::EnableSkip()
{
    view.skipEnabled = true;
    view.skipOpacity = 1.0;
    Changed();
}

void NewtestDesktop::DisableSkip()
{
    view.skipEnabled = false;
    view.skipOpacity = 0.45;
    Changed();
}

void NewtestDesktop::ShowPause(double seconds)
{
    Scheduler& timers = host.Timers();
    // The tasks of an earlier pause go first, so that its end cannot cut the new pause short.
    timers.Cancel(kPauseEndTask);
    timers.Cancel(kPauseTickTask);
    isDelayTimerWorking = true;
    pauseStart = timers.Now();
    pauseSeconds = seconds;
    view.pauseShown = true;
    view.pauseFraction = 0;
    timers.RunOnce(kPauseEndTask, seconds, [this] { HidePause(); });
    timers.RunEvery(kPauseTickTask, kPauseTickSeconds, [this] {
        // Taken from the clock, not from counted ticks, so a late tick causes no drift: 5 seconds
        // into a pause of 20 gives 0.25. The clamp covers a tick after the end.
        const double elapsed = host.Timers().Now() - pauseStart;
        view.pauseFraction = std::clamp(elapsed / pauseSeconds, 0.0, 1.0);
        Changed();
    });
    Changed();
}

void NewtestDesktop::HidePause()
{
    Scheduler& timers = host.Timers();
    timers.Cancel(kPauseEndTask);
    timers.Cancel(kPauseTickTask);
    // Called from many places as a precaution, so it publishes only if there was a pause to hide.
    const bool wasShown = isDelayTimerWorking || view.pauseShown;
    isDelayTimerWorking = false;
    view.pauseShown = false;
    if (wasShown)
        Changed();
}

void NewtestDesktop::Swiped(Swipe direction)
{
    // Indexed by the enumerator's value, so the order must match Swipe.
    static constexpr const char* names[] = {"Left", "Right", "Up", "Down"};
    qCInfo(lcWizardFlow).noquote() << QStringLiteral("Swipe in Direction: ")
                                          + QString::fromLatin1(names[static_cast<int>(direction)]);
    // Left goes forward and right goes back, as when turning pages; up and down are only logged.
    if (direction == Swipe::Left) {
        host.SwipeDetectionOff();
        ClickedNext(false);
    } else if (direction == Swipe::Right) {
        host.SwipeDetectionOff();
        ClickedBack();
    }
}

void NewtestDesktop::KeyEscape()
{
    if (view.active)
        ClickedClose();
}

void NewtestDesktop::KeyEnter()
{
    // Desktop only, and only on slides that allow it. It takes the ordinary Next path, so on an
    // entry slide Enter submits the text.
    if (view.active && !host.IsBluetooth() && currentSlide && currentSlide->isEnterNext)
        ClickedNext(false);
}

void NewtestDesktop::Changed()
{
    // Position and count are refreshed here, so code that moves the index or changes the list need
    // not update the view itself.
    view.slideIndex = curFrameIndex;
    view.slideCount = static_cast<int>(slides.size());
    if (viewChanged)
        viewChanged();
}

} // namespace Quenrix
