// The wizard's media in the real window over a simulated fleet: the code slide's scanner
// reading a QR symbol from a picture file and from camera frames, the tutorial clips (the
// rendered files decode; the pop-up plays them), the play/pause player, and screenshots of
// every slide kind in every language.
#include "app/services/Localization.h"
#include "app/services/SharedLinks.h"
#include "ui/cluster/ClusterGridWidget.h"
#include "ui/cluster/GadgetElementView.h"
#include "ui/screens/CameraScanner.h"
#include "ui/screens/NewtestView.h"
#include "ui/screens/SelectedDeviceView.h"
#include "ui/screens/TutorialVideoView.h"
#include "ui/window/LoginView.h"
#include "ui/window/MainWindow.h"
#include "ui/window/UsersHost.h"

#include "UiTestSupport.h"
#include "VirtualFleet.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMediaPlayer>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <set>

namespace Quenrix::UiTest {
namespace {

using namespace std::chrono_literals;

const QString kLongCode = QStringLiteral("1200010304020407"); // "0011" in the code table

// A camera that is always there and running; the test hands its pictures to the sink.
class VirtualCamera final : public ICameraSource {
public:
    QStringList CameraNames() const override { return {QStringLiteral("Virtual camera")}; }
    // Sets the flag and returns it in one expression, so starting always succeeds.
    bool Start() override { return running = true; }
    void Stop() override { running = false; }
    bool IsRunning() const override { return running; }
    // Public so that a test can see whether the scanner has started or stopped its camera.
    bool running = false;
};

// The frame a camera would deliver for this picture (32-bit BGRA in memory).
QVideoFrame FrameOf(const QImage& image)
{
    // ARGB32 keeps a pixel as one 32-bit number, which on a little-endian machine lies in memory
    // as blue, green, red, alpha. That is the order of the frame format below, so the rows can be
    // copied without swapping channels.
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    QVideoFrame frame(QVideoFrameFormat(pixels.size(), QVideoFrameFormat::Format_BGRA8888));
    // The frame's memory is reachable only while it is mapped. A failure is recorded and an
    // invalid frame returned, since a function with a return value can't use ASSERT.
    if (!frame.map(QVideoFrame::WriteOnly)) {
        ADD_FAILURE() << "cannot map a video frame";
        return {};
    }
    // Copied row by row because a frame's rows may be padded: a picture 480 pixels wide has 1920
    // bytes of pixels per row, but bytesPerLine may be larger, and one block copy would then slant
    // the picture.
    for (int y = 0; y < pixels.height(); ++y)
        std::memcpy(frame.bits(0) + y * frame.bytesPerLine(0), pixels.constScanLine(y),
                    static_cast<std::size_t>(pixels.width()) * 4);
    // Ends the write access before the frame is handed on, so that a reader can map it.
    frame.unmap();
    return frame;
}

// Waits on the event loop for the platform's media pipeline (a real decoder, not our logic);
// qWait sleeps between its passes rather than spin while the decoder works.
bool WaitFor(const std::function<bool()>& condition)
{
    // Passes of 20 ms up to a limit of 10 seconds, so a condition that never holds fails after a
    // bounded wait.
    const auto pass = [] { QTest::qWait(20); };
    return Testing::WaitUntil(condition, pass, 10s);
}

// SetUp prepares only what every test here uses. The fleet and the window come with Open, which
// the two tests of the clips leave out, since they work on players of their own.
class MediaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication("test_ui_media");
        ASSERT_TRUE(dir.isValid());
        localization = std::make_unique<Localization>();
        SiteSettings settings;
        settings.Set(QStringLiteral("build/productWord"), QStringLiteral("Quenrix"));
        // Looks for the clips in the default folder; the tests later ask this object for the clip
        // and the still of a slide by name.
        brand = SharedLinks::ForBuild(settings, SharedLinks::DefaultClipFolder());
    }

    // The window goes before the fleet whose session it shows, and the translations last, because
    // both were given access to them. It also runs after tests that never called Open.
    void TearDown() override
    {
        ui.Close();
        fleet.Close();
        localization.reset();
    }

