#pragma once

#include <QString>

#include <array>
#include <functional>

// A wizard slide's tutorial clip: a still picture, and a video element that pops up over it,
// grows to its size and plays the clip. This class decides what is shown and when, on the
// Scheduler; a view renders View and supplies the player. UI thread only.
namespace Quenrix {

class Scheduler;

// The video player of a tutorial element; the view implements it over the platform's player.
class ITutorialPlayer {
public:
    virtual ~ITutorialPlayer() = default;
    virtual void SetClip(const QString& path) = 0;
    // Starts loading the clip so that playing starts without a visible delay.
    virtual void Prepare() = 0;
    // Plays from the start; `loop`: the clip repeats instead of ending.
    virtual void Play(bool loop) = 0;
    virtual void Stop() = 0;
    // Fills the picture the player renders into with opaque white, over its whole size.
    virtual void ClearPicture() = 0;
    // Called with the end of the clip; nullptr: nobody listens.
    virtual void SetEndHandler(std::function<void()> onEnd) = 0;
};

class TutorialAnimationController {
public:
    using Vector3 = std::array<double, 3>;

    static constexpr double kFadeSeconds = 0.3;
    static constexpr double kDecodeWaitSeconds = 0.1;
    static constexpr int kDecodeWaits = 6;
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    static constexpr double kStartScale = 0.01;
    static constexpr double kGrowth = 0.2;
    static constexpr double kScaleTolerance = 0.02;

    struct View {
        bool staticShown = false;
        double staticOpacity = 0; // 0..1, fading
        int staticFadeIns = 0;    // counts the fade-ins, so the view replays them
        bool videoShown = false;
        bool offscreen = false; // parked off the screen while the first frames decode
        Vector3 scale{1, 1, 1}; // relative to the remembered layout scale
        QString clip;
    };

    // `name` keeps this element's timers apart from other elements' timers.
    TutorialAnimationController(Scheduler& timers, ITutorialPlayer& player, QString name);
    ~TutorialAnimationController();
    TutorialAnimationController(const TutorialAnimationController&) = delete;
    TutorialAnimationController& operator=(const TutorialAnimationController&) = delete;

    void SetClip(const QString& path);
    // The slide became active: the layout scale is remembered the first time; the desktop
    // shows the still picture each time.
    void Activate(bool desktop);

    void ResetAnimElements();
    void ShowStatic();
    void HideStatic();
    void PrepareElement();
    void ClickedStartAnimation(bool isAutoplay);
    void ClickedStopAnimation();
    void ModifyRenderTexture();
    void OnAnimationEnd();

    const View& GetView() const { return view; }
    bool IsInited() const { return isInited; }
    bool IsAutoplay() const { return isAutoplay; }
    std::function<void()> viewChanged;

private:
    void FadeStatic(double target);
    void Grow();
    void CancelTimers();
    void Changed();
    QString Task(const char* what) const;

    Scheduler& timers;
    ITutorialPlayer& player;
    QString name;
    bool isAutoplay = false;
    bool isInited = false;
    Vector3 animLocalScale{1, 1, 1};
    bool listening = false;
    double fadeFrom = 0;
    double fadeTo = 0;
    double fadeStart = 0;
    View view;
};

} // namespace Quenrix
