/*
 * Shows the scanner panel and supplies the QRScanner with pixels from a camera or a picture file.
 * Camera frames go from the video sink through HandleFrame and HandleImage to OnFrame, while a
 * chosen file goes through ScanImageFile to ScanPicture. The scanner holds the camera source set
 * by SetCameraSource, and the retry and close buttons merely report their clicks to it. Render
 * then draws the scanner's view, together with the last picture kept here.
 */
#include "ui/screens/CameraScanner.h"

#include "ui/screens/TutorialVideoView.h"

#include <QCamera>
#include <QCameraDevice>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVideoFrame>
#include <QVideoSink>

#include <cmath>
#include <optional>
#include <utility>

namespace Quenrix::Ui {

namespace {

// The camera format closest to the size the scanner asks for.
QCameraFormat NearestFormat(const QCameraDevice& device)
{
    // The distance adds the differences in width and height. Were the requested size 600, 640x480
    // would score 40 + 120 = 160 and beat 1280x720 with 680 + 120 = 800. The isNull test lets the
    // first format in, as bestDistance starts at 0; on a tie the earlier one stays. A device that
    // lists no formats yields a null format.
    QCameraFormat best;
    int bestDistance = 0;
    for (const QCameraFormat& f : device.videoFormats()) {
        const QSize s = f.resolution();
        const int distance = std::abs(s.width() - QRScanner::kRequestedSize)
                             + std::abs(s.height() - QRScanner::kRequestedSize);
        if (best.isNull() || distance < bestDistance) {
            best = f;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

// --- QtCameraSource ---------------------------------------------------------------------------

QtCameraSource::QtCameraSource(QVideoSink& videoSink) : sink(videoSink)
{
}

QtCameraSource::~QtCameraSource()
{
    if (camera)
        camera->stop();
}

QStringList QtCameraSource::CameraNames() const
{
    QStringList names;
    for (const QCameraDevice& device : QMediaDevices::videoInputs())
        names << device.description();
    return names;
}

// The camera is built on the first start and kept through Stop, so later starts reuse the same
// device and format. When no camera is found nothing is built, and the next call looks again.
bool QtCameraSource::Start()
{
    if (!camera) {
        const QCameraDevice device = QMediaDevices::defaultVideoInput();
        if (device.isNull())
            return false;
        camera = std::make_unique<QCamera>(device);
        const QCameraFormat format = NearestFormat(device);
        if (!format.isNull())
            camera->setCameraFormat(format);
        // The camera is also the connection's context, so the connection ends with it. onError is
        // tested when an error arrives and can therefore be set later than this.
        QObject::connect(camera.get(), &QCamera::errorOccurred, camera.get(),
                         [this](QCamera::Error, const QString& text) {
                             if (onError)
                                 onError(text);
                         });
        session = std::make_unique<QMediaCaptureSession>();
        session->setCamera(camera.get());
        session->setVideoSink(&sink);
    }
    camera->start();
    // Tells of an error already known right after starting; later ones arrive through onError.
    return camera->error() == QCamera::NoError;
}

void QtCameraSource::Stop()
{
    if (camera)
        camera->stop();
}

bool QtCameraSource::IsRunning() const
{
    return camera && camera->isActive();
}

// --- CameraScanner ----------------------------------------------------------------------------

CameraScanner::CameraScanner(QRScanner& qrScanner, Translator translate, QWidget* parent)
    : QWidget(parent), scanner(qrScanner), tr(std::move(translate))
{
    setObjectName(QStringLiteral("scannerPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* top = new QHBoxLayout;
    title = new QLabel(this);
    title->setFont(UiFont(17, true));
    title->setWordWrap(true);
    top->addWidget(title, 1);
    closeButton = new QPushButton(this);
    top->addWidget(closeButton, 0, Qt::AlignTop);
    layout->addLayout(top);
    pictureArea = new ImagePane(this);
    // Buttons and labels get their texts in Render, so the panel has none until its first call.
    pictureArea->background = QColor(16, 18, 26);
    // A steady height, so that the panel does not jump when the first picture arrives.
    pictureArea->setFixedHeight(260);
    layout->addWidget(pictureArea);
    message = new QLabel(this);
    message->setWordWrap(true);
    message->setFont(UiFont(15, true));
    layout->addWidget(message);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    fileButton = new QPushButton(this);
    retryButton = new QPushButton(this);
    for (QPushButton* b : {fileButton, retryButton, closeButton}) {
        b->setMinimumHeight(40);
        // Clicking a button leaves the keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
    }
    buttons->addWidget(fileButton, 1);
    buttons->addWidget(retryButton, 1);
    layout->addLayout(buttons);

    sink = new QVideoSink(this);
    // With the panel as context, a frame signalled from another thread is handled on the panel's
    // own.
    connect(sink, &QVideoSink::videoFrameChanged, this,
            [this](const QVideoFrame& frame) { HandleFrame(frame); });
    // The sink is a child of the panel and is deleted after the members, so it outlives the camera
    // source that refers to it.
    ownCamera = std::make_unique<QtCameraSource>(*sink);
    ownCamera->onError = [this](const QString& error) { scanner.OnCameraError(error); };
    connect(fileButton, &QPushButton::clicked, this, [this] { ScanImageFile(); });
    connect(retryButton, &QPushButton::clicked, this, [this] { scanner.ClickedStartScan(); });
    connect(closeButton, &QPushButton::clicked, this, [this] { scanner.ClickedClose(); });
    // Null selects the built-in camera, which has to exist by now.
    SetCameraSource(nullptr);
    chooseImageFile = [this] { return AskForImageFile(); };
}

CameraScanner::~CameraScanner()
{
    // Detaches the scanner before ownCamera is destroyed with the members, so that it keeps no
    // pointer to it.
    scanner.SetCamera(nullptr);
}

// A source passed in stays the caller's and must live as long as it is set; null returns to the
// built-in camera.
void CameraScanner::SetCameraSource(ICameraSource* other)
{
    source = other ? other : ownCamera.get();
    scanner.SetCamera(source);
}

void CameraScanner::HandleFrame(const QVideoFrame& frame)
{
    // Converting every frame would cost more than the scan: only the ones the scanner reads,
    // and the shown picture at the same pace.
    if (!frame.isValid() || !scanner.WantsFrame())
        return;
    HandleImage(frame.toImage());
}

void CameraScanner::HandleImage(const QImage& image)
{
    if (image.isNull() || !scanner.WantsFrame())
        return;
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    picture = pixels;
    pictureArea->SetImage(pixels);
    // The stride goes along because rows are addressed by bytes: at 4 bytes per pixel, 640 pixels
    // take 2560. The pointer stays valid during the call since pixels lives until the end, and
    // constBits avoids the copy that bits would make of the shared image.
    scanner.OnFrame({pixels.constBits(), pixels.width(), pixels.height(),
                     static_cast<int>(pixels.bytesPerLine()), SymbolPixelFormat::ARGB32});
}

QString CameraScanner::AskForImageFile()
{
    // The patterns are added after translation, so they are the same in every language. Cancelling
    // returns an empty path.
    return QFileDialog::getOpenFileName(this, tr(QStringLiteral("scanner choose picture")),
                                        QDir::homePath(),
                                        tr(QStringLiteral("scanner picture files"))
                                            + QStringLiteral(" (*.png *.jpg *.jpeg *.bmp *.gif)"));
}

void CameraScanner::ScanImageFile()
{
    const QString path = chooseImageFile ? chooseImageFile() : QString();
    if (!path.isEmpty())
        ScanImageFile(path);
}

void CameraScanner::ScanImageFile(const QString& path)
{
    const QImage loaded(path);
    if (loaded.isNull()) {
        // An unreadable file is still reported to the scanner, as an absent picture, and the panel
        // keeps the picture it had.
        scanner.ScanPicture(std::nullopt);
        return;
    }
    const QImage pixels = loaded.convertToFormat(QImage::Format_ARGB32);
    // Stored before the scan, so that a Render during it already finds a picture and keeps the
    // area visible. Unlike camera frames, a file is passed on without asking WantsFrame.
    picture = pixels;
    pictureArea->SetImage(pixels);
    scanner.ScanPicture(SymbolImage{pixels.constBits(), pixels.width(), pixels.height(),
                                    static_cast<int>(pixels.bytesPerLine()),
                                    SymbolPixelFormat::ARGB32});
}

void CameraScanner::Render()
{
    const QRScanner::View& v = scanner.GetView();
    setVisible(v.panelShown);
    if (!v.panelShown && !picture.isNull()) {
        picture = QImage(); // the next scan does not open on the last one's picture
        pictureArea->SetImage(picture);
    }
    title->setText(tr(v.titleKey));
    fileButton->setText(tr(v.fileButtonKey));
    retryButton->setText(tr(v.retryKey));
    closeButton->setText(tr(v.closeKey));
    // Without a camera the picture file is the way in; with one it is still offered.
    retryButton->setVisible(v.cameraAvailable && !v.scanning);
    // A picture from a file stays visible even when no camera image is shown.
    pictureArea->setVisible(v.cameraShown || !picture.isNull());
    message->setText(v.messageKey.isEmpty() ? QString() : tr(v.messageKey));
    message->setVisible(!v.messageKey.isEmpty());
    message->setStyleSheet(v.messageIsError ? QStringLiteral("color: #ffd640;")
                                            : QStringLiteral("color: #a0a6be;"));
}

QString CameraScanner::MessageText() const
{
    // isHidden looks at the label's own flag, so the text is returned even while the surrounding
    // window is not on screen.
    return message->isHidden() ? QString() : message->text();
}

} // namespace Quenrix::Ui
