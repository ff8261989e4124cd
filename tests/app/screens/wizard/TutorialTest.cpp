// The tutorial element's pop-up on the virtual clock, the wizard's use of it, the brand
// record, and the code slide's scanner with real symbols (qrencode) as camera pictures.
#include "app/core/WizardController.h"
#include "app/screens/wizard/NewtestDesktop.h"
#include "app/screens/wizard/QRScanner.h"
#include "app/screens/wizard/TutorialAnimationController.h"
#include "app/services/Scheduler.h"
#include "app/services/SharedLinks.h"
#include "records/SiteSettings.h"
#include "records/store/MainDataStorage.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// gtest finds this through QString's own namespace, the global one, so it has to stand outside
// Quenrix; failed comparisons then show the text in quotes.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace Quenrix {
namespace {

// Records what the controller asks of the player; the test ends the clip.
class FakePlayer final : public ITutorialPlayer {
public:
    // Kept out of `calls`, so the exact call lists the tests compare hold just preparing, playing,
    // stopping and clearing.
    void SetClip(const QString& path) override { clip = path; }
    void Prepare() override { calls.push_back("prepare"); }
    void Play(bool loop) override { calls.push_back(loop ? "play loop" : "play once"); }
    void Stop() override { calls.push_back("stop"); }
    void ClearPicture() override { calls.push_back("white"); }
    // Takes an empty handler too; that is how a test sees that the controller has stopped
    // listening.
    void SetEndHandler(std::function<void()> handler) override { onEnd = std::move(handler); }
    void End()
    {
        // Called through a copy, because the handler may set another `onEnd` while it runs.
        // Without the copy, that would destroy the function in the middle of its own call.
        const auto handler = onEnd;
        if (handler)
            handler();
    }
    QString clip;
    // Oldest first and kept for the player's whole life; a test that looks at a later part clears
    // it itself.
    std::vector<std::string> calls;
    std::function<void()> onEnd;
};

using Anim = TutorialAnimationController;

TEST(TutorialAnimation, PopsUpAfterTheDecodeWaitAndGrowsToItsSize)
{
    // The clock and the player are declared before the controller that is built on them, so they
    // are destroyed after it.
    ManualScheduler timers;
    FakePlayer player;
    Anim anim(timers, player, QStringLiteral("unpack"));
    anim.SetClip(QStringLiteral("/clips/unpacking.webm"));
    anim.Activate(true);
    ASSERT_TRUE(anim.GetView().staticShown);
    timers.Advance(1);
    EXPECT_DOUBLE_EQ(anim.GetView().staticOpacity, 1.0) << "the still has faded in";

    anim.PrepareElement();
    EXPECT_EQ(player.clip, QStringLiteral("/clips/unpacking.webm"));
    anim.ClickedStartAnimation(false);
    // Compares the whole log since the player was built, so setting the clip and activating must
    // not have reached it with calls of their own.
    EXPECT_EQ(player.calls, (std::vector<std::string>{"prepare", "white", "play once"}))
        << "the picture is white before the clip plays";
    EXPECT_TRUE(anim.GetView().videoShown);
    EXPECT_TRUE(anim.GetView().offscreen);

    // The still fades out over 0.3 s.
    timers.Advance(0.15);
    // 0.15 s is half of the 0.3 s fade, hence 0.5; the margin of 0.06 equals about 0.018 s of
    // fading.
    EXPECT_NEAR(anim.GetView().staticOpacity, 0.5, 0.06);
    EXPECT_TRUE(anim.GetView().staticShown);
    // 0.15 + 0.16 = 0.31 s, just past the end of the fade.
    timers.Advance(0.16);
    EXPECT_FALSE(anim.GetView().staticShown);

    // Six waits of 0.1 s off the screen, then a speck that grows 20 % of the way per frame
    // until it is within 0.02 of its size: 20 frames.
    timers.Advance(0.6 - 0.31 - 0.001);
    // The clock stands at 0.31 + 0.289 = 0.599 s, a thousandth before the sixth wait ends; the
    // next step of 0.002 s takes it to 0.601 s.
    EXPECT_TRUE(anim.GetView().offscreen);
    timers.Advance(0.002);
    EXPECT_FALSE(anim.GetView().offscreen);
    // At 0.601 s the element is on the screen, but no growth step has come yet.
    EXPECT_DOUBLE_EQ(anim.GetView().scale[0], Anim::kStartScale);
    // From 0.01 the distance left after n steps is 0.99 × 0.8^n: 0.0223 after 17 steps and 0.0178
    // after 18. By now the scale is therefore above 0.98, yet still short of 1, which by these
    // steps alone it would approach without reaching.
    timers.Advance(19 * Anim::kFrameSeconds);
    EXPECT_GT(anim.GetView().scale[0], 0.98);
    EXPECT_LT(anim.GetView().scale[0], 1.0);
    timers.Advance(Anim::kFrameSeconds);
    EXPECT_EQ(anim.GetView().scale, (Anim::Vector3{1, 1, 1})) << "set exactly at the end";
    EXPECT_EQ(timers.Pending(), 0u) << "no frame ticks left once grown";
}

TEST(TutorialAnimation, EndOfClipAndShowingAgain)
{
    // `autoplay` plays the clip as a loop. The end of a clip played once brings the still back,
    // while the end of a looping one must change nothing.
    struct Case {
        bool autoplay;
        bool backToStill;
    };
    // A new clock, player and controller for each case, so the log and the end handler start out
    // empty.
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        ManualScheduler timers;
        FakePlayer player;
        Anim anim(timers, player, QStringLiteral("insert"));
        anim.Activate(false);
        anim.ResetAnimElements();
        anim.HideStatic();
        // The still is reset and hidden by hand first, so a still seen after the end of the clip
        // can only have been brought back by that end.
        anim.ClickedStartAnimation(c.autoplay);
        EXPECT_EQ(player.calls.back(), c.autoplay ? "play loop" : "play once");
        // Two seconds cover the 0.6 s of waiting and the growth. The clock does not end the clip;
        // the test does that with End().
        timers.Advance(2);
        player.End();
        EXPECT_EQ(anim.GetView().staticShown, c.backToStill) << c.autoplay;
        EXPECT_EQ(anim.GetView().videoShown, !c.backToStill) << c.autoplay;
        // In the play-once case the handler is removed while End() is still running it, the
        // situation the copy in End() is there for. In the loop case it must still be set.
        EXPECT_EQ(player.onEnd == nullptr, c.backToStill) << "stops listening when stopped";
    }

