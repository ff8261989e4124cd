#pragma once

#include "app/services/Localization.h"
#include "records/codes/SymbolReader.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>

// The scanner panel of the wizard's code slide: reads the cartridge's QR or Data Matrix code
// from the camera, or from a picture file where the computer has no camera, and raises
// ScanCompleted with the decoded text. The camera itself is the view's (ICameraSource); this
// class decides when it runs, which frames are read and what the panel says. UI thread only.
namespace Quenrix {

class Scheduler;

// The camera picture source of the panel.
class ICameraSource {
public:
    virtual ~ICameraSource() = default;
    // The names of the cameras the platform lists; empty when there is none.
    virtual QStringList CameraNames() const = 0;
    // Creates the camera on the first call and starts it; false when it cannot start.
    virtual bool Start() = 0;
    virtual void Stop() = 0;
    virtual bool IsRunning() const = 0;
};

// Camera access granted by the platform (phones ask the user; desktops need no permission).
class ICameraPermission {
public:
    virtual ~ICameraPermission() = default;
    virtual bool HasCameraPermission() = 0;
    virtual void RequestCameraPermission() = 0;
};

class QRScanner {
public:
    // The camera must report running this long after it was started.
    static constexpr double kStartSeconds = 1.0;
    // A running camera that has sent no picture this long after the start counts as stopped.
    static constexpr double kFirstFrameSeconds = 3.0;
    // Pictures are read at most this often: a decode takes a good part of a frame's time.
    static constexpr double kFrameIntervalSeconds = 0.2;
    // The picture size asked of the camera.
    static constexpr int kRequestedSize = 512;

    struct View {
        bool panelShown = false;
        bool scanning = false;
        bool cameraAvailable = false; // otherwise the panel offers a picture file
        bool cameraShown = false;     // the camera's picture is shown in the panel
        QString messageKey;           // "" when there is nothing to say
        bool messageIsError = false;
        int messageShows = 0;
        QString titleKey = TrKey("scanner title");
        QString fileButtonKey = TrKey("scanner from image file");
        QString closeKey = TrKey("scanner close");
        QString retryKey = TrKey("scanner scan again");
    };

    QRScanner(Scheduler& timers, ICameraPermission& permission);
    ~QRScanner();
    QRScanner(const QRScanner&) = delete;
    QRScanner& operator=(const QRScanner&) = delete;

    // nullptr: this computer has no camera source at all.
    void SetCamera(ICameraSource* source);

    // ScanCompleted's subscribers, called in the order they subscribed.
    int SubscribeScanCompleted(std::function<void(const QString&)> handler);
    void UnsubscribeScanCompleted(int id);

    void Init();
    void FindWebCams();
    // Shows the panel and starts a scan (QRCodeScannerController.ClickedScan).
    void ClickedScan();
    void ClickedStartScan();
    void StopScan();
    // Closes the panel (QRCodeLinker.ClickedClose); a running scan ends.
    void ClickedClose();
    // Hides the panel once a code was read.
    void HidePanel();

    // A camera picture. Read only while a scan runs and not more often than the interval;
    // false when it was not read (the view may skip converting the next ones as well).
    bool WantsFrame() const;
    bool OnFrame(const SymbolImage& image);
    void OnCameraError(const QString& error);
    // A picture file the operator chose; nullopt when it could not be read as a picture.
    void ScanPicture(const std::optional<SymbolImage>& image);

    const QString& QrCode() const { return qrCode; }
    bool IsScanning() const { return isScanning; }
    const View& GetView() const { return view; }
    std::function<void()> viewChanged;

private:
    bool CameraListed() const;
    void Decoded(const QString& text);
    void Fail(const char* log, const QString& messageKey);
    void EndLoop();
    void Say(const QString& key, bool isError);
    void Changed();

    Scheduler& timers;
    ICameraPermission& permission;
    ICameraSource* camera = nullptr;
    std::map<int, std::function<void(const QString&)>> subscribers;
    int nextSubscriber = 1;
    QString qrCode;
    bool isScanning = false;
    bool loopRunning = false;
    bool gotFrame = false;
    double lastRead = -1e9;
    View view;
};

} // namespace Quenrix
