#pragma once

#include "app/screens/wizard/QRScanner.h"
#include "ui/window/Style.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>

class QCamera;
class QLabel;
class QMediaCaptureSession;
class QPushButton;
class QVideoFrame;
class QVideoSink;

namespace Quenrix::Ui {
class ImagePane;
}

// The scanner panel of the wizard's code slide: the camera's picture with the panel's message
// and buttons, over QRScanner. Frames reach QRScanner through HandleFrame/HandleImage, a few
// a second; where the computer has no camera the panel reads a chosen picture file instead.
namespace Quenrix::Ui {

// The computer's first camera through Qt Multimedia; its pictures go to `sink`.
class QtCameraSource final : public ICameraSource {
public:
    explicit QtCameraSource(QVideoSink& sink);
    ~QtCameraSource() override;

    QStringList CameraNames() const override;
    bool Start() override;
    void Stop() override;
    bool IsRunning() const override;

    // The camera's errors (a camera unplugged, taken by another program).
    std::function<void(const QString&)> onError;

private:
    QVideoSink& sink;
    std::unique_ptr<QMediaCaptureSession> session;
    std::unique_ptr<QCamera> camera;
};

class CameraScanner final : public QWidget {
public:
    CameraScanner(QRScanner& scanner, Translator translate, QWidget* parent = nullptr);
    ~CameraScanner() override;

    // Another picture source instead of the computer's camera (nullptr: back to it).
    void SetCameraSource(ICameraSource* source);
    // The sink the camera renders into; a test may set frames on it as a camera would.
    QVideoSink& Sink() const { return *sink; }

    // One camera picture, as the sink delivers it.
    void HandleFrame(const QVideoFrame& frame);
    void HandleImage(const QImage& image);
    // Asks for a picture file (chooseImageFile) and reads its code.
    void ScanImageFile();
    void ScanImageFile(const QString& path);

    // The file chooser; replaced by tests so that no modal dialog opens. "" when cancelled.
    std::function<QString()> chooseImageFile;

    void Render();
    void Retranslate() { Render(); }

    QPushButton& FileButton() const { return *fileButton; }
    QPushButton& RetryButton() const { return *retryButton; }
    QPushButton& CloseButton() const { return *closeButton; }
    QString MessageText() const;
    const QImage& Picture() const { return picture; }

private:
    QString AskForImageFile();

    QRScanner& scanner;
    Translator tr;
    QVideoSink* sink = nullptr;
    std::unique_ptr<QtCameraSource> ownCamera;
    ICameraSource* source = nullptr;
    QImage picture;
    QLabel* title = nullptr;
    QLabel* message = nullptr;
    ImagePane* pictureArea = nullptr;
    QPushButton* fileButton = nullptr;
    QPushButton* retryButton = nullptr;
    QPushButton* closeButton = nullptr;
};

} // namespace Quenrix::Ui