    // Brings the window to the point where the wizard can be started: a fleet of one device, a
    // logged-in user and that device selected. It has to come before the helpers below, which go
    // through the session and the window.
    void Open()
    {
        ASSERT_TRUE(
            fleet.Open("sim:1?devices=1&seed=3", dir.path(), 2, localization->TranslateFunction()));
        Ui::MainWindow::Options options;
        options.localization = localization.get();
        // A plain pointer to the fixture's member, which is declared above the window's owner and
        // so outlives it.
        options.brand = &brand;
        ui.Open(*fleet.session, options);
        // A fatal failure inside LogIn would only return from LogIn; this wrapper makes it end
        // Open as well.
        ASSERT_NO_FATAL_FAILURE(ui.LogIn(QStringLiteral("Admin"), kPassword));
        const std::vector<GadgetElement*> els = fleet.AllAvailable();
        ASSERT_EQ(els.size(), 1u);
        element = els[0];
        Ui::GadgetElementView* cell = window->Grid().ViewOf(*element);
        ASSERT_TRUE(cell);
        // Selects the device, which the side panel with its new-test button then refers to.
        QTest::mouseClick(cell, Qt::LeftButton, Qt::NoModifier, cell->rect().center());
        QCoreApplication::processEvents();
    }

    // Fetches the view anew on each call, so a condition in a loop or a wait sees the current
    // slide and not the one it started with.
    const NewtestDesktop::View& V() const { return fleet.session->Newtest().GetView(); }
    Ui::NewtestView& Wizard() const { return window->Wizard(); }

    // Needs the device selected by Open, as the button belongs to the panel of the selected
    // device.
    void OpenWizard()
    {
        QTest::mouseClick(&window->Panel().NewTestButton(), Qt::LeftButton);
        QCoreApplication::processEvents();
        ASSERT_TRUE(window->WizardShown());
    }