    // Shown again: reset to hidden, white, and grown again from 0.01.
    ManualScheduler timers;
    FakePlayer player;
    Anim anim(timers, player, QStringLiteral("foil"));
    anim.Activate(true);
    anim.ClickedStartAnimation(false);
    timers.Advance(2);
    // Makes sure the first showing reached full size; otherwise the small scale checked at the end
    // would prove nothing about the reset.
    ASSERT_EQ(anim.GetView().scale[0], 1.0);
    anim.ClickedStopAnimation();
    anim.ResetAnimElements();
    anim.HideStatic();
    // Drops the calls of the first showing and of the stop, so the list below belongs to the
    // second start alone.
    player.calls.clear();
    anim.ClickedStartAnimation(false);
    EXPECT_EQ(player.calls, (std::vector<std::string>{"white", "play once"}));
    // Just past the off-screen waits and before the first growth step, so the 1.0 left from the
    // first showing would be noticed here.
    timers.Advance(0.6 + 0.0001);
    EXPECT_DOUBLE_EQ(anim.GetView().scale[0], Anim::kStartScale);
}

// --- The brand record ---------------------------------------------------------------------------

class Label final : public ITextTarget {
public:
    QString Text() const override { return text; }
    void SetText(const QString& t) override { text = t; }
    QString text;
};

// One class for both kinds of target, so clips and pictures can be checked in the same way through
// `value`.
class ClipSink final : public IClipTarget, public IPictureTarget {
public:
    void SetClip(const QString& path) override { value = path; }
    void SetPicture(const QString& path) override { value = path; }
    // A starting value that is no path, so a skipped target can be told from one that was given an
    // empty path.
    QString value = QStringLiteral("untouched");
};

