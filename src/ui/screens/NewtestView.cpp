/*
 * Shows the new-test wizard one slide at a time and passes edits, clicks and keys to its
 * presenter. The widgets for all slide kinds sit in one column, built once, and Render shows those
 * that the presenter's view asks for. The handlers here do not redraw, so a change in the
 * presenter appears at the next Render. Enter and Escape go to the presenter as keys of their own,
 * which is why focus is steered back to this widget or to the slide's edit.
 */
#include "ui/screens/NewtestView.h"

#include "app/screens/wizard/NewtestDesktop.h"
#include "app/services/Localization.h"
#include "ui/screens/CameraScanner.h"
#include "ui/screens/TutorialVideoView.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace Quenrix::Ui {

namespace {

// Qt reports the main key as Return and the one on the keypad as Enter; both count.
bool IsEnter(const QKeyEvent& key)
{
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

QLabel* Wrapped(int pixelSize, bool bold, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setFont(UiFont(pixelSize, bold));
    l->setWordWrap(true);
    return l;
}

// Keys, not texts: Render translates them each time, so a change of language needs no new table.
const std::array<QString, 4> kChannelKeys{TrKey("channel 1"), TrKey("channel 2"),
                                          TrKey("channel 3"), TrKey("channel 4")};

} // namespace

NewtestView::NewtestView(NewtestDesktop& presenter, Translator translate, QWidget* parent,
                         const SharedLinks* brand)
    : QWidget(parent), wizard(presenter), tr(std::move(translate))
{
    setObjectName(QStringLiteral("panel"));
    setAttribute(Qt::WA_StyledBackground);
    // Slides without an edit give the focus to this widget itself; without a focus policy it would
    // not be reached by click or Tab.
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(12);

    auto* top = new QHBoxLayout;
    header = Wrapped(22, true, this);
    top->addWidget(header, 1);
    step = new QLabel(this);
    step->setStyleSheet(QStringLiteral("color: #a0a6be;"));
    top->addWidget(step, 0, Qt::AlignTop);
    close = new QPushButton(this);
    close->setObjectName(QStringLiteral("wizardClose"));
    top->addWidget(close, 0, Qt::AlignTop);
    layout->addLayout(top);

    text = Wrapped(17, false, this);
    text->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    layout->addWidget(text);

    tutorial = new TutorialVideoView(this);
    tutorial->hide();
    layout->addWidget(tutorial);
    // The presenter keeps using this player until the destructor takes it back.
    wizard.SetTutorialPlayer(tutorial, brand);

    name = new QLineEdit(this);
    name->setObjectName(QStringLiteral("wizardName"));
    code = new QLineEdit(this);
    code->setObjectName(QStringLiteral("wizardCode"));
    for (QLineEdit* e : {name, code}) {
        e->setMinimumHeight(40);
        e->setFont(UiFont(18));
        // Enter is handled once, here, rather than by the edit and again by this widget.
        e->installEventFilter(this);
        layout->addWidget(e);
    }
    // textEdited fires for the operator's typing but not for setText, so the text Render writes
    // into the edits is not sent back to the presenter as input.
    connect(name, &QLineEdit::textEdited, this,
            [this](const QString& t) { wizard.SetNameText(t); });
    connect(code, &QLineEdit::textEdited, this,
            [this](const QString& t) { wizard.SetCodeText(t); });
    scan = new QPushButton(this);
    scan->setObjectName(QStringLiteral("wizardScan"));
    scan->setMinimumHeight(40);
    // A click on Scan leaves the focus in the code field.
    scan->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(scan);
    connect(scan, &QPushButton::clicked, this, [this] { wizard.ClickedQR(); });
    scanner = new CameraScanner(wizard.Scanner(), tr, this);
    scanner->hide();
    layout->addWidget(scanner);

    kindRow = new QWidget(this);
    auto* kindLayout = new QVBoxLayout(kindRow);
    kindLayout->setContentsMargins(0, 0, 0, 0);
    kindLayout->setSpacing(8);
    // Button k sends order[k], while Render labels it from sampleKindKeys[k] and checks it when
    // sampleKind cast to int equals k. Reordering this array alone would make a button send one
    // kind and show another.
    const std::array order{WizardSelectableElements::swab, WizardSelectableElements::utm,
                           WizardSelectableElements::mokrota};
    for (int k = 0; k < 3; ++k) {
        kinds[k] = new QPushButton(kindRow);
        kinds[k]->setCheckable(true);
        kinds[k]->setMinimumHeight(44);
        kindLayout->addWidget(kinds[k]);
        // The kind is copied into the handler because the array ends with the constructor. These
        // buttons can take the focus, so it is handed back to the wizard, where Enter means the
        // next step rather than a key for the button.
        connect(kinds[k], &QPushButton::clicked, this, [this, kind = order[k]] {
            wizard.ClickedSampleKind(kind);
            setFocus();
        });
    }
    kindRow->setStyleSheet(
        QStringLiteral("QPushButton:checked { background: #5a78ff; border: 2px solid #ffd640; }"));
    layout->addWidget(kindRow);

    params = new QWidget(this);
    auto* grid = new QGridLayout(params);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(6);
    for (int k = 0; k < 4; ++k) {
        channelNames[k] = new QLabel(params);
        channelNames[k]->setStyleSheet(QStringLiteral("color: #a0a6be;"));
        channelTargets[k] = new QLabel(params);
        channelTargets[k]->setFont(UiFont(17, true));
        grid->addWidget(channelNames[k], k, 0);
        grid->addWidget(channelTargets[k], k, 1);
    }
    thresholdName = new QLabel(params);
    thresholdValue = new QLabel(params);
    timeName = new QLabel(params);
    timeValue = new QLabel(params);
    for (QLabel* l : {thresholdName, timeName})
        l->setStyleSheet(QStringLiteral("color: #a0a6be;"));
    for (QLabel* l : {thresholdValue, timeValue})
        l->setFont(UiFont(17, true));
    grid->addWidget(thresholdName, 4, 0);
    grid->addWidget(thresholdValue, 4, 1);
    grid->addWidget(timeName, 5, 0);
    grid->addWidget(timeValue, 5, 1);
    grid->setColumnStretch(1, 1);
    layout->addWidget(params);

    pause = new QWidget(this);
    auto* pauseLayout = new QVBoxLayout(pause);
    pauseLayout->setContentsMargins(0, 0, 0, 0);
    pauseText = Wrapped(15, false, pause);
    pauseText->setStyleSheet(QStringLiteral("color: #a0a6be;"));
    pauseBar = new QProgressBar(pause);
    pauseBar->setRange(0, 1000);
    pauseBar->setTextVisible(false);
    pauseBar->setMaximumHeight(10);
    pauseLayout->addWidget(pauseText);
    pauseLayout->addWidget(pauseBar);
    layout->addWidget(pause);

    // Takes up the spare height, so the message and the buttons stay at the bottom however few
    // widgets a slide shows.
    layout->addStretch(1);
    message = Wrapped(15, true, this);
    message->setStyleSheet(QStringLiteral("color: #ffd640;"));
    layout->addWidget(message);

    // Two rows: the captions of every language fit the narrow panel.
    auto* buttons = new QGridLayout;
    buttons->setSpacing(8);
    back = new QPushButton(this);
    skip = new QPushButton(this);
    next = new QPushButton(this);
    next->setObjectName(QStringLiteral("startAll"));
    for (QPushButton* b : {back, skip, next, close}) {
        b->setMinimumHeight(42);
        b->setFocusPolicy(Qt::NoFocus); // keys stay with the wizard, Enter is always Next
    }
    buttons->addWidget(back, 0, 0);
    buttons->addWidget(skip, 0, 1);
    buttons->addWidget(next, 1, 0, 1, 2);
    layout->addLayout(buttons);
    // Qt's window opacity works only for top-level windows, so fading a single button needs an
    // effect. The button owns it once it is set.
    skipFade = new QGraphicsOpacityEffect(skip);
    skip->setGraphicsEffect(skipFade);

    connect(back, &QPushButton::clicked, this, [this] { wizard.ClickedBack(); });
    connect(skip, &QPushButton::clicked, this, [this] { wizard.ClickedSkip(); });
    connect(next, &QPushButton::clicked, this, [this] { wizard.ClickedNext(false); });
    connect(close, &QPushButton::clicked, this, [this] { wizard.ClickedClose(); });
    // This must stay last: it ends in Render, which touches nearly every widget made above.
    Retranslate();
}

// The child widgets are deleted after this body has run, so the player still exists during the
// call. The presenter is held by reference and has to outlive the view.
NewtestView::~NewtestView()
{
    // The tutorial elements use this view's player: they go before it does.
    wizard.SetTutorialPlayer(nullptr, nullptr);
}

// Call this after a change of language. The fixed captions are set here; the rest is translated
// from the view's keys by the Render at the end.
void NewtestView::Retranslate()
{
    back->setText(tr(QStringLiteral("Back")));
    skip->setText(tr(QStringLiteral("Skip")));
    next->setText(tr(QStringLiteral("Next")));
    close->setText(tr(QStringLiteral("Close")));
    close->setToolTip(QStringLiteral("Esc"));
    name->setPlaceholderText(tr(QStringLiteral("wizard header sample name")));
    code->setPlaceholderText(tr(QStringLiteral("wizard header code")));
    pauseText->setText(tr(QStringLiteral("wizard pause")));
    Render();
}

void NewtestView::Render()
{
    const NewtestDesktop::View& v = wizard.GetView();
    // An inactive wizard leaves the widgets as they were. Forgetting the slide makes the next
    // active Render treat its slide as new and give it the focus again.
    if (!v.active) {
        shownSlide = -1;
        return;
    }
    header->setText(tr(v.headerKey));
    // The index counts from zero, so index 0 of 8 slides reads "1 / 8".
    step->setText(QStringLiteral("%1 / %2").arg(v.slideIndex + 1).arg(v.slideCount));
    text->setText(v.textKey.isEmpty() ? QString() : tr(v.textKey));

    name->setVisible(v.isText);
    code->setVisible(v.isCodeParser);
    // An open scanner panel takes the place of both the Scan button and the tutorial.
    scan->setVisible(v.scanAvailable && !v.scanner.panelShown);
    scan->setText(tr(v.scanKey));
    scanner->Render();
    tutorial->setVisible(v.tutorialShown && !v.scanner.panelShown);
    if (v.tutorialShown)
        tutorial->Render(v.tutorial, v.tutorialStill);
    // Only what the presenter changed: rewriting typed text would move the cursor.
    if (name->text() != v.nameField)
        name->setText(v.nameField);
    if (code->text() != v.codeField)
        code->setText(v.codeField);
    // A new slide takes the focus once the view is on screen (it may be shown after this).
    if (v.slideShows != shownSlide)
        focusPending = true;
    shownSlide = v.slideShows;
    // Focus moves once per change of slideShows, so redraws while the operator types leave it
    // alone. If the view is hidden, the request stays pending until a Render finds it visible.
    // Without a field asking for focus, the wizard takes it, so Enter and Escape arrive in
    // keyPressEvent.
    if (focusPending && isVisible()) {
        focusPending = false;
        if (v.isText && v.nameFocus)
            name->setFocus();
        else if (v.isCodeParser && v.codeFocus)
            code->setFocus();
        else
            setFocus();
    }

    kindRow->setVisible(v.isSwabUtm);
    // A click toggles a checkable button by itself; this sets the marks back to what the presenter
    // holds, with at most one checked.
    for (int k = 0; k < 3; ++k) {
        kinds[k]->setText(tr(v.sampleKindKeys[k]));
        kinds[k]->setChecked(static_cast<int>(v.sampleKind) == k);
    }

    params->setVisible(v.isAcceptParams);
    if (v.isAcceptParams) {
        const NewtestDesktop::ParamsView& p = v.params;
        for (int k = 0; k < 4; ++k) {
            channelNames[k]->setText(tr(kChannelKeys[k]));
            channelTargets[k]->setText(tr(p.channelKeys[k]));
            // Both labels of a row are hidden together, so no caption stands without its target.
            channelNames[k]->setVisible(p.rowVisible[k]);
            channelTargets[k]->setVisible(p.rowVisible[k]);
        }
        thresholdName->setText(tr(p.thresholdLabelKey));
        thresholdValue->setText(p.threshold);
        timeName->setText(tr(p.timeLabelKey));
        timeValue->setText(p.time);
    }

    pause->setVisible(v.pauseShown);
    // The bar runs from 0 to 1000, so a fraction of 0.4567 gives 457.
    pauseBar->setValue(static_cast<int>(std::lround(v.pauseFraction * 1000)));
    // This blocks the button only. Enter does not pass through it and reaches the presenter during
    // a pause too.
    next->setEnabled(!v.pauseShown);

    // A wrong code's support line may be empty: no blank line under the message.
    const QString shownMessage = v.message.trimmed();
    message->setText(shownMessage);
    message->setVisible(!shownMessage.isEmpty());
    skip->setEnabled(v.skipEnabled);
    skipFade->setOpacity(v.skipOpacity);
    back->setEnabled(true);
}

QString NewtestView::HeaderText() const
{
    return header->text();
}

QString NewtestView::BodyText() const
{
    return text->text();
}

QString NewtestView::MessageText() const
{
    return message->text();
}

// Asks whether the pause was hidden explicitly, not whether it is on screen, so the answer also
// holds while the view or its parent is not shown.
bool NewtestView::PauseShown() const
{
    return !pause->isHidden();
}

// Enter and Escape end here; other keys go to the base class, which lets them pass on to the
// parent.
void NewtestView::keyPressEvent(QKeyEvent* event)
{
    if (IsEnter(*event)) {
        wizard.KeyEnter();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        wizard.KeyEscape();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Sees the events of the two edits before they do. Returning true keeps Enter from the edit and so
// from being handled a second time; other keys, Escape included, go on to the edit.
bool NewtestView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && IsEnter(*static_cast<QKeyEvent*>(event))) {
        // The presenter may not have seen the last edit when the text was set from outside.
        if (watched == name)
            wizard.SetNameText(name->text());
        else if (watched == code)
            wizard.SetCodeText(code->text());
        // The text has to be handed over before this call, so that the presenter acts on what the
        // field shows.
        wizard.KeyEnter();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace Quenrix::Ui