    // Next, once the pause and the double-click guard let it.
    void Next()
    {
        ASSERT_TRUE(fleet.Until([&] { return !V().pauseShown; }, 10));
        // One step of fleet time after the pause is over, for the double-click guard; a click sent
        // sooner could be swallowed.
        ASSERT_TRUE(fleet.Step());
        QTest::mouseClick(&Wizard().NextButton(), Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    // Goes forward slide by slide until the code slide appears, giving a name on the way. The
    // limit of 8 keeps a wizard that does not advance from looping for ever; the check after the
    // loop then reports it.
    void ToCodeSlide()
    {
        OpenWizard();
        for (int guard = 0; guard < 8 && !V().isCodeParser; ++guard) {
            if (V().isText) {
                // The name is typed only after the slide's pause, as Next does with its click.
                ASSERT_TRUE(fleet.Until([&] { return !V().pauseShown; }, 10));
                QTest::keyClicks(&Wizard().NameEdit(), QStringLiteral("Sample Q"));
            }
            Next();
        }
        ASSERT_TRUE(V().isCodeParser);
        // Lets the guard after the last click run out, so the caller can press a button straight
        // away.
        ASSERT_TRUE(fleet.Step());
    }

    // The size is set first and its events handled, then the content is refreshed and handled
    // again, so the picture shows a layout made for 1920x1080 and not a stretched earlier one.
    QImage Shot(const QString& file)
    {
        window->resize(1920, 1080);
        QCoreApplication::processEvents();
        window->RefreshNow();
        QCoreApplication::processEvents();
        const QImage image = window->grab().toImage();
        EXPECT_TRUE(image.save(OutputPath(file))) << file.toStdString();
        return image;
    }

    // A QR symbol file of `text` (qrencode is a test dependency), or a picture without one.
    QString SymbolFile(const QString& text)
    {
        // The counter gives each call a new file, symbol-1, symbol-2 and so on, so a later symbol
        // never replaces a picture that is still in use.
        const QString file = dir.filePath(QStringLiteral("symbol-%1.png").arg(++files));
        // Empty text asks for the counterexample: a white picture that loads normally and has no
        // symbol to find.
        if (text.isEmpty()) {
            QImage white(300, 300, QImage::Format_RGB32);
            white.fill(Qt::white);
            EXPECT_TRUE(white.save(file));
            return file;
        }
        QProcess qrencode;
        qrencode.start(QStringLiteral("qrencode"), {QStringLiteral("-s"), QStringLiteral("8"),
                                                    QStringLiteral("-o"), file, text});
        // waitForFinished is false when the program could not be started or did not end in time,
        // so a missing qrencode is reported here and not later as an unreadable picture.
        EXPECT_TRUE(qrencode.waitForFinished() && qrencode.exitCode() == 0)
            << "qrencode failed (scripts/install-deps.sh installs it)";
        return file;
    }

    QTemporaryDir dir;
    std::unique_ptr<Localization> localization; // made in SetUp: it needs the application
    SharedLinks brand;
    VirtualFleet fleet;
    LoginWindow ui;
    // These two are references into the owner above, so they must be declared after it. They let
    // the tests write window-> while the owner alone creates and closes the object.
    std::unique_ptr<UsersManagementDesktop>& users = ui.users;
    std::unique_ptr<Ui::MainWindow>& window = ui.window;
    // Null until Open has found the fleet's single device.
    GadgetElement* element = nullptr;
    int files = 0;
};

TEST_F(MediaTest, APictureFileWithTheCodeFillsTheCodeSlideAndAdvancesOneWithoutSaysSo)
{
    Open();
    ToCodeSlide();
    Ui::CameraScanner& panel = Wizard().Scanner();
    ASSERT_TRUE(Wizard().ScanButton().isVisible());
    QTest::mouseClick(&Wizard().ScanButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(panel.isVisible());
    // This computer (and CI) has no camera: the panel says so and offers a picture file.
    EXPECT_EQ(panel.MessageText(), localization->Translate(QStringLiteral("scanner no camera")));
    EXPECT_TRUE(panel.FileButton().isVisible());
    EXPECT_FALSE(panel.RetryButton().isVisible());
    Shot(QStringLiteral("scanner_no_camera_1920x1080.png"));

    QString chosen = SymbolFile(QString());
    // Replaces the file dialog. It captures the variable by reference, so assigning chosen again
    // further down changes what the next click loads, without setting the function anew.
    panel.chooseImageFile = [&] { return chosen; };
    QTest::mouseClick(&panel.FileButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.MessageText(),
              localization->Translate(QStringLiteral("scanner no code in picture")));
    EXPECT_TRUE(V().isCodeParser) << "stays on the code slide";
    // A failed reading must leave no preset behind, or the wizard would hold a code the user never
    // gave.
    EXPECT_FALSE(fleet.session->Newtest().Preset().has_value());
    Shot(QStringLiteral("scanner_no_code_1920x1080.png"));

    chosen = SymbolFile(kLongCode);
    QTest::mouseClick(&panel.FileButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(fleet.session->Newtest().Preset().has_value());
    // The preset keeps the full code from the symbol while the field shows its short form, so the
    // two are compared with different strings.
    EXPECT_EQ(fleet.session->Newtest().Preset()->code, kLongCode);
    EXPECT_EQ(Wizard().CodeEdit().text(), QStringLiteral("0011")) << "the short code is shown";
    EXPECT_FALSE(V().isCodeParser) << "advanced as a typed code does";
    EXPECT_FALSE(panel.isVisible());
}

TEST_F(MediaTest, CameraFramesWithTheCodeFillTheCodeSlideAndAdvance)
{
    Open();
    ToCodeSlide();
    VirtualCamera camera;
    Ui::CameraScanner& panel = Wizard().Scanner();
    // The panel keeps a plain pointer to a camera that lives in this test's body, while the window
    // lives in the fixture and goes later. That is why the source is taken back at the end. It
    // must be set before the scan button is pressed, which starts it.
    panel.SetCameraSource(&camera);
    QTest::mouseClick(&Wizard().ScanButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(camera.running);
    EXPECT_EQ(panel.MessageText(), localization->Translate(QStringLiteral("scanner hold code")));

    QImage empty(480, 360, QImage::Format_ARGB32);
    empty.fill(QColor(60, 70, 90));
    QImage withCode = empty;
    {
        QPainter painter(&withCode);
        // The symbol covers x from 120 to 359 and y from 40 to 279, so it lies wholly inside the
        // 480x360 picture with the plain background around it.
        painter.drawImage(120, 40, QImage(SymbolFile(kLongCode)).scaled(240, 240));
    }
    ASSERT_TRUE(fleet.Step()); // past the camera's start check
    // Frames enter through the same sink a real camera would feed. The one without a symbol comes
    // first, to show that a picture alone does not advance the wizard.
    panel.Sink().setVideoFrame(FrameOf(empty));
    QCoreApplication::processEvents();
    EXPECT_TRUE(V().isCodeParser);
    EXPECT_FALSE(panel.Picture().isNull()) << "the camera's picture is shown";
    Shot(QStringLiteral("scanner_camera_1920x1080.png"));

    ASSERT_TRUE(fleet.Step()); // the next picture the scanner reads
    panel.Sink().setVideoFrame(FrameOf(withCode));
    QCoreApplication::processEvents();
    ASSERT_TRUE(fleet.session->Newtest().Preset().has_value());
    EXPECT_EQ(Wizard().CodeEdit().text(), QStringLiteral("0011"));
    EXPECT_FALSE(V().isCodeParser);
    EXPECT_FALSE(camera.running) << "the camera stops with the code read";
    panel.SetCameraSource(nullptr);
}

TEST_F(MediaTest, EveryTutorialClipOfTheSlidesIsRenderedAndDecodes)
{
    // Has no video or audio output attached: loading a clip is enough to tell whether it can be
    // read, and one player serves for all of them.
    QMediaPlayer player;
    if (!player.isAvailable())
        GTEST_SKIP() << "no media backend here (Qt Multimedia needs GStreamer)";
    // The names are those the slides use to ask for their clips. One without a rendered file fails
    // here, with the trace naming it.
    for (const char* slideClip :
         {"unpack", "foil", "pierce", "insert", "direct", "indirect", "nasal swab",
          "nasopharyngeal swab", "saliva", "sputum", "transport tube"}) {
        SCOPED_TRACE(slideClip);
        const QString clip = brand.ClipOfSlide(QString::fromLatin1(slideClip));
        ASSERT_FALSE(clip.isEmpty())
            << "not rendered into " << SharedLinks::DefaultClipFolder().toStdString();
        EXPECT_FALSE(brand.StillOfSlide(QString::fromLatin1(slideClip)).isEmpty());
        player.setSource(QUrl::fromLocalFile(clip));
        // Ends on success or on an error. Without the second condition a damaged clip would use up
        // the full 10 seconds and be reported as a timeout.
        const bool settled = WaitFor([&] {
            return player.mediaStatus() == QMediaPlayer::LoadedMedia
                   || player.error() != QMediaPlayer::NoError;
        });
        ASSERT_TRUE(settled) << "the clip did not load in time";
        EXPECT_EQ(player.error(), QMediaPlayer::NoError) << player.errorString().toStdString();
        EXPECT_TRUE(player.hasVideo());
    }
}

TEST_F(MediaTest, TheTutorialPopUpPlaysItsClipAndThePlayerPlaysAndPauses)
{
    const QString clip = brand.ClipOfSlide(QStringLiteral("insert"));
    ASSERT_FALSE(clip.isEmpty());
    // Two clocks are at work in this test: the pop-up's animation moves only with Advance on this
    // scheduler, while decoding runs in real time and is awaited with WaitFor. The controller uses
    // both the scheduler and the view, so it is declared after them.
    ManualScheduler timers;
    Ui::TutorialVideoView view;
    if (!view.Player().isAvailable())
        GTEST_SKIP() << "no media backend here (Qt Multimedia needs GStreamer)";
    view.resize(480, 270);
    view.show();
    TutorialAnimationController anim(timers, view, QStringLiteral("insert"));
    // Connects the two halves: each change of the controller's state is drawn into the view, with
    // the still that belongs to the slide. Without it the view would keep its first look and the
    // checks below would fail.
    anim.viewChanged = [&] {
        view.Render(anim.GetView(), brand.StillOfSlide(QStringLiteral("insert")));
    };
    anim.SetClip(clip);
    anim.Activate(true);
    EXPECT_TRUE(view.StillShown());
    // Clears the earlier state, takes the still away and prepares the video before the start;
    // these calls are made in this order before the animation is started.
    anim.ResetAnimElements();
    anim.HideStatic();
    anim.PrepareElement();
    anim.ClickedStartAnimation(false);
    EXPECT_FALSE(view.VideoShown()) << "off the screen while the first frames decode";
    EXPECT_EQ(view.VideoPicture().pixel(10, 10), QColor(Qt::white).rgb()) << "starts white";
    // A hair past 0.6 seconds, so that a timer due at exactly that moment has fired despite
    // rounding.
    timers.Advance(0.6 + 0.001);
    ASSERT_TRUE(view.VideoShown());
    EXPECT_LT(view.VideoGeometry().width(), 20) << "a speck first";
    timers.Advance(1);
    EXPECT_EQ(view.VideoGeometry(), view.rect()) << "grown to the picture's size";
    // A real frame of the clip replaces the white picture; the clip's end brings the still back.
    const bool framed = WaitFor([&] {
        const QImage& p = view.VideoPicture();
        // The picture starts out white, so a centre pixel of another colour can only come from a
        // decoded frame. The null check comes first because a null image has no pixel to read.
        return !p.isNull() && p.pixel(p.width() / 2, p.height() / 2) != QColor(Qt::white).rgb();
    });
    // Checked before the result of the wait, so a decoder's failure is reported in its own words
    // and not as a missing frame.
    ASSERT_EQ(view.Player().error(), QMediaPlayer::NoError)
        << view.Player().errorString().toStdString();
    EXPECT_TRUE(framed) << "no frame of the clip arrived";
    view.grab().save(OutputPath(QStringLiteral("tutorial_popup_480x270.png")));
    EXPECT_TRUE(WaitFor([&] { return view.StillShown(); })) << "the clip's end shows the still";
    EXPECT_FALSE(anim.GetView().videoShown);

    Ui::VideoControlUiTexture control([](const QString& key) { return key; });
    control.show();
    control.PlayVideoUrl(QUrl::fromLocalFile(clip));
    EXPECT_TRUE(control.PauseButton().isVisible());
    EXPECT_FALSE(control.PlayButton().isVisible());
    // Playing starts asynchronously, so the state is awaited; the clip's size is read only after
    // that.
    ASSERT_TRUE(
        WaitFor([&] { return control.Player().playbackState() == QMediaPlayer::PlayingState; }));
    EXPECT_EQ(control.Picture().minimumSize(), QSize(480, 270)) << "sized to the clip";
    control.PauseVideo();
    EXPECT_EQ(control.Player().playbackState(), QMediaPlayer::PausedState);
    EXPECT_TRUE(control.PlayButton().isVisible());
    control.PlayVideo();
    EXPECT_TRUE(control.PauseButton().isVisible());
}

// Runs the whole wizard once per language in the same window, switching the language in between.
// It acts on the kind of slide it meets, not on a fixed sequence, and at the end requires that all
// six kinds were seen.
TEST_F(MediaTest, ScreenshotsOfEverySlideKindInEveryLanguage)
{
    Open();
    for (const QString& language : Localization::Languages()) {
        SCOPED_TRACE(language.toStdString());
        ASSERT_TRUE(localization->SetLanguage(language));
        QCoreApplication::processEvents();
        OpenWizard();
        // Starts empty for each language and remembers the kinds already pictured.
        std::set<QString> shots;
        const auto shot = [&](const QString& kind) {
            // insert reports false for a kind seen before, so of several tutorial slides only the
            // first is saved and measured as "step".
            if (!shots.insert(kind).second)
                return;
            Shot(QStringLiteral("wizard_%1_%2_1920x1080.png").arg(language, kind));
            // Comes after Shot, which has just set the window to 1920x1080, so the fit is judged
            // at the size in the picture.
            ExpectWizardFits(*window, kind, 16);
        };
        // At most 20 slides, so a wizard that refuses to advance ends in the check for missing
        // kinds and not in an endless loop.
        for (int guard = 0; guard < 20 && V().active; ++guard) {
            ASSERT_TRUE(fleet.Until([&] { return !V().pauseShown; }, 10));
            ASSERT_TRUE(fleet.Step());
            if (V().isText) {
                QTest::keyClicks(&Wizard().NameEdit(), QStringLiteral("Sample %1").arg(language));
                shot(QStringLiteral("name"));
            } else if (V().isCodeParser) {
                // The scanner is opened for its own picture and closed again before the code is
                // typed, so the second picture shows the slide with the code and without the
                // panel.
                QTest::mouseClick(&Wizard().ScanButton(), Qt::LeftButton);
                QCoreApplication::processEvents();
                shot(QStringLiteral("code_scanner"));
                QTest::mouseClick(&Wizard().Scanner().CloseButton(), Qt::LeftButton);
                QTest::keyClicks(&Wizard().CodeEdit(), QStringLiteral("0213"));
                shot(QStringLiteral("code"));
            } else if (V().isSwabUtm) {
                QTest::mouseClick(&Wizard().SampleKindButton(0), Qt::LeftButton);
                shot(QStringLiteral("kind"));
            } else if (V().isFinal) {
                shot(QStringLiteral("final"));
                // Leaves the wizard from its last slide; the break skips the click on Next below,
                // which would act on that slide.
                QTest::keyClick(&Wizard(), Qt::Key_Escape);
                QCoreApplication::processEvents();
                break;
            } else {
                EXPECT_TRUE(V().tutorialShown) << V().clipPlaying.toStdString();
                shot(QStringLiteral("step"));
            }
            QTest::mouseClick(&Wizard().NextButton(), Qt::LeftButton);
            QCoreApplication::processEvents();
        }
        for (const char* kind : {"step", "name", "code", "code_scanner", "kind", "final"})
            EXPECT_TRUE(shots.count(QString::fromLatin1(kind))) << kind;
        // Closes a wizard that Escape or the loop's limit left open, since the next language
        // starts with OpenWizard from the main window.
        if (V().active)
            fleet.session->Newtest().ClickedClose();
        QCoreApplication::processEvents();
    }
}

} // namespace
} // namespace Quenrix::UiTest