TEST(Branding, LegalTextNamesTheBuildsBrand)
{
    // The rows cover both directions of the exchange and the spelling: "tavrel" and "QUENRIX" are
    // recognised whatever their case, but the label gets "Tavrel" and "Quenrix". A word that is
    // neither brand leaves the text as it was.
    struct Case {
        const char* word;
        const char* text;
        const char* branded;
    };
    for (const Case c : {
             Case{"Tavrel", "Quenrix devices by Quenrix Ltd.", "Tavrel devices by Tavrel Ltd."},
             Case{"tavrel", "Quenrix and Quenrix", "Tavrel and Tavrel"},
             Case{"Quenrix", "Tavrel cartridges, Tavrel app", "Quenrix cartridges, Quenrix app"},
             Case{"QUENRIX", "Tavrel", "Quenrix"},
             Case{"Other", "Quenrix and Tavrel", "Quenrix and Tavrel"},
         }) {
        SharedLinks links;
        links.quenrix_word = QString::fromLatin1(c.word);
        LinkShareController controller(links);
        Label legal;
        // The text is set before the data is applied, because the controller rewrites what the
        // label already holds.
        legal.text = QString::fromLatin1(c.text);
        controller.SetLegalLabel(&legal);
        controller.ApplyAllData();
        EXPECT_EQ(legal.text, QString::fromLatin1(c.branded)) << c.word;
        // The shared word keeps the spelling of the record: for "tavrel" it stays in lower case
        // although the label reads "Tavrel".
        EXPECT_EQ(LinkShareController::quenrix_word, QString::fromLatin1(c.word));
    }
}

TEST(Branding, PresentPlayersAndPicturesTakeTheRecordAbsentOnesAreSkipped)
{
    SharedLinks links;
    links.quenrix_word = QStringLiteral("Quenrix");
    links.Clip(ClipField::t_unpacking_video) = QStringLiteral("/c/unpacking.webm");
    links.Clip(ClipField::t_insert_cartridge_video_water) = QStringLiteral("/c/water.webm");
    links.pictures[static_cast<int>(PictureField::logo_intro)] = QStringLiteral("/p/intro.png");
    LinkShareController controller(links);
    ClipSink unpacking, water, intro;
    controller.SetPlayer(ClipField::t_unpacking_video, &unpacking);
    // The record does hold a clip for this field, so an untouched sink shows that the field itself
    // is passed over, not that its path was missing.
    controller.SetPlayer(ClipField::t_insert_cartridge_video_water, &water); // has no player
    controller.SetPictureWidget(PictureField::logo_intro, &intro);
    controller.ApplyAllData(); // no legal label, most players absent: nothing else to do
    EXPECT_EQ(unpacking.value, QStringLiteral("/c/unpacking.webm"));
    EXPECT_EQ(intro.value, QStringLiteral("/p/intro.png"));
    EXPECT_EQ(water.value, QStringLiteral("untouched"));

    // The word is static and outlives the controllers, so earlier tests and the call above have
    // already set it. Emptied here, it can only come back through Init().
    LinkShareController::quenrix_word.clear();
    LinkShareController(links).Init();
    EXPECT_EQ(LinkShareController::quenrix_word, QStringLiteral("Quenrix"));
}

