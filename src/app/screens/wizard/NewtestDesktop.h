#pragma once

#include "app/phone/ScreenState.h"
#include "app/screens/wizard/QRScanner.h"
#include "app/screens/wizard/TutorialAnimationController.h"
#include "app/screens/wizard/WizardSlides.h"
#include "app/services/Localization.h"
#include "records/codes/WizardCodeParser.h"
#include "records/store/StoreRecords.h"

#include <QString>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// The new-test wizard: the run of slides from the sample name and the test code to the start,
// with the preparation slides the code and the sample kind call for. The core opens it
// (Init); a widget renders View and forwards the operator's taps, keys and swipes here; the
// last slide hands over to the WizardController. UI thread only.
namespace Quenrix {

class GadgetElement;
class IWizardController;
class MainDataStorage;
class Scheduler;
struct SharedLinks;

// The sample kind chosen on the selector slide.
enum class WizardSelectableElements : int { swab = 0, utm = 1, mokrota = 2, none = 3 };

// What the wizard needs from the core and the other screens; the core implements it.
class INewtestHost {
public:
    virtual ~INewtestHost() = default;
    virtual bool IsBluetooth() const = 0;
    virtual Scheduler& Timers() = 0;
    virtual MainDataStorage& Store() = 0; // settings and the current code table
    virtual QString Translate(const QString& key) const = 0;
    virtual QString SupportLine() const = 0; // the build's support contact, under wrong codes
    virtual GadgetElement* SingleSelectedElement() = 0;
    virtual void ResetErrors(GadgetElement* el) = 0;
    virtual void HideAllButMenuAndWorkingScreens() = 0;
    virtual void SetScreenState(ScreenState state) = 0; // phone
    virtual void SelectedDeviceNeedUpdate() = 0;        // phone, back on the device screen
    virtual void SwipeDetectionOff() = 0;
    // Phone: the scanner panel (set up at each opening, shown by the scan button).
    virtual void InitScanner() = 0;
    virtual void StartScan() = 0;
    // The tutorial clip of a slide: from a white picture, growing, without autoplay.
    virtual void StartTutorialClip(const QString& clip) = 0;
    virtual void StopTutorialClip(const QString& clip) = 0;
    // Camera access for the code slide's scanner; a desktop needs no permission.
    virtual bool HasCameraPermission() { return true; }
    virtual void RequestCameraPermission() {}
};

class NewtestDesktop {
public:
    static constexpr double kPauseSeconds = 5.0;
    static constexpr double kDoubleClickSeconds = 0.1;
    static constexpr double kPauseTickSeconds = 0.05;

    enum class Swipe { Left, Right, Up, Down };

    // The parameter slide: target names as keys; a row shows when its channel has a target.
    struct ParamsView {
        std::array<QString, 4> channelKeys;
        std::array<bool, 4> rowVisible{};
        QString threshold;
        QString time;
        bool fromSettings = false; // reached without a code: the record takes the settings
        QString thresholdLabelKey = TrKey("wizard threshold");
        QString timeLabelKey = TrKey("wizard time");
    };

    struct View {
        bool active = false;
        int slideIndex = -1;
        int slideCount = 0;
        SlideSet slideSet = SlideSet::init_slides;
        int slideInSet = 0;
        int slideShows = 0; // counts HandleSlide, so the view replays the slide's fade-in
        QString headerKey;
        QString textKey;
        bool isFinal = false;
        bool isCodeParser = false;
        bool isText = false;
        bool isAcceptParams = false;
        bool isSwabUtm = false;
        bool enterIsNext = false; // desktop
        QString clipPlaying;
        // The shown slide's tutorial element; absent where the slide or the build has no clip.
        bool tutorialShown = false;
        QString tutorialStill; // the still picture's file
        TutorialAnimationController::View tutorial;
        bool scanAvailable = false; // code slide
        QString scanKey = TrKey("scanner scan code");
        QRScanner::View scanner;

        bool skipEnabled = true;
        double skipOpacity = 1.0;

        bool pauseShown = false;
        double pauseFraction = 0; // elapsed part of the pause

        QString message; // the message line, already translated
        int messageShows = 0;

        QString nameField;
        QString codeField;
        bool nameFocus = false;
        bool codeFocus = false;

        WizardSelectableElements sampleKind = WizardSelectableElements::none;
        // Button labels of the selector, in the order swab, utm, mokrota.
        std::array<QString, 3> sampleKindKeys{TrKey("wizard kind swab"), TrKey("wizard kind utm"),
                                              TrKey("wizard kind sputum")};
        ParamsView params;
    };

