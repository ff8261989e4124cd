#pragma once

#include "ui/window/Style.h"

#include <QWidget>

#include <array>

class QGraphicsOpacityEffect;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// The new-test wizard in the right-hand panel: renders NewtestDesktop's view (header, text,
// the name and code inputs, the sample-kind choice, the parameters, the pause and the message
// line) and forwards every click and key to it. Enter is Next, Escape closes.
namespace Quenrix {

class NewtestDesktop;
struct SharedLinks;

namespace Ui {

class CameraScanner;
class TutorialVideoView;

class NewtestView final : public QWidget {
public:
    // `brand`: where the slides' tutorial clips come from; nullptr: the slides show none.
    NewtestView(NewtestDesktop& presenter, Translator translate, QWidget* parent = nullptr,
                const SharedLinks* brand = nullptr);
    ~NewtestView() override;

    void Render();
    void Retranslate();

    QLineEdit& NameEdit() const { return *name; }
    QLineEdit& CodeEdit() const { return *code; }
    QPushButton& NextButton() const { return *next; }
    QPushButton& BackButton() const { return *back; }
    QPushButton& SkipButton() const { return *skip; }
    QPushButton& CloseButton() const { return *close; }
    QPushButton& SampleKindButton(int kind) const { return *kinds.at(kind); }
    QPushButton& ScanButton() const { return *scan; }
    CameraScanner& Scanner() const { return *scanner; }
    TutorialVideoView& Tutorial() const { return *tutorial; }
    QString HeaderText() const;
    QString BodyText() const;
    QString MessageText() const;
    bool PauseShown() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    NewtestDesktop& wizard;
    Translator tr;
    QLabel* header = nullptr;
    QLabel* step = nullptr;
    QLabel* text = nullptr;
    QLineEdit* name = nullptr;
    QLineEdit* code = nullptr;
    QPushButton* scan = nullptr;
    CameraScanner* scanner = nullptr;
    TutorialVideoView* tutorial = nullptr;
    QWidget* kindRow = nullptr;
    std::array<QPushButton*, 3> kinds{};
    QWidget* params = nullptr;
    std::array<QLabel*, 4> channelNames{};
    std::array<QLabel*, 4> channelTargets{};
    QLabel* thresholdName = nullptr;
    QLabel* thresholdValue = nullptr;
    QLabel* timeName = nullptr;
    QLabel* timeValue = nullptr;
    QWidget* pause = nullptr;
    QLabel* pauseText = nullptr;
    QProgressBar* pauseBar = nullptr;
    QLabel* message = nullptr;
    QPushButton* back = nullptr;
    QPushButton* skip = nullptr;
    QPushButton* next = nullptr;
    QPushButton* close = nullptr;
    QGraphicsOpacityEffect* skipFade = nullptr;
    int shownSlide = -1;
    bool focusPending = false;
};

} // namespace Ui
} // namespace Quenrix