TEST(Branding, BuildRecordTakesTheProductWordAndTheRenderedClips)
{
    QTemporaryDir clips;
    ASSERT_TRUE(clips.isValid());
    // Opening for writing is enough to create the files, and they stay empty: the record goes by
    // the names present in the folder, not by their contents. The set is incomplete on purpose,
    // with no still for the second slide and nothing for the foil.
    for (const char* name : {"unpacking.webm", "unpacking.png", "insert_cartridge.webm"}) {
        QFile f(clips.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    SiteSettings settings;
    settings.Set(QStringLiteral("build/productWord"), QStringLiteral("Tavrel"));
    const SharedLinks links = SharedLinks::ForBuild(settings, clips.path());
    EXPECT_EQ(links.quenrix_word, QStringLiteral("Tavrel"));
    // Slides are asked for by their own names, which differ from the file names: "unpack" leads to
    // unpacking.webm and "insert" to insert_cartridge.webm.
    EXPECT_EQ(links.ClipOfSlide(QStringLiteral("unpack")), clips.filePath("unpacking.webm"));
    EXPECT_EQ(links.StillOfSlide(QStringLiteral("unpack")), clips.filePath("unpacking.png"));
    EXPECT_EQ(links.ClipOfSlide(QStringLiteral("insert")), clips.filePath("insert_cartridge.webm"));
    EXPECT_EQ(links.StillOfSlide(QStringLiteral("insert")), QString()) << "no still rendered";
    EXPECT_EQ(links.ClipOfSlide(QStringLiteral("foil")), QString()) << "a missing clip is none";
    EXPECT_EQ(links.ClipOfSlide(QStringLiteral("no such slide")), QString());
}

// --- The wizard with clips and the scanner
// --------------------------------------------------------

class Host final : public INewtestHost, public IWizardController {
public:
    explicit Host(const QString& folder)
        : store({folder, QStringLiteral("0123456789abcdef0123456789abcdef"), false, {}})
    {
        // The store is opened here, so a test can change its parameters and codes before it starts
        // the wizard.
        store.Init();
    }
    bool IsBluetooth() const override { return false; }
    Scheduler& Timers() override { return timers; }
    MainDataStorage& Store() override { return store; }
    // Gives back the key itself, so tests can compare messages by key, whatever the language.
    QString Translate(const QString& key) const override { return key; }
    QString SupportLine() const override { return {}; }
    GadgetElement* SingleSelectedElement() override { return nullptr; }
    void ResetErrors(GadgetElement*) override {}
    void HideAllButMenuAndWorkingScreens() override {}
    void SetScreenState(ScreenState) override {}
    void SelectedDeviceNeedUpdate() override {}
    void SwipeDetectionOff() override {}
    void InitScanner() override {}
    void StartScan() override {}
    void StartTutorialClip(const QString&) override {}
    void StopTutorialClip(const QString&) override {}
    bool HasCameraPermission() override { return permitted; }
    // Counts the request without granting it; `permitted` changes only when a test sets it.
    void RequestCameraPermission() override { ++permissionRequests; }
    bool CheckPermissions(GadgetElement*) override { return false; }
    void StartTest(GadgetElement*, const QString&,
                   const std::optional<WizardSelectedPreset>&) override
    {
    }

    ManualScheduler timers;
    MainDataStorage store;
    bool permitted = true;
    int permissionRequests = 0;
};

class FakeCamera final : public ICameraSource {
public:
    QStringList CameraNames() const override { return names; }
    // The answer and the running state are set separately, so a test can have a camera that
    // accepts the start but does not run. With `startable` false and `startsRunning` true it even
    // refuses and runs, and the scanner has to stop it.
    bool Start() override
    {
        ++starts;
        running = startsRunning;
        return startable;
    }
    void Stop() override { running = false; }
    bool IsRunning() const override { return running; }
    QStringList names{QStringLiteral("Virtual camera")};
    bool startable = true;
    bool startsRunning = true;
    bool running = false;
    int starts = 0;
};

// A QR symbol of `text` on white, as the camera would see it (qrencode is a test dependency).
QImage Symbol(const QString& text)
{
    // The folder and the picture in it vanish on return; by then the image has been read into
    // memory.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("qr.png"));
    QProcess qrencode;
    qrencode.start(QStringLiteral("qrencode"),
                   {QStringLiteral("-s"), QStringLiteral("6"), QStringLiteral("-o"), file, text});
    // waitForFinished() also returns false when the program could not be started, so a missing
    // qrencode ends up here too. The failure is recorded without stopping the test, which goes on
    // with an empty image.
    if (!qrencode.waitForFinished() || qrencode.exitCode() != 0) {
        ADD_FAILURE() << "qrencode failed (scripts/install-deps.sh installs it)";
        return {};
    }
    // View() labels its pixels as ARGB32, so the image must really be in that format.
    return QImage(file).convertToFormat(QImage::Format_ARGB32);
}

// Passes on the image's own pixel pointer, so the QImage has to live as long as the view is in
// use. The row length is given separately, since rows may be padded beyond the width.
SymbolImage View(const QImage& image)
{
    return {image.constBits(), image.width(), image.height(),
            static_cast<int>(image.bytesPerLine()), SymbolPixelFormat::ARGB32};
}

// Two long codes that differ in their first two digits and in the last one, so a mix-up between
// them shows.
const QString kFirst = QStringLiteral("1200010304020407");
const QString kSecond = QStringLiteral("0600010304020400");

class ScannerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Set before Init(), so the wizard opens without the clip slides and one click on the name
        // leads to the code slide.
        host.store.basicParamsData.isTutorialEnabled = false; // name, code, final
        wiz.Scanner().SetCamera(&camera);
        wiz.Init(false);
        host.timers.Advance(1);
        wiz.SetNameText(QStringLiteral("S1"));
        wiz.ClickedName();
        // A failed ASSERT in SetUp() makes gtest skip the test body, so no test runs from a wrong
        // slide.
        ASSERT_TRUE(wiz.GetView().isCodeParser);
        ASSERT_TRUE(wiz.GetView().scanAvailable);
    }
    const QRScanner::View& Panel() const { return wiz.GetView().scanner; }

    // The order of these members matters: the host needs the folder's path, and the wizard uses
    // the host and the camera. Destruction runs the other way, so the wizard goes first.
    QTemporaryDir dir;
    Host host{dir.path()};
    FakeCamera camera;
    NewtestDesktop wiz{host, host};
};