    NewtestDesktop(INewtestHost& host, IWizardController& wizControl);
    ~NewtestDesktop();
    NewtestDesktop(const NewtestDesktop&) = delete;
    NewtestDesktop& operator=(const NewtestDesktop&) = delete;

    void Init(bool isRename);
    void ClickedNext(bool isOverrideClick);
    void ClickedBack();
    void ClickedSkip();
    void ClickedClose();
    void ClickedFinal();
    void ClickedQR();
    void SetNewPreset(const WizardSelectedPreset& newPreset);
    void SetAssayId(const QString& s);
    void ClickedSwab(bool isClickNext);
    void ClickedUtmVtm();
    void ClickedMokrota();
    void ShowDebug(const QString& v);
    void EnableSkip();
    void DisableSkip();
    void ResetJustClicked() { justClicked = false; }
    void Swiped(Swipe direction);
    void KeyEscape();
    void KeyEnter();

    // The name slide.
    void SetNameText(const QString& text);
    void ClickedName();
    // The code slide.
    void SetCodeText(const QString& text);
    void ClickedCode();
    void ScanCompleted(const QString& text);
    // The selector slide: a second tap on the chosen kind undoes the choice.
    void ClickedSampleKind(WizardSelectableElements kind);

    const View& GetView() const { return view; }
    std::function<void()> viewChanged;

    // The code slide's scanner panel; the view gives it the camera and its pictures.
    QRScanner& Scanner() { return scanner; }
    // The player the tutorial elements share and the record their clips come from; without
    // them (nullptr) the slides show their instructions only.
    void SetTutorialPlayer(ITutorialPlayer* player, const SharedLinks* links);
    // The tutorial element of the shown slide; nullptr when it has none.
    TutorialAnimationController* ShownTutorial() const { return shownTutorial; }

    const std::vector<WizardElement*>& Slides() const { return slides; }
    int CurFrameIndex() const { return curFrameIndex; }
    const std::optional<WizardSelectedPreset>& Preset() const { return preset; }
    const QString& NewAssayId() const { return newAssayId; }
    GadgetElement* SelectedElement() const { return selectedElement; }
    bool IsDelayTimerWorking() const { return isDelayTimerWorking; }
    const WizardVariant& Variant(SlideSet set) const { return variants[static_cast<int>(set)]; }
    // The long code the manual-mode settings stand for; "" when they do not fit in one.
    static QString ManualCode(const BasicParamsData& settings);

private:
    void Next(bool isOverrideClick, bool submitEntries);
    void AddInitVersionOfSlides();
    void AddSlides(SlideSet set);
    void AppendThirdStage(const std::array<SlideSet, 4>& byHandling);
    // `byBack`: the operator stepped back onto this slide (see the default code).
    void HandleSlide(bool byBack = false);
    void ShowPause(double seconds);
    void HidePause();
    void EndRun();
    void WrongCode();
    void FillParams();
    TutorialAnimationController* TutorialFor(const QString& clip);
    void LeaveTutorial();
    WizardElement* Shown() const { return currentSlide; }
    const BasicParamsData& Settings() const;
    void Changed();

    INewtestHost& host;
    IWizardController& wizControl;
    WizardCodeParser wizParser;
    std::array<WizardVariant, kSlideSetCount> variants;

    GadgetElement* selectedElement = nullptr;
    QString newAssayId;
    QString scannedCode;  // the text of the last scan, while the field shows it
    QString scannedShown; // what the field showed for it
    std::optional<WizardSelectedPreset> preset;
    bool justClicked = false;
    std::vector<WizardElement*> slides;
    std::vector<WizardElement*> slidesBeforeUtmVtm;
    int curFrameIndex = -1;
    WizardElement* currentSlide = nullptr;
    bool isDelayTimerWorking = false;
    double pauseStart = 0;
    double pauseSeconds = 0;

    class HostCameraPermission final : public ICameraPermission {
    public:
        explicit HostCameraPermission(INewtestHost& h) : host(h) {}
        bool HasCameraPermission() override { return host.HasCameraPermission(); }
        void RequestCameraPermission() override { host.RequestCameraPermission(); }

    private:
        INewtestHost& host;
    };
    HostCameraPermission cameraPermission;
    QRScanner scanner;
    int scanSubscription = 0;

    ITutorialPlayer* tutorialPlayer = nullptr;
    const SharedLinks* tutorialLinks = nullptr;
    std::map<QString, std::unique_ptr<TutorialAnimationController>> tutorials;
    TutorialAnimationController* shownTutorial = nullptr;
    View view;
};

} // namespace Quenrix
