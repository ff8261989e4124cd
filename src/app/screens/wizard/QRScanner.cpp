/*
 * Runs one scan at a time, from a camera or a chosen picture, until a code is read, the scan fails
 * or it is stopped. ClickedStartScan starts the camera and arms two timed checks; the first opens
 * the gate that WantsFrame guards, and OnFrame then passes pictures to the decoder. Camera and
 * picture reads meet in Decoded, which ends the scan and calls the subscribers. Failures go
 * through Fail, and EndLoop does the shared clean-up, reading isScanning to decide what the view
 * shows.
 */
#include "app/screens/wizard/QRScanner.h"

#include "app/services/Scheduler.h"

#include <QLoggingCategory>

#include <utility>

Q_LOGGING_CATEGORY(lcScanner, "quenrix.screens.wizard.scanner")

namespace Quenrix {

namespace {

const QString kStartCheckTask = QStringLiteral("scanner.startCheck");
const QString kFirstFrameTask = QStringLiteral("scanner.firstFrame");

} // namespace

QRScanner::QRScanner(Scheduler& scheduler, ICameraPermission& cameraPermission)
    : timers(scheduler), permission(cameraPermission)
{
}

// Both tasks capture this, so neither may outlive the scanner.
QRScanner::~QRScanner()
{
    timers.Cancel(kStartCheckTask);
    timers.Cancel(kFirstFrameTask);
}

void QRScanner::SetCamera(ICameraSource* source)
{
    // The old camera has to be stopped while the pointer still leads to it.
    if (camera && source != camera)
        EndLoop();
    camera = source;
    view.cameraAvailable = CameraListed();
    Changed();
}

int QRScanner::SubscribeScanCompleted(std::function<void(const QString&)> handler)
{
    // Ids only grow, so the map's key order is also the order of subscription.
    const int id = nextSubscriber++;
    subscribers.emplace(id, std::move(handler));
    return id;
}

void QRScanner::UnsubscribeScanCompleted(int id)
{
    subscribers.erase(id);
}

bool QRScanner::CameraListed() const
{
    return camera && !camera->CameraNames().isEmpty();
}

void QRScanner::Init()
{
    FindWebCams();
    if (CameraListed() && !permission.HasCameraPermission())
        permission.RequestCameraPermission();
}

void QRScanner::FindWebCams()
{
    if (!camera)
        return;
    for (const QString& name : camera->CameraNames())
        qCInfo(lcScanner).noquote() << QStringLiteral("Webcam Name: ") + name;
    view.cameraAvailable = CameraListed();
    Changed();
}

void QRScanner::ClickedScan()
{
    // No Changed is needed here: each way through ClickedStartScan ends in Say, which raises it.
    view.panelShown = true;
    ClickedStartScan();
}

void QRScanner::ClickedStartScan()
{
    // Clears away an earlier scan that may still be running, with its pending checks, before the
    // new one sets its flags.
    EndLoop();
    qrCode.clear();
    view.messageKey.clear();
    view.cameraAvailable = CameraListed();
    if (!view.cameraAvailable) {
        // Nothing to start: the panel offers a picture of the code instead.
        Say(TrKey("scanner no camera"), false);
        return;
    }
    isScanning = true;
    view.scanning = true;

    // The scan does not wait for the answer to the request; the operator starts it again once
    // access is granted.
    if (!permission.HasCameraPermission()) {
        qCInfo(lcScanner) << "Webcam not found";
        permission.RequestCameraPermission();
        isScanning = false;
        view.scanning = false;
        Say(TrKey("scanner no permission"), true);
        return;
    }
    qCInfo(lcScanner) << "webcam found";
    if (!camera->Start()) {
        Fail("Error: webcam. Cant start playing", TrKey("scanner camera not running"));
        return;
    }
    view.cameraShown = true;
    Say(TrKey("scanner hold code"), false);
    // Until this check passes, loopRunning stays false and frames are refused.
    timers.RunOnce(kStartCheckTask, kStartSeconds, [this] {
        if (!isScanning)
            return;
        if (!camera || !camera->IsRunning()) {
            Fail("Error! Webcam is not playing", TrKey("scanner camera not running"));
            return;
        }
        loopRunning = true;
        gotFrame = false;
        // Armed 1 s after the start for another 3.0 - 1.0 = 2 s, so the deadline falls 3 s after
        // the start.
        timers.RunOnce(kFirstFrameTask, kFirstFrameSeconds - kStartSeconds, [this] {
            if (isScanning && !gotFrame)
                Fail("Error! Webcam is not playing", TrKey("scanner camera not running"));
        });
    });
}

void QRScanner::StopScan()
{
    // Cleared before EndLoop, which otherwise would keep the view scanning and the camera picture
    // shown.
    isScanning = false;
    EndLoop();
}

void QRScanner::ClickedClose()
{
    StopScan();
    view.panelShown = false;
    view.messageKey.clear();
    Changed();
}

void QRScanner::HidePanel()
{
    view.panelShown = false;
    Changed();
}

bool QRScanner::WantsFrame() const
{
    // After a read at 10.0 s, a frame at 10.1 s is refused and one at 10.25 s is taken. The very
    // low initial lastRead lets the first frame through.
    return loopRunning && isScanning && qrCode.isEmpty()
           && timers.Now() - lastRead >= kFrameIntervalSeconds;
}

bool QRScanner::OnFrame(const SymbolImage& image)
{
    if (!WantsFrame())
        return false;
    // A frame without a code also counts: it proves that the camera delivers.
    gotFrame = true;
    lastRead = timers.Now();
    const std::optional<QString> text = DecodeSymbol(image);
    if (text && !text->isEmpty())
        Decoded(*text);
    return true;
}

void QRScanner::OnCameraError(const QString& error)
{
    qCWarning(lcScanner).noquote() << "Camera error:" << error;
    if (isScanning)
        Fail("Error! Webcam is not playing", TrKey("scanner camera not running"));
}

// Works without a running scan; a picture that yields nothing leaves a running camera scan going.
void QRScanner::ScanPicture(const std::optional<SymbolImage>& image)
{
    if (!image) {
        Say(TrKey("scanner picture unreadable"), true);
        return;
    }
    const std::optional<QString> text = DecodeSymbol(*image);
    if (!text || text->isEmpty()) {
        Say(TrKey("scanner no code in picture"), true);
        return;
    }
    EndLoop();
    Decoded(*text);
}

void QRScanner::Decoded(const QString& text)
{
    qrCode = text;
    qCInfo(lcScanner).noquote() << QStringLiteral("DECODED TEXT FROM QR: ") + text;
    isScanning = false;
    EndLoop();
    view.messageKey.clear();
    Changed();
    // A subscriber may unsubscribe or close the wizard: walk a copy.
    const auto handlers = subscribers;
    for (const auto& [id, handler] : handlers)
        if (handler)
            handler(text);
}

void QRScanner::Fail(const char* log, const QString& messageKey)
{
    qCWarning(lcScanner) << log;
    isScanning = false;
    EndLoop();
    Say(messageKey, true);
}

// Safe to repeat. The cameraShown test also stops a camera that was started but does not report
// running yet.
void QRScanner::EndLoop()
{
    timers.Cancel(kStartCheckTask);
    timers.Cancel(kFirstFrameTask);
    loopRunning = false;
    view.scanning = isScanning;
    if (camera && (view.cameraShown || camera->IsRunning()))
        camera->Stop();
    if (!isScanning)
        view.cameraShown = false;
}

void QRScanner::Say(const QString& key, bool isError)
{
    view.messageKey = key;
    view.messageIsError = isError;
    // The count lets the view notice the same message said twice.
    ++view.messageShows;
    Changed();
}

void QRScanner::Changed()
{
    if (viewChanged)
        viewChanged();
}

} // namespace Quenrix