TEST_F(ScannerTest, ACameraPictureOfALongCodeFillsTheCodeSlideWithItsShortCodeAndAdvances)
{
    const QImage code = Symbol(QStringLiteral("1200010304020407")); // 0011 in the table
    // A new QImage has undefined pixels, so it has to be filled before it can count as blank.
    const QImage blank = [] {
        QImage white(200, 200, QImage::Format_ARGB32);
        white.fill(Qt::white);
        return white;
    }();
    wiz.ClickedQR();
    EXPECT_TRUE(Panel().panelShown);
    EXPECT_TRUE(Panel().scanning);
    EXPECT_EQ(camera.starts, 1);
    EXPECT_FALSE(wiz.Scanner().WantsFrame()) << "pictures are read after the start check";
    host.timers.Advance(QRScanner::kStartSeconds);
    ASSERT_TRUE(wiz.Scanner().WantsFrame());

    // True means that the picture was taken for reading, not that a code was found: the blank one
    // is accepted as well.
    EXPECT_TRUE(wiz.Scanner().OnFrame(View(blank)));
    // This picture holds the code but comes at the same moment as the blank one, so it is dropped.
    // The same picture is read once the interval has passed.
    EXPECT_FALSE(wiz.Scanner().OnFrame(View(code))) << "a few pictures a second, not all";
    host.timers.Advance(QRScanner::kFrameIntervalSeconds);
    EXPECT_TRUE(wiz.Scanner().OnFrame(View(code)));

    EXPECT_EQ(wiz.Scanner().QrCode(), QStringLiteral("1200010304020407"));
    EXPECT_FALSE(camera.running) << "the camera stops once the code is read";
    EXPECT_FALSE(Panel().panelShown);
    ASSERT_TRUE(wiz.Preset().has_value());
    EXPECT_EQ(wiz.GetView().codeField, QStringLiteral("0011"));
    EXPECT_TRUE(wiz.GetView().isFinal) << "advanced as a typed code does";
}

