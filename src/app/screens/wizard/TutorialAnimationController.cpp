/*
 * Switches a tutorial element between its still picture and its clip. Starting fades the still
 * out, plays the clip on a player shared with other elements, keeps the picture off the screen for
 * a moment and then grows it to the layout's scale. Stopping, by a tap or at the clip's end,
 * brings the still back with a fade. The motion runs in named scheduler tasks that change the view
 * and raise viewChanged. Activate has to come before the first start, because it records the scale
 * to grow to, and PrepareElement has to give the player this element's clip.
 */
#include "app/screens/wizard/TutorialAnimationController.h"

#include "app/services/Scheduler.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <utility>

Q_LOGGING_CATEGORY(lcTutorial, "quenrix.screens.wizard.tutorial")

namespace Quenrix {

namespace {

// Straight-line distance: (1, 1, 1) and (0, 0, 0) are about 1.73 apart.
double Distance(const TutorialAnimationController::Vector3& a,
                const TutorialAnimationController::Vector3& b)
{
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        sum += (a[i] - b[i]) * (a[i] - b[i]);
    return std::sqrt(sum);
}

} // namespace

TutorialAnimationController::TutorialAnimationController(Scheduler& scheduler,
                                                         ITutorialPlayer& videoPlayer,
                                                         QString elementName)
    : timers(scheduler), player(videoPlayer), name(std::move(elementName))
{
}

TutorialAnimationController::~TutorialAnimationController()
{
    CancelTimers();
    timers.Cancel(Task("fade"));
    // The player is shared, so the end handler is cleared only if this element set it.
    if (listening)
        player.SetEndHandler(nullptr);
}

// The element's name keeps its tasks apart from those of other elements: "a" and "fade" give
// "tutorial.a.fade".
QString TutorialAnimationController::Task(const char* what) const
{
    return QStringLiteral("tutorial.") + name + QLatin1Char('.') + QLatin1String(what);
}

void TutorialAnimationController::SetClip(const QString& path)
{
    view.clip = path;
    Changed();
}

void TutorialAnimationController::Activate(bool desktop)
{
    // Recorded once, since a later activation could catch the scale halfway through growing.
    if (!isInited) {
        // The layout's own scale: what the pop-up grows back to.
        animLocalScale = view.scale;
        isInited = true;
    }
    if (desktop)
        ShowStatic();
}

// The fade is left out on purpose: ClickedStartAnimation calls this just after it began fading the
// still.
void TutorialAnimationController::CancelTimers()
{
    timers.Cancel(Task("park"));
    timers.Cancel(Task("grow"));
}

void TutorialAnimationController::ResetAnimElements()
{
    CancelTimers();
    view.videoShown = false;
    view.offscreen = false;
    view.scale = animLocalScale;
    Changed();
}

void TutorialAnimationController::ShowStatic()
{
    view.staticShown = true;
    ++view.staticFadeIns;
    view.staticOpacity = 0;
    FadeStatic(1.0);
}

void TutorialAnimationController::HideStatic()
{
    // A fade still running would write its own opacity over the zero set below.
    timers.Cancel(Task("fade"));
    view.staticShown = false;
    view.staticOpacity = 0;
    Changed();
}

void TutorialAnimationController::FadeStatic(double target)
{
    // Starting from the present opacity avoids a jump when a fade is interrupted: turned back at
    // 0.4 towards 0, it stands at 0.2 after half of kFadeSeconds.
    fadeFrom = view.staticOpacity;
    fadeTo = target;
    fadeStart = timers.Now();
    timers.RunEvery(Task("fade"), kFrameSeconds, [this] {
        double part = std::clamp((timers.Now() - fadeStart) / kFadeSeconds, 0.0, 1.0);
        if (part > 1.0 - 1e-6) // the frame that ends the fade, give or take the clock's rounding
            part = 1.0;
        view.staticOpacity = fadeFrom + (fadeTo - fadeFrom) * part;
        if (part >= 1.0) {
            timers.Cancel(Task("fade"));
            // The still counts as shown until it is fully transparent, so the view can draw the
            // whole fade.
            if (fadeTo <= 0)
                view.staticShown = false;
        }
        Changed();
    });
    Changed();
}

void TutorialAnimationController::PrepareElement()
{
    // The player is shared by the slides: it takes this element's clip now.
    player.SetClip(view.clip);
    player.Prepare();
}

void TutorialAnimationController::ModifyRenderTexture()
{
    player.ClearPicture();
}

void TutorialAnimationController::ClickedStartAnimation(bool autoplay)
{
    qCInfo(lcTutorial) << "Clicked start animation";
    isAutoplay = autoplay;
    if (view.staticShown)
        FadeStatic(0.0);
    view.videoShown = true;
    ModifyRenderTexture();

    CancelTimers();
    listening = true;
    // Set before Play, so that an end reported at once is not missed.
    player.SetEndHandler([this] { OnAnimationEnd(); });
    player.Play(isAutoplay);
    // Parked off the screen while the first frames decode, then grown from a speck.
    view.offscreen = true;
    Changed();
    timers.RunOnce(Task("park"), kDecodeWaitSeconds * kDecodeWaits, [this] {
        view.offscreen = false;
        view.scale = {kStartScale, kStartScale, kStartScale};
        Changed();
        timers.RunEvery(Task("grow"), kFrameSeconds, [this] { Grow(); });
    });
}

void TutorialAnimationController::Grow()
{
    // Each tick closes the share kGrowth of the gap that is left: a share of 0.5 would go from 0
    // to 0.5, 0.75, 0.875. The steps shrink and would barely reach the target, so the tolerance
    // below snaps to it and ends the task.
    for (std::size_t i = 0; i < view.scale.size(); ++i)
        view.scale[i] += (animLocalScale[i] - view.scale[i]) * kGrowth;
    if (Distance(view.scale, animLocalScale) <= kScaleTolerance) {
        view.scale = animLocalScale;
        timers.Cancel(Task("grow"));
    }
    Changed();
}

void TutorialAnimationController::OnAnimationEnd()
{
    // An autoplay clip stays shown at its end; one started by hand gives way to the still.
    if (!isAutoplay)
        ClickedStopAnimation();
}

void TutorialAnimationController::ClickedStopAnimation()
{
    qCInfo(lcTutorial) << "ClickedStopAnimation()";
    player.Stop();
    if (listening) {
        player.SetEndHandler(nullptr);
        listening = false;
    }
    CancelTimers();
    view.videoShown = false;
    view.offscreen = false;
    // Raises Changed through FadeStatic, which also publishes the flags set above.
    ShowStatic();
}

void TutorialAnimationController::Changed()
{
    if (viewChanged)
        viewChanged();
}

} // namespace Quenrix
