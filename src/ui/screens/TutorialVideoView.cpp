#include "ui/screens/TutorialVideoView.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <QVideoFrame>
#include <QVideoSink>

#include <algorithm>
#include <cmath>
#include <utility>

Q_LOGGING_CATEGORY(lcTutorialView, "quenrix.ui.tutorial")

namespace Quenrix::Ui {

// --- ImagePane --------------------------------------------------------------------------------

ImagePane::ImagePane(QWidget* parent) : QWidget(parent)
{
}

void ImagePane::SetImage(const QImage& newImage)
{
    image = newImage;
    update();
}

void ImagePane::Fill(const QColor& colour)
{
    if (image.isNull())
        image = QImage(TutorialVideoView::kClipWidth, TutorialVideoView::kClipHeight,
                       QImage::Format_RGB32);
    image.fill(colour);
    update();
}

void ImagePane::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), background);
    if (image.isNull())
        return;
    const QSize fitted = image.size().scaled(size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2),
                       fitted);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
}

// --- TutorialVideoView ------------------------------------------------------------------------

TutorialVideoView::TutorialVideoView(QWidget* parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMinimumHeight(120);

    still = new QLabel(this);
    still->setAlignment(Qt::AlignCenter);
    stillFade = new QGraphicsOpacityEffect(still);
    still->setGraphicsEffect(stillFade);
    video = new ImagePane(this);
    video->background = Qt::white;
    video->hide();
    still->hide();

    player = new QMediaPlayer(this);
    sink = new QVideoSink(this);
    player->setVideoSink(sink);
    connect(sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        if (frame.isValid())
            video->SetImage(frame.toImage());
    });
    connect(player, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::EndOfMedia)
                    ClipEnded();
            });
    connect(player, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString& error) {
                // A clip that cannot play leaves the still picture, as one that ended.
                qCWarning(lcTutorialView).noquote() << "Tutorial clip" << clip << ":" << error;
                ClipEnded();
            });
}

TutorialVideoView::~TutorialVideoView()
{
    endHandler = nullptr;
    player->stop();
}

void TutorialVideoView::SetClip(const QString& path)
{
    if (path == clip)
        return;
    clip = path;
    player->setSource(path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path));
}

void TutorialVideoView::Prepare()
{
    // Setting the source starts loading; nothing else to do before playing.
}

void TutorialVideoView::Play(bool loop)
{
    if (clip.isEmpty())
        return;
    player->setLoops(loop ? QMediaPlayer::Infinite : 1);
    player->setPosition(0);
    player->play();
}

void TutorialVideoView::Stop()
{
    player->stop();
}

void TutorialVideoView::ClearPicture()
{
    video->Fill(Qt::white);
}

void TutorialVideoView::SetEndHandler(std::function<void()> onEnd)
{
    endHandler = std::move(onEnd);
}

void TutorialVideoView::ClipEnded()
{
    // The handler may replace itself while it runs.
    const std::function<void()> handler = endHandler;
    if (handler)
        handler();
}

void TutorialVideoView::Render(const TutorialAnimationController::View& view,
                               const QString& stillPath)
{
    shown = view;
    if (stillPath != stillFile) {
        stillFile = stillPath;
        stillPixmap = stillPath.isEmpty() ? QPixmap() : QPixmap(stillPath);
        stillScaledFor = QSize();
        if (stillPixmap.isNull())
            still->clear();
    }
    stillFade->setOpacity(std::clamp(view.staticOpacity, 0.0, 1.0));
    still->setVisible(view.staticShown && !stillPixmap.isNull());
    video->setVisible(view.videoShown && !view.offscreen);
    Place();
}

void TutorialVideoView::Place()
{
    const QRect area = rect();
    // Rescaled only when the picture or the size changed: this runs every frame of the growth.
    if (!stillPixmap.isNull() && stillScaledFor != area.size()) {
        still->setPixmap(
            stillPixmap.scaled(area.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        stillScaledFor = area.size();
    }
    still->setGeometry(area);
    // The pop-up grows from the centre of the picture to its full size.
    const double sx = std::clamp(shown.scale[0], 0.0, 1.0);
    const double sy = std::clamp(shown.scale[1], 0.0, 1.0);
    const QSize size(std::max(1, static_cast<int>(std::lround(area.width() * sx))),
                     std::max(1, static_cast<int>(std::lround(area.height() * sy))));
    video->setGeometry(QRect(QPoint(area.x() + (area.width() - size.width()) / 2,
                                    area.y() + (area.height() - size.height()) / 2),
                             size));
}

void TutorialVideoView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Place();
}

int TutorialVideoView::heightForWidth(int width) const
{
    return width * kClipHeight / kClipWidth;
}

QSize TutorialVideoView::sizeHint() const
{
    return {kClipWidth, kClipHeight};
}

bool TutorialVideoView::StillShown() const
{
    return !still->isHidden();
}

bool TutorialVideoView::VideoShown() const
{
    return !video->isHidden();
}

QRect TutorialVideoView::VideoGeometry() const
{
    return video->geometry();
}

const QImage& TutorialVideoView::VideoPicture() const
{
    return video->Image();
}

// --- VideoControlUiTexture --------------------------------------------------------------------

VideoControlUiTexture::VideoControlUiTexture(Translator translate, QWidget* parent)
    : QWidget(parent), tr(std::move(translate))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    picture = new ImagePane(this);
    picture->setMinimumSize(160, 90);
    layout->addWidget(picture, 1);
    auto* buttons = new QHBoxLayout;
    playButton = new QPushButton(this);
    pauseButton = new QPushButton(this);
    buttons->addWidget(playButton);
    buttons->addWidget(pauseButton);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    pauseButton->hide();

    player = new QMediaPlayer(this);
    sink = new QVideoSink(this);
    player->setVideoSink(sink);
    connect(sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        if (frame.isValid())
            picture->SetImage(frame.toImage());
    });
    connect(
        player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
            if (waitingForMedia
                && (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia))
                Prepared();
        });
    connect(player, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString& error) {
                qCWarning(lcTutorialView).noquote() << "Clip" << player->source() << ":" << error;
                waitingForMedia = false;
                playButton->show();
                pauseButton->hide();
            });
    connect(playButton, &QPushButton::clicked, this, [this] { PlayVideo(); });
    connect(pauseButton, &QPushButton::clicked, this, [this] { PauseVideo(); });
    Retranslate();
}

VideoControlUiTexture::~VideoControlUiTexture()
{
    player->stop();
}

void VideoControlUiTexture::Retranslate()
{
    playButton->setText(tr(QStringLiteral("video play")));
    pauseButton->setText(tr(QStringLiteral("video pause")));
}

void VideoControlUiTexture::PlayVideoUrl(const QUrl& url)
{
    pauseButton->show();
    playButton->hide();
    picture->Fill(Qt::white);
    waitingForMedia = true;
    player->setLoops(QMediaPlayer::Infinite);
    player->setSource(url);
}

void VideoControlUiTexture::Prepared()
{
    waitingForMedia = false;
    // The picture takes the clip's own size.
    const QSize resolution = player->metaData().value(QMediaMetaData::Resolution).toSize();
    if (resolution.isValid()) {
        picture->setMinimumSize(resolution);
        QImage blank(resolution, QImage::Format_RGB32);
        blank.fill(Qt::white);
        picture->SetImage(blank);
    }
    player->play();
}

void VideoControlUiTexture::PlayVideo()
{
    player->play();
    pauseButton->show();
    playButton->hide();
}

void VideoControlUiTexture::PauseVideo()
{
    player->pause();
    playButton->show();
    pauseButton->hide();
}

} // namespace Quenrix::Ui