TEST_F(ScannerTest, RefusedPermissionAndACameraThatDoesNotRunSaySoAndStayOnTheSlide)
{
    struct Case {
        bool permitted, startable, startsRunning;
        // The time from the click to the moment the message is due; 0 where the refusal must show
        // at once.
        double wait;
        bool framesArrive;
        const char* message;
    };
    // The last two rows differ only in whether a picture arrives, so they show that a camera which
    // claims to run is still reported when it delivers nothing in time.
    const Case cases[] = {
        {false, true, true, 0, false, "scanner no permission"},
        {true, false, true, 0, false, "scanner camera not running"},
        {true, true, false, QRScanner::kStartSeconds, false, "scanner camera not running"},
        {true, true, true, QRScanner::kFirstFrameSeconds, false, "scanner camera not running"},
        {true, true, true, QRScanner::kFirstFrameSeconds, true, "scanner hold code"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        host.permitted = c.permitted;
        camera.startable = c.startable;
        camera.startsRunning = c.startsRunning;
        // The rows share one host, so the requests are counted as a difference from here.
        const int requests = host.permissionRequests;
        wiz.ClickedQR();
        if (c.framesArrive) {
            // The picture can be handed over only after the start check. The rest of the wait is
            // then shortened by that time, so the total is still `c.wait`. A blank picture will
            // do, since its arrival is what counts.
            host.timers.Advance(QRScanner::kStartSeconds);
            QImage white(64, 64, QImage::Format_ARGB32);
            white.fill(Qt::white);
            wiz.Scanner().OnFrame(View(white));
            host.timers.Advance(c.wait - QRScanner::kStartSeconds);
        } else {
            host.timers.Advance(c.wait);
        }
        EXPECT_EQ(Panel().messageKey, QString::fromLatin1(c.message));
        EXPECT_EQ(Panel().scanning, c.framesArrive);
        EXPECT_TRUE(Panel().panelShown) << "open until closed; Scan again retries";
        EXPECT_EQ(host.permissionRequests - requests, c.permitted ? 0 : 1);
        // Also covers the row where the camera refuses the start but runs anyway: it must have
        // been stopped before the panel is closed.
        EXPECT_EQ(camera.running, c.framesArrive);
        EXPECT_TRUE(wiz.GetView().isCodeParser);
        // Puts the panel and the camera back to rest, so the next row starts from the same state.
        wiz.Scanner().ClickedClose();
        EXPECT_FALSE(Panel().panelShown);
        EXPECT_FALSE(camera.running);
    }
}

TEST_F(ScannerTest, WithoutACameraAPictureFileIsReadInstead)
{
    camera.names.clear();
    // SetUp() set this camera while it still had a name, so it is set again after its list was
    // emptied.
    wiz.Scanner().SetCamera(&camera);
    wiz.ClickedQR();
    EXPECT_FALSE(Panel().cameraAvailable);
    EXPECT_EQ(Panel().messageKey, QStringLiteral("scanner no camera"));
    EXPECT_EQ(camera.starts, 0);

    // No picture at all stands for a file that could not be loaded, which gets a different message
    // from a picture without a code.
    wiz.Scanner().ScanPicture(std::nullopt);
    EXPECT_EQ(Panel().messageKey, QStringLiteral("scanner picture unreadable"));
    QImage white(120, 120, QImage::Format_ARGB32);
    white.fill(Qt::white);
    wiz.Scanner().ScanPicture(View(white));
    EXPECT_EQ(Panel().messageKey, QStringLiteral("scanner no code in picture"));
    EXPECT_TRUE(wiz.GetView().isCodeParser) << "stays on the code slide";

    // A scanned text that is no code: the wrong-code message, kept for correction.
    const QImage notACode = Symbol(QStringLiteral("1200010304020408"));
    wiz.Scanner().ScanPicture(View(notACode));
    EXPECT_TRUE(wiz.GetView().isCodeParser);
    EXPECT_TRUE(wiz.GetView().message.startsWith(QStringLiteral("error wrong code")));
    // The field keeps the whole scanned text, which differs from a listed long code only in its
    // last digit, 8 instead of 7.
    EXPECT_EQ(wiz.GetView().codeField, QStringLiteral("1200010304020408"));
}

TEST_F(ScannerTest, AScannedCodeKeepsItsOwnParametersWhenItsShortCodeIsListedTwice)
{
    // A downloaded table may list a short code twice; the scanned long code must not become
    // the other entry's.
    host.store.basicCodes.shortCodes = {QStringLiteral("0011"), QStringLiteral("0011")};
    // The two lists belong together by position: "0011" stands for `kFirst` at index 0 and for
    // `kSecond` at index 1.
    host.store.basicCodes.longCodes = {kFirst, kSecond};
    // SetUp() already started the wizard with the earlier table, so it is started again and led
    // back to the code slide.
    wiz.Init(false);
    host.timers.Advance(1);
    wiz.SetNameText(QStringLiteral("S2"));
    wiz.ClickedName();
    ASSERT_TRUE(wiz.GetView().isCodeParser);
    const QImage code = Symbol(kSecond);
    wiz.ClickedQR();
    wiz.Scanner().ScanPicture(View(code));
    ASSERT_TRUE(wiz.Preset().has_value());
    // Looking the code up again by "0011" would give `kFirst`, the first entry, so this fails if
    // the scanned long code is lost on the way.
    EXPECT_EQ(wiz.Preset()->code, kSecond);
    EXPECT_EQ(wiz.Preset()->threshold, 60);
    EXPECT_EQ(wiz.GetView().codeField, QStringLiteral("0011")) << "shown as its short code";

    // Typed, the short code means the table's first entry.
    host.timers.Advance(1);
    // The accepted scan has moved the wizard past the code slide, so it goes back before the short
    // code is typed.
    wiz.ClickedBack();
    host.timers.Advance(1);
    wiz.SetCodeText(QStringLiteral("0011"));
    wiz.ClickedCode();
    ASSERT_TRUE(wiz.Preset().has_value());
    EXPECT_EQ(wiz.Preset()->code, kFirst);
}

TEST(TutorialWizard, VideoSlidesPlayTheirClipAndLeavingStopsIt)
{
    QTemporaryDir dir;
    Host host(dir.path());
    host.store.basicParamsData.isTutorialEnabled = true; // opens on the unpacking clip
    FakePlayer player;
    SharedLinks links;
    links.Clip(ClipField::t_unpacking_video) = QStringLiteral("/c/unpacking.webm");
    NewtestDesktop wiz(host, host);
    // Has to come before Init(), which already opens the first clip slide and starts its clip.
    wiz.SetTutorialPlayer(&player, &links);
    wiz.Init(false);
    ASSERT_TRUE(wiz.GetView().tutorialShown);
    EXPECT_EQ(player.clip, QStringLiteral("/c/unpacking.webm"));
    EXPECT_EQ(player.calls.back(), "play once");
    EXPECT_FALSE(wiz.GetView().tutorial.staticShown) << "the desktop hides the still to play";
    host.timers.Advance(NewtestDesktop::kPauseSeconds);
    EXPECT_EQ(wiz.GetView().tutorial.scale[0], 1.0) << "grown by now";
    // Kept so the controller can still be examined after its slide is left, and compared when the
    // slide is shown again.
    TutorialAnimationController* unpack = wiz.ShownTutorial();
    ASSERT_TRUE(unpack);

    wiz.ClickedNext(false); // to the name slide: no clip
    EXPECT_FALSE(wiz.GetView().tutorialShown);
    EXPECT_EQ(player.calls.back(), "stop");
    EXPECT_TRUE(unpack->GetView().staticShown) << "left with its still picture shown";
    EXPECT_FALSE(unpack->GetView().videoShown);

    host.timers.Advance(1);
    wiz.ClickedBack();
    // Going back brings the same controller again rather than a new one, so it has to reset itself
    // for another showing.
    EXPECT_EQ(wiz.ShownTutorial(), unpack);
    EXPECT_EQ(player.calls.back(), "play once") << "shown again: played again";
    // The pop-up starts over with its off-screen waits, although it had already grown to full size
    // the first time.
    EXPECT_TRUE(wiz.GetView().tutorial.offscreen);

    // Taking the player away while a clip slide is open must leave no tutorial shown.
    wiz.SetTutorialPlayer(nullptr, nullptr);
    EXPECT_FALSE(wiz.ShownTutorial());
}

} // namespace
} // namespace Quenrix
