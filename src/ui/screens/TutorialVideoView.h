#pragma once

#include "app/screens/wizard/TutorialAnimationController.h"
#include "ui/window/Style.h"

#include <QImage>
#include <QPixmap>
#include <QUrl>
#include <QWidget>

#include <functional>

class QGraphicsOpacityEffect;
class QLabel;
class QMediaPlayer;
class QPushButton;
class QVideoFrame;
class QVideoSink;

// The wizard's tutorial clips: a still picture with the clip popping up over it and growing to
// its size (TutorialVideoView, rendering TutorialAnimationController), and a plain player
// with play and pause buttons (VideoControlUiTexture). Both render the player's frames into a
// picture they paint, so a clip starts from a white picture instead of an earlier clip's frame.
namespace Quenrix::Ui {

// Paints one picture scaled to fit, centred, on a fill colour.
class ImagePane final : public QWidget {
public:
    explicit ImagePane(QWidget* parent = nullptr);
    void SetImage(const QImage& image);
    const QImage& Image() const { return image; }
    // Fills the picture, at its current size, with one colour.
    void Fill(const QColor& colour);
    QColor background{34, 38, 54};

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image;
};

class TutorialVideoView final : public QWidget, public ITutorialPlayer {
public:
    static constexpr int kClipWidth = 480;
    static constexpr int kClipHeight = 270;

    explicit TutorialVideoView(QWidget* parent = nullptr);
    ~TutorialVideoView() override;

    // ITutorialPlayer
    void SetClip(const QString& path) override;
    void Prepare() override;
    void Play(bool loop) override;
    void Stop() override;
    void ClearPicture() override;
    void SetEndHandler(std::function<void()> onEnd) override;

    void Render(const TutorialAnimationController::View& view, const QString& stillPath);

    bool StillShown() const;
    bool VideoShown() const;
    QRect VideoGeometry() const;
    const QImage& VideoPicture() const;
    QMediaPlayer& Player() const { return *player; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Place();
    void ClipEnded();

    QMediaPlayer* player = nullptr;
    QVideoSink* sink = nullptr;
    QLabel* still = nullptr;
    QGraphicsOpacityEffect* stillFade = nullptr;
    ImagePane* video = nullptr;
    QString clip;
    QString stillFile;
    QPixmap stillPixmap;
    QSize stillScaledFor;
    TutorialAnimationController::View shown;
    std::function<void()> endHandler;
};

// A clip from an address, looping, in a picture sized to the clip, with play and pause.
class VideoControlUiTexture final : public QWidget {
public:
    explicit VideoControlUiTexture(Translator translate, QWidget* parent = nullptr);
    ~VideoControlUiTexture() override;

    void PlayVideoUrl(const QUrl& url);
    void PlayVideo();
    void PauseVideo();
    void Retranslate();

    QPushButton& PlayButton() const { return *playButton; }
    QPushButton& PauseButton() const { return *pauseButton; }
    ImagePane& Picture() const { return *picture; }
    QMediaPlayer& Player() const { return *player; }

private:
    void Prepared();

    Translator tr;
    QMediaPlayer* player = nullptr;
    QVideoSink* sink = nullptr;
    ImagePane* picture = nullptr;
    QPushButton* playButton = nullptr;
    QPushButton* pauseButton = nullptr;
    bool waitingForMedia = false;
};

} // namespace Quenrix::Ui
