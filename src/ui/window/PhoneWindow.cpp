/*
 * Puts the phone screens of `PhoneScreens` into a desktop window: one widget per page in a stack,
 * a tab bar under it, and the whole embedded in a graphics view that zooms it to the window. Input
 * goes one way, from buttons, swipes and keys into the presenters. Changes come back through
 * callbacks that ask for a refresh, and RefreshNow reads the current page and brings the stack,
 * the tabs and the intro, connection and device header parts in line with it. The constructor
 * hands out callbacks that hold `this`, and the destructor takes them back, so the screens and
 * their session must outlive the window.
 */
#include "ui/window/PhoneWindow.h"

#include "app/screens/console/BleConsoleLink.h"
#include "app/screens/console/LinkTrial.h"
#include "app/services/Localization.h"
#include "app/session/PhoneSession.h"
#include "ui/phone/PhoneProfileViews.h"
#include "ui/screens/ArchiveView.h"
#include "ui/screens/ConsoleView.h"
#include "ui/screens/DetailsView.h"
#include "ui/screens/LinkTrialView.h"
#include "ui/screens/NewtestView.h"
#include "ui/screens/OptionsView.h"
#include "ui/screens/SelectedDeviceView.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGestureEvent>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QSwipeGesture>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Quenrix::Ui {

namespace {

using Page = PhoneScreens::Page;
using Swipe = PhoneScreens::Swipe;

// Measured in the units of the unzoomed layout: at a zoom of 3 a button of this height covers 144
// pixels of the viewport.
constexpr int kButtonHeight = 48;

// Word wrap lets a long translation grow downwards instead of asking for more width than the
// narrow layout has.
QLabel* Wrapped(QWidget* parent, int pixelSize, bool bold = false)
{
    auto* l = new QLabel(parent);
    l->setWordWrap(true);
    l->setFont(UiFont(pixelSize, bold));
    return l;
}

// Sets a minimum only, so a larger font can still make the button taller, and a caller may raise
// it, as the start button does with 56. The caption stays empty until Retranslate or a render
// method fills it.
QPushButton* Button(QWidget* parent)
{
    auto* b = new QPushButton(parent);
    b->setMinimumHeight(kButtonHeight);
    return b;
}

// A page of its own background, so that a sheet drawn over another page hides it.
QWidget* Sheet(QWidget* parent, const char* name)
{
    // The object name does double duty: the `#name` selector built from it keeps the background
    // and border on the sheet itself, where a plain rule would also reach the labels and buttons
    // inside. WA_StyledBackground makes a bare QWidget paint them. The name must therefore be a
    // valid style sheet identifier.
    auto* w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setAttribute(Qt::WA_StyledBackground);
    w->setStyleSheet(QStringLiteral("#%1 { background: #222636; border-top: 2px solid #5a78ff; }")
                         .arg(QString::fromLatin1(name)));
    return w;
}

} // namespace

// Works in a fixed order: settle the translation, build the pages and the tab bar, embed them in
// the scene, connect the callbacks, and only then call Retranslate, which fills in the texts and
// draws the first state. Anything that Retranslate or RefreshNow touches has to exist before that
// last call.
PhoneWindow::PhoneWindow(PhoneScreens& phone, Options opts, QWidget* parent)
    : QMainWindow(parent), screens(phone), options(std::move(opts))
{
    // A translate function given by the caller wins, then the one of the Localization, then the
    // identity, which shows the keys themselves. This has to be settled before the pages are
    // built, because the views created below are handed `options.translate` in their constructors.
    if (!options.translate && options.localization)
        options.translate = options.localization->TranslateFunction();
    if (!options.translate)
        options.translate = [](const QString& key) { return key; };
    setWindowTitle(options.productWord);
    setStyleSheet(StyleSheet());
    setFont(UiFont(15));
    setMinimumSize(kMinWidth, kMinHeight);
    resize(kLogicalWidth, kLogicalHeight);

    // The screens are laid out for the design's width and zoomed to the window's: the same
    // layout on a 360 x 640 window and, three times larger, on a 1080 x 1920 one.
    content = new QWidget;
    QWidget* central = content;
    central->setObjectName(QStringLiteral("central"));
    // The content is a top-level widget inside a scene and not a child of this window, so it
    // inherits neither the window's style sheet nor its font. Both are set here a second time.
    central->setStyleSheet(StyleSheet());
    central->setFont(UiFont(15));
    // Set, so that the layout does not raise it to its widest page's needs.
    central->setMinimumSize(kMinWidth, kMinHeight);
    central->resize(kMinWidth, kMinHeight);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    pages = new QStackedWidget(central);
    layout->addWidget(pages, 1);

    // The build methods parent their widgets to `pages`, so the stack has to exist first. They
    // leave the translated captions empty.
    loadingPage = BuildLoading();
    introPage = BuildIntro();
    connectionPage = BuildConnection();
    devicePage = BuildDevice();
    wizard = new NewtestView(screens.Newtest(), options.translate, pages, options.brand);
    archive = new ArchiveView(screens.Menu().Archive(), options.translate, pages);
    archive->backClicked = [this] { screens.Back(); };
    // One tap opens a result on a phone.
    connect(&archive->List(), &QListView::clicked, this,
            [this](const QModelIndex& index) { screens.Menu().Archive().Clicked(index.row()); });
    archive->SetTouchMode(true);
    // The details are taller than a phone page may be, so the page in the stack is the scroll area
    // and `details` sits inside it. PageWidget returns `detailsPage`, while rendering goes to
    // `details`. A resizable widget without a horizontal bar takes the viewport's width and
    // scrolls only up and down.
    auto* detailsScroll = new QScrollArea(pages);
    detailsScroll->setWidgetResizable(true);
    detailsScroll->setFrameShape(QFrame::NoFrame);
    detailsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    details = new DetailsView(screens.Details(), options.translate, detailsScroll);
    details->UsePortraitLayout();
    detailsScroll->setWidget(details);
    detailsPage = detailsScroll;
    // No previous and next buttons: a swipe (or an arrow key) steps through the archive.
    PhoneSession& session = screens.Session();
    optionsView = new OptionsView(
        screens.OptionsScreen(), screens.Distribution(), options.translate,
        [&session](const QString& uid) { return session.Core().GetManuf(uid); }, pages);
    optionsView->closeRequested = [this] { screens.CloseOptions(); };
    optionsView->UsePortraitLayout();
    phoneSection =
        new PhoneOptionsSection(screens.OptionsScreen(), session.Locator(), options.translate);
    // The section's toggles open the set-up screen: the window follows.
    optionsView->AddSection(phoneSection, [this] {
        phoneSection->Render();
        ScheduleRefresh();
    });
    // The options page is a stack of its own with two screens, the options and the corporate
    // set-up. RefreshNow chooses between them by the presenter's `corporateSetupScreen`, so to
    // PhoneScreens both are the one page Options.
    optionsPage = new QStackedWidget(pages);
    optionsView->setParent(optionsPage);
    optionsPage->addWidget(optionsView);
    corporateSetup = new CorporateSetupView(session.Corporate(), screens.OptionsScreen(),
                                            options.translate, optionsPage);
    optionsPage->addWidget(corporateSetup);
    // A child of the intro page but in no layout: RenderIntro gives it the page's whole rectangle
    // and raises it when the login is due. It can therefore be seen only while the intro page is
    // in front.
    corporateLogin = new CorporateLoginView(session.Corporate(), options.translate, introPage);
    corporateLogin->hide();
    for (QWidget* page :
         {loadingPage, introPage, connectionPage, devicePage, static_cast<QWidget*>(wizard),
          static_cast<QWidget*>(archive), detailsPage, static_cast<QWidget*>(optionsPage)})
        pages->addWidget(page);

    // The tab bar of the working screens.
    tabBar = new QWidget(central);
    tabBar->setObjectName(QStringLiteral("topBar"));
    tabBar->setAttribute(Qt::WA_StyledBackground);
    auto* bar = new QHBoxLayout(tabBar);
    bar->setContentsMargins(8, 6, 8, 6);
    bar->setSpacing(6);
    for (QPushButton*& tab : tabs) {
        tab = Button(tabBar);
        // A click on a checkable button flips its mark by itself, even on the tab that is already
        // current. RefreshNow sets the three marks again from the current page, so the page and
        // not the click decides what looks selected.
        tab->setCheckable(true);
        tab->setStyleSheet(
            QStringLiteral("QPushButton:checked { background: #5a78ff; border-color: #8aa0ff; }"));
        bar->addWidget(tab, 1);
    }
    // CloseOptions can refuse, and then the tap does nothing more and the options stay open. After
    // a successful close CurrentPage is asked again, because the archive or the details may be
    // what lies underneath, and they have to be left in their own way.
    connect(tabs[0], &QPushButton::clicked, this, [this] {
        if (screens.CurrentPage() == Page::Options && !screens.CloseOptions())
            return;
        if (screens.CurrentPage() == Page::Archive)
            screens.Back();
        else if (screens.CurrentPage() == Page::Details)
            screens.Details().CallHidePanel();
        RefreshNow();
    });
    // As with the first tab, open options must agree to close before the archive is opened.
    connect(tabs[1], &QPushButton::clicked, this, [this] {
        if (screens.CurrentPage() == Page::Options && !screens.CloseOptions())
            return;
        screens.OpenArchive();
        RefreshNow();
    });
    connect(tabs[2], &QPushButton::clicked, this, [this] {
        screens.OpenOptions();
        RefreshNow();
    });
    layout->addWidget(tabBar);
    auto* scene = new QGraphicsScene(this);
    // addWidget accepts only a widget without a parent, which is why `content` was created without
    // one. From here on the proxy owns it and the scene, a child of the window, owns the proxy, so
    // `content` must not be deleted separately.
    proxy = scene->addWidget(content);
    view = new QGraphicsView(scene, this);
    view->setObjectName(QStringLiteral("phoneView"));
    view->setFrameShape(QFrame::NoFrame);
    // Rescale sizes the content to fit the viewport, so there is nothing to scroll. Scroll bars
    // would take away room and change the very size that Rescale measures.
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Pins the scene's origin to the viewport's top left corner. Logical relies on it: it turns a
    // window position into a content position by dividing by the zoom alone, with no offset.
    view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    view->setBackgroundBrush(kWindowBg);
    view->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                         | QPainter::SmoothPixmapTransform);
    setCentralWidget(view);

    // Swipes: the platform's gesture where it has one, touch and mouse drags everywhere.
    grabGesture(Qt::SwipeGesture);
    setAttribute(Qt::WA_AcceptTouchEvents);
    // The filter sits on the application because presses land on whatever button, list or label
    // lies under the finger, not on the window. eventFilter then sorts out the widgets that belong
    // to this window.
    qApp->installEventFilter(this);

    // From here on the presenters can call into the window. Most handlers only schedule a refresh,
    // so several reports in a row cost one redraw. Those for the archive, the wizard, the details
    // and the corporate views also render their own view at once, since RefreshNow renders these
    // only when it switches to them.
    screens.changed = [this] { ScheduleRefresh(); };
    // An initialised BLE layer makes the last start failure obsolete, so its text is dropped
    // before the screens hear of the change. RenderConnection hides the red line as soon as that
    // text is empty.
    session.Link().viewChanged = [this] {
        if (screens.Session().Link().isInited)
            bluetoothProblem.clear();
        screens.LinkChanged();
    };
    // Without an adapter the link manager tries again every 2 s: say why nothing is found.
    session.Link().initFailed = [this](const QString& why) {
        bluetoothProblem = why;
        ScheduleRefresh();
    };
    session.Clusters().viewChanged = [this] { ScheduleRefresh(); };
    for (GadgetElement* el : session.Clusters().Elements())
        el->viewChanged = [this] { ScheduleRefresh(); };
    screens.Menu().viewChanged = [this] {
        archive->Render();
        ScheduleRefresh();
    };
    screens.Newtest().viewChanged = [this] {
        wizard->Render();
        screens.WizardChanged();
    };
    screens.Details().viewChanged = [this] {
        details->Render();
        ScheduleRefresh();
    };
    screens.Intro().viewChanged = [this] { ScheduleRefresh(); };
    session.Corporate().viewChanged = [this] {
        corporateLogin->Render();
        corporateSetup->Render();
        ScheduleRefresh();
    };
    // The listener's number is kept because the destructor needs it to sign off. Without a
    // Localization there is no listener, and the destructor makes the same check.
    if (options.localization)
        languageListener = options.localization->AddLanguageListener([this] { Retranslate(); });
    Retranslate();
}

// The presenters belong to the session and live on, so every callback set in the constructor is
// emptied here, while the widgets they use still exist. A callback left behind would run on a
// destroyed window at the next change. A new connection made in the constructor needs its
// counterpart here.
PhoneWindow::~PhoneWindow()
{
    qApp->removeEventFilter(this);
    if (options.localization)
        options.localization->RemoveLanguageListener(languageListener);
    PhoneSession& session = screens.Session();
    // The trial and the console presenter belong to the window itself, but their members are
    // destroyed only after this body. Silencing them first keeps anything they report while being
    // torn down away from the views.
    trial->viewChanged = nullptr;
    trial->finished = nullptr;
    consolePresenter->viewChanged = nullptr;
    screens.changed = nullptr;
    session.Link().viewChanged = nullptr;
    session.Link().initFailed = nullptr;
    session.Clusters().viewChanged = nullptr;
    for (GadgetElement* el : session.Clusters().Elements())
        el->viewChanged = nullptr;
    screens.Menu().viewChanged = nullptr;
    screens.Newtest().viewChanged = nullptr;
    screens.Details().viewChanged = nullptr;
    screens.Intro().viewChanged = nullptr;
    session.Corporate().viewChanged = nullptr;
}

QWidget* PhoneWindow::BuildLoading()
{
    auto* page = new QWidget(pages);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 24, 24, 24);
    // The stretches of 2 above and 3 below set the title a little over the middle: of 500 spare
    // units, 200 go above the text and 300 below.
    layout->addStretch(2);
    auto* title = new QLabel(options.productWord, page);
    title->setFont(UiFont(40, true));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    loadingLabel = new QLabel(page);
    loadingLabel->setAlignment(Qt::AlignCenter);
    loadingLabel->setFont(UiFont(18));
    loadingLabel->setStyleSheet(QStringLiteral("color: #a0a6be;"));
    layout->addWidget(loadingLabel);
    layout->addStretch(3);
    return page;
}

// Lays out the welcome page from top to bottom, then adds two sheets that are children of the page
// but not part of its layout. That lets them lie over the rest; RenderIntro gives them their
// geometry, since no layout does, and decides when they show.
QWidget* PhoneWindow::BuildIntro()
{
    auto* page = new QWidget(pages);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(20, 20, 20, 12);
    layout->setSpacing(12);
    auto* title = new QLabel(options.productWord, page);
    title->setFont(UiFont(34, true));
    title->setAlignment(Qt::AlignCenter);
    layout->addStretch(1);
    layout->addWidget(title);
    introText1 = Wrapped(page, 18);
    introText1->setAlignment(Qt::AlignCenter);
    introText2 = Wrapped(page, 16);
    introText2->setAlignment(Qt::AlignCenter);
    introText2->setStyleSheet(QStringLiteral("color: #a0a6be;"));
    layout->addWidget(introText1);
    layout->addWidget(introText2);
    layout->addStretch(1);
    consentToggle = new QCheckBox(page);
    consentToggle->setObjectName(QStringLiteral("consent"));
    // Passes the operator's tick on to the screens, which hold the consent. RenderIntro writes the
    // held value back with the box's signals blocked, so this runs for real changes only.
    connect(consentToggle, &QCheckBox::toggled, this, [this](bool on) { screens.SetConsent(on); });
    layout->addWidget(consentToggle);
    policyButton = Button(page);
    policyButton->setFlat(true);
    policyButton->setStyleSheet(
        QStringLiteral("QPushButton { color: #8aa0ff; text-decoration: "
                       "underline; background: transparent; border: none; }"));
    connect(policyButton, &QPushButton::clicked, this, [this] { screens.ClickPolicy(); });
    layout->addWidget(policyButton);
    startButton = Button(page);
    startButton->setObjectName(QStringLiteral("startButton"));
    startButton->setMinimumHeight(56);
    startButton->setFont(UiFont(20, true));
    connect(startButton, &QPushButton::clicked, this, [this] {
        screens.ClickedFirstScreen();
        RefreshNow();
    });
    layout->addWidget(startButton);
    codeTableLabel = Wrapped(page, 13);
    codeTableLabel->setObjectName(QStringLiteral("codeTableLine"));
    codeTableLabel->setAlignment(Qt::AlignCenter);
    codeTableLabel->setStyleSheet(QStringLiteral("color: #aab4c8;"));
    layout->addWidget(codeTableLabel);

    // The permission sheet and the privacy panel cover the page's lower part and all of it.
    permissionSheet = Sheet(page, "permissionSheet");
    auto* sheet = new QVBoxLayout(permissionSheet);
    sheet->setContentsMargins(20, 20, 20, 20);
    sheet->setSpacing(14);
    permissionTitle = Wrapped(permissionSheet, 22, true);
    permissionText = Wrapped(permissionSheet, 16);
    permissionText->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    permissionNext = Button(permissionSheet);
    permissionNext->setObjectName(QStringLiteral("permissionNext"));
    connect(permissionNext, &QPushButton::clicked, this, [this] {
        screens.Permissions().ClickedNext();
        RefreshNow();
    });
    sheet->addWidget(permissionTitle);
    sheet->addWidget(permissionText, 1);
    sheet->addWidget(permissionNext);
    permissionSheet->hide();

    policyPanel = Sheet(page, "policyPanel");
    auto* policy = new QVBoxLayout(policyPanel);
    policy->setContentsMargins(16, 16, 16, 16);
    policyTitle = Wrapped(policyPanel, 22, true);
    policy->addWidget(policyTitle);
    // The policy can be longer than the page. The resizable label takes the viewport's width,
    // wraps its text there and scrolls vertically, while the title above and the Close button
    // below stay in place.
    auto* scroll = new QScrollArea(policyPanel);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    policyText = Wrapped(scroll, 16);
    policyText->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // The sheet's colours under the text, not the scroll area's light base.
    scroll->viewport()->setStyleSheet(QStringLiteral("background: #222636;"));
    policyText->setStyleSheet(QStringLiteral("background: #222636; color: #eceef5;"));
    policyText->setContentsMargins(0, 0, 8, 0);
    scroll->setWidget(policyText);
    policy->addWidget(scroll, 1);
    policyClose = Button(policyPanel);
    connect(policyClose, &QPushButton::clicked, this, [this] { screens.ClickedHidePanel(); });
    policy->addWidget(policyClose);
    policyPanel->hide();
    return page;
}

// Builds the search page and the link trial and returns the stack that holds both, with the search
// page at index 0. The page the window knows as `connectionPage` is thus that stack, and the trial
// opens and closes without PhoneScreens noticing.
QWidget* PhoneWindow::BuildConnection()
{
    auto* page = new QWidget(pages);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(20, 20, 20, 12);
    layout->setSpacing(12);
    connectionTitle = new QLabel(options.productWord, page);
    connectionTitle->setFont(UiFont(28, true));
    layout->addWidget(connectionTitle);
    linkLabel = Wrapped(page, 20, true);
    linkLabel->setObjectName(QStringLiteral("linkLabel"));
    layout->addWidget(linkLabel);
    hintLabel = Wrapped(page, 16);
    hintLabel->setStyleSheet(QStringLiteral("color: #a0a6be;"));
    layout->addWidget(hintLabel);
    locationLabel = Wrapped(page, 16, true);
    locationLabel->setStyleSheet(QStringLiteral("color: #ffd640;"));
    layout->addWidget(locationLabel);
    bluetoothLabel = Wrapped(page, 16, true);
    bluetoothLabel->setObjectName(QStringLiteral("bluetoothProblem"));
    bluetoothLabel->setStyleSheet(QStringLiteral("color: #ff6b6b;"));
    layout->addWidget(bluetoothLabel);
    foundTitle = new QLabel(page);
    foundTitle->setFont(UiFont(16, true));
    layout->addWidget(foundTitle);
    foundList = new QListWidget(page);
    foundList->setObjectName(QStringLiteral("foundDevices"));
    foundList->setFont(UiFont(20));
    foundList->setStyleSheet(QStringLiteral(
        "QListWidget { background: #222636; color: #eceef5; border: 1px solid #59639a; }"
        "QListWidget::item { min-height: 56px; padding-left: 8px; }"
        "QListWidget::item:selected { background: #5a78ff; color: white; }"));
    layout->addWidget(foundList, 1);
    // Choosing a row makes it the link manager's choice; Connect (or a double tap) connects.
    connect(foundList, &QListWidget::currentRowChanged, this, [this](int row) {
        TransacterBluetooth& link = screens.Session().Link();
        const int count = static_cast<int>(link.Found().size());
        if (row < 0 || row >= count || link.isConnecting || link.isConnected)
            return;
        for (int turn = 0; turn < count && link.curIndex != row; ++turn)
            link.ClickedChangeSelectedDevice();
    });
    // ClickedConnect takes no row. It works because the tap has already made the row current and
    // so the link manager's choice through the handler above.
    connect(foundList, &QListWidget::itemActivated, this, [this] {
        screens.Session().Link().ClickedConnect();
        RefreshNow();
    });
    auto* buttons = new QHBoxLayout();
    scanButton = Button(page);
    connectButton = Button(page);
    connectButton->setObjectName(QStringLiteral("connectButton"));
    connect(scanButton, &QPushButton::clicked, this, [this] {
        screens.Session().Link().OnScanClick();
        RefreshNow();
    });
    connect(connectButton, &QPushButton::clicked, this, [this] {
        screens.Session().Link().ClickedConnect();
        RefreshNow();
    });
    buttons->addWidget(scanButton, 1);
    buttons->addWidget(connectButton, 1);
    layout->addLayout(buttons);

    // The link trial borrows the central while the link is down and gives it back to the
    // link manager's scan when closed.
    trialButton = Button(page);
    trialButton->setObjectName(QStringLiteral("linkTrialButton"));
    trialButton->hide();
    layout->addWidget(trialButton);
    TransacterBluetooth& link = screens.Session().Link();
    // Runs on the link manager's own central, which is why the button below opens the trial only
    // while no connection stands or is being made.
    trial = std::make_unique<LinkTrial>(screens.Session().Core().Timers(), link.Central());
    connectionStack = new QStackedWidget(pages);
    connectionStack->addWidget(page);
    trialView = new LinkTrialView(*trial, options.translate, connectionStack);
    connectionStack->addWidget(trialView);
    trial->viewChanged = [this] { trialView->Render(); };
    // `link` names the session's object, so the captured reference stays good after this method
    // has returned. The conditions repeat those that RenderConnection uses to enable the button,
    // because the link may have changed since the last redraw.
    connect(trialButton, &QPushButton::clicked, this, [this, &link] {
        if (!link.isInited || link.isConnected || link.isConnecting)
            return;
        // Marked as scanning, the link manager starts no scan of its own meanwhile.
        link.StopScan();
        // Set after StopScan, so that the mark stands whatever StopScan does to it.
        link.isScanning = true;
        connectionStack->setCurrentWidget(trialView);
    });
    // The search page comes back first. Only with the link down is the link manager reset and told
    // to scan again, which also replaces the scanning mark set by hand on opening; a connection
    // that exists or is being made is left alone.
    trialView->closed = [this, &link] {
        connectionStack->setCurrentIndex(0);
        if (!link.isConnected && !link.isConnecting) {
            link.ResetAfterGPS();
            link.OnScanClick();
        }
        RefreshNow();
    };
    return connectionStack;
}

// Asks the stack itself, so there is no flag to keep in step. It tells which of the two lies on
// top within the connection page, not whether that page is the one in front.
bool PhoneWindow::LinkTrialShown() const
{
    return connectionStack->currentWidget() == trialView;
}

// Builds the device page and the console page and returns the stack that holds both, with the
// device page at index 0, where CloseConsole goes back to.
QWidget* PhoneWindow::BuildDevice()
{
    auto* page = new QWidget(pages);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* header = new QWidget(page);
    header->setObjectName(QStringLiteral("deviceHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(QStringLiteral("#deviceHeader { background: #2e3348; }"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(12, 6, 12, 6);
    deviceName = new QLabel(header);
    deviceName->setFont(UiFont(17, true));
    // With the Ignored policy a long device name asks for no width of its own and cannot push the
    // battery and the buttons out of the header. RenderDeviceHeader shortens the text to the width
    // the layout leaves.
    deviceName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    batteryLabel = new QLabel(header);
    batteryLabel->setFont(UiFont(15, true));
    disconnectButton = Button(header);
    disconnectButton->setObjectName(QStringLiteral("disconnectButton"));
    connect(disconnectButton, &QPushButton::clicked, this, [this] {
        screens.Menu().ClickedDisconnect();
        RefreshNow();
    });
    consoleButton = Button(header);
    consoleButton->setObjectName(QStringLiteral("consoleButton"));
    consoleButton->hide();
    connect(consoleButton, &QPushButton::clicked, this, [this] { OpenConsole(); });
    row->addWidget(deviceName, 1);
    row->addWidget(batteryLabel);
    row->addWidget(consoleButton);
    row->addWidget(disconnectButton);
    layout->addWidget(header);
    selected =
        new SelectedDeviceView(screens.Selected(), screens.Charts(), options.translate, page);
    layout->addWidget(selected, 1);

    // The console sends over the link the device screen shows; its commands queue behind the
    // polls.
    deviceStack = new QStackedWidget(pages);
    deviceStack->addWidget(page);
    consolePage = new QWidget(deviceStack);
    auto* consoleLayout = new QVBoxLayout(consolePage);
    consoleLayout->setContentsMargins(0, 0, 0, 0);
    consoleClose = Button(consolePage);
    consoleClose->setObjectName(QStringLiteral("consoleClose"));
    connect(consoleClose, &QPushButton::clicked, this, [this] { CloseConsole(); });
    consoleLayout->addWidget(consoleClose);
    PhoneSession& session = screens.Session();
    CoreDesktop& core = session.Core();
    // The link comes first because the presenter keeps working through it, and the view through
    // the presenter. The callback lets the link prompt the core to look at its queue after the
    // console has added something.
    consoleLink =
        std::make_unique<BleConsoleLink>(session.Engine(), core, [&core] { core.CheckQueue(); });
    consolePresenter = std::make_unique<ConsolePresenter>(core.Timers(), *consoleLink);
    consoleView = new ConsoleView(*consolePresenter, options.translate, consolePage);
    // Set only after the view exists, since the handler uses `consoleView` without a check.
    consolePresenter->viewChanged = [this] { consoleView->Render(); };
    consoleLayout->addWidget(consoleView, 1);
    deviceStack->addWidget(consolePage);
    return deviceStack;
}

bool PhoneWindow::ConsoleShown() const
{
    return deviceStack->currentWidget() == consolePage;
}

// Opens only in debug mode and over a standing connection. The button is hidden otherwise, but the
// check here also holds for other callers and for a link lost since the last redraw.
// RenderDeviceHeader closes the console again once either condition ends.
void PhoneWindow::OpenConsole()
{
    if (!screens.Session().debug || !screens.Session().Link().isConnected)
        return;
    consolePresenter->Show();
    deviceStack->setCurrentWidget(consolePage);
}

// Tells the presenter before the view disappears. Used by the close button and by
// RenderDeviceHeader when the link or the debug mode is gone.
void PhoneWindow::CloseConsole()
{
    consolePresenter->Hide();
    deviceStack->setCurrentIndex(0);
}

// Shrinks the logical size to the free screen area with one factor for both sides, so the
// proportions stay, and never enlarges it, since the factor is capped at 1. If the logical height
// were 1920 and 1008 were free, the factor would be (1008 - 48) / 1920 = 0.5. Without a screen the
// full logical size is used, and the minimum size wins in the end even where it does not fit.
void PhoneWindow::FitToScreen()
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    QSize size(kLogicalWidth, kLogicalHeight);
    if (screen) {
        const QRect free = screen->availableGeometry();
        // The window's frame takes a little of the free area.
        const double scale = std::min({1.0, (free.height() - 48) / double(kLogicalHeight),
                                       (free.width() - 16) / double(kLogicalWidth)});
        size = QSize(static_cast<int>(std::lround(kLogicalWidth * scale)),
                     static_cast<int>(std::lround(kLogicalHeight * scale)));
    }
    resize(size.expandedTo(QSize(kMinWidth, kMinHeight)));
}

// A negative value means that no progress is known and shows the word alone, while 0 already shows
// "0 %". With 40 the untranslated text is "Loading 40 %". The value is stored so that Retranslate
// can build the text again.
void PhoneWindow::SetLoadingPercent(int percent)
{
    loadingPercent = percent;
    loadingLabel->setText(
        loadingPercent < 0
            ? T(QStringLiteral("Loading"))
            : QStringLiteral("%1 %2 %").arg(T(QStringLiteral("Loading"))).arg(loadingPercent));
}

QString PhoneWindow::LoadingText() const
{
    return loadingLabel->text();
}

// Sets the texts that do not depend on the state, then lets the views redo theirs. Texts that
// follow the state, such as the link line or the permission text, come from RefreshNow at the end,
// so it has to stay last.
void PhoneWindow::Retranslate()
{
    SetLoadingPercent(loadingPercent);
    introText1->setText(T(QStringLiteral("phone intro welcome")));
    introText2->setText(T(QStringLiteral("phone intro start hint")));
    consentToggle->setText(T(QStringLiteral("phone consent")));
    policyButton->setText(T(QStringLiteral("phone privacy policy")));
    startButton->setText(T(QStringLiteral("phone start")));
    policyTitle->setText(T(QStringLiteral("phone privacy policy")));
    policyText->setText(T(QStringLiteral("phone privacy text")));
    policyClose->setText(T(QStringLiteral("Close")));
    permissionTitle->setText(T(QStringLiteral("phone permissions title")));
    permissionNext->setText(T(QStringLiteral("Next")));
    foundTitle->setText(T(QStringLiteral("phone found devices")));
    // Only a first caption: RenderConnection, reached through RefreshNow below, replaces it with
    // the link manager's current scanning label.
    scanButton->setText(T(QStringLiteral("Scan")));
    connectButton->setText(T(QStringLiteral("Connect_bt")));
    disconnectButton->setText(T(QStringLiteral("Disconnect")));
    consoleButton->setText(T(QStringLiteral("console title")));
    consoleClose->setText(T(QStringLiteral("console close")));
    tabs[0]->setText(T(QStringLiteral("phone tab device")));
    tabs[1]->setText(T(QStringLiteral("Archive")));
    tabs[2]->setText(T(QStringLiteral("Options")));
    selected->Retranslate();
    wizard->Retranslate();
    archive->Retranslate();
    // The presenter publishes the shown test's texts translated: let it publish them again.
    screens.Details().Retranslate();
    details->Retranslate();
    optionsView->Retranslate();
    phoneSection->Retranslate();
    corporateSetup->Retranslate();
    corporateLogin->Retranslate();
    RefreshNow();
}

// Gathers changes: if three presenters report within one turn of the event loop, the first sets
// the flag and starts the timer, the other two return, and one RefreshNow draws all three changes.
// The timer is bound to the window, so it is dropped if the window goes first.
void PhoneWindow::ScheduleRefresh()
{
    if (refreshPending)
        return;
    refreshPending = true;
    QTimer::singleShot(0, this, [this] { RefreshNow(); });
}

PhoneScreens::Page PhoneWindow::ShownPage() const
{
    return screens.CurrentPage();
}

// Some pages come back as their container: the connection and device pages as stacks, the details
// as a scroll area. The switch has no default, so a compiler can warn about a new page that has no
// case; the last return serves values outside the enumeration.
QWidget& PhoneWindow::PageWidget(PhoneScreens::Page page) const
{
    switch (page) {
    case Page::Loading:
        return *loadingPage;
    case Page::Intro:
        return *introPage;
    case Page::Connection:
        return *connectionPage;
    case Page::SelectedDevice:
        return *devicePage;
    case Page::NewTest:
        return *wizard;
    case Page::Archive:
        return *archive;
    case Page::Details:
        return *detailsPage;
    case Page::Options:
        return *optionsPage;
    }
    return *connectionPage;
}

void PhoneWindow::RefreshNow()
{
    // Cleared before the work, so that a change reported while drawing schedules another refresh
    // instead of being lost. When this is called directly with a timer still running, the timer
    // merely draws the same state once more.
    refreshPending = false;
    const Page page = screens.CurrentPage();
    if (page == Page::SelectedDevice)
        screens.RefreshDevice();
    QWidget& shown = PageWidget(page);
    // The switch and the extra render happen only when the page really changes. Repeating them at
    // each refresh would give the wizard's input the focus again and again.
    if (pages->currentWidget() != &shown) {
        pages->setCurrentWidget(&shown);
        if (page == Page::NewTest)
            wizard->Render(); // the slide's input takes the focus now that it is visible
        else if (page == Page::Archive)
            archive->Render();
        else if (page == Page::Details)
            details->Render();
    }
    // The inner stack of the options is kept right even while another page is in front, so opening
    // the options shows the proper screen at once.
    QWidget* optionsShown = screens.OptionsScreen().GetView().corporateSetupScreen
                                ? static_cast<QWidget*>(corporateSetup)
                                : static_cast<QWidget*>(optionsView);
    if (optionsPage->currentWidget() != optionsShown) {
        optionsPage->setCurrentWidget(optionsShown);
        corporateSetup->Render();
    }
    // The tabs appear once the start is over. The wizard hides them too, so a running set-up of a
    // test cannot be left by a tap on another tab.
    const bool working = page != Page::Loading && page != Page::Intro;
    tabBar->setVisible(working && page != Page::NewTest);
    tabs[0]->setChecked(page == Page::Connection || page == Page::SelectedDevice);
    tabs[1]->setChecked(page == Page::Archive || page == Page::Details);
    tabs[2]->setChecked(page == Page::Options);
    // These three run whatever page is shown. Hidden pages are thus up to date when they come
    // forward, and the last call closes the console on a lost link even if the screens have
    // already moved away from the device page.
    RenderIntro();
    RenderConnection();
    RenderDeviceHeader();
}

// Draws the page and the three layers that can cover it. Each visible layer is raised in turn, so
// the later one wins: the permission sheet, over it the policy, and on top the corporate login.
void PhoneWindow::RenderIntro()
{
    const IntroController::View& intro = screens.Intro().GetView();
    introText1->setVisible(intro.introElement1);
    introText2->setVisible(intro.introElement2);
    {
        // Without the blocker setChecked would emit `toggled` and send the value just read from
        // the screens back to them as if the operator had ticked the box.
        const QSignalBlocker quiet(consentToggle);
        consentToggle->setChecked(screens.Consent());
    }
    // The start stays masked until the operator agrees to the policy.
    startButton->setEnabled(screens.Consent());
    codeTableLabel->setText(screens.CodeTableLine(options.translate));
    codeTableLabel->setVisible(!codeTableLabel->text().isEmpty());

    const PermissionsController::View& perm = screens.Permissions().GetView();
    permissionSheet->setVisible(perm.panel);
    permissionText->setText(T(perm.secondPage ? QStringLiteral("phone permissions waiting")
                                              : QStringLiteral("phone permissions text")));
    permissionNext->setVisible(!perm.secondPage);
    if (perm.panel) {
        // The sheet takes two fifths of the page or the height its content needs, whichever is
        // more, and stands on the lower edge. On a page 640 high that is 256; if the text needs
        // 300, the sheet is 300 high and starts at 340. Resizing the window schedules a refresh,
        // which works this out again.
        const int h = std::max(introPage->height() * 2 / 5, permissionSheet->sizeHint().height());
        permissionSheet->setGeometry(0, introPage->height() - h, introPage->width(), h);
        permissionSheet->raise();
    }
    policyPanel->setVisible(screens.PolicyShown());
    if (screens.PolicyShown()) {
        policyPanel->setGeometry(introPage->rect());
        policyPanel->raise();
    }
    // The corporate login stands before everything else of the start.
    const bool login = screens.Session().Corporate().GetView().loginPanel;
    corporateLogin->setVisible(login);
    if (login) {
        corporateLogin->setGeometry(introPage->rect());
        corporateLogin->raise();
    }
}

// Copies the link manager's state into the page. One state decides the whole look: searching,
// connecting or connected, with the list, the scan button and the trial usable only while the link
// is down.
void PhoneWindow::RenderConnection()
{
    const TransacterBluetooth& link = screens.Session().Link();
    const TransacterBluetooth::View& v = link.GetView();
    // The link's state first, then what the link manager says about the search.
    QString state;
    if (link.isConnected)
        state = T(QStringLiteral("Connected"));
    else if (link.isConnecting)
        state = T(v.connectingLabel);
    else
        state = T(v.headerHint.isEmpty() ? MainMenuDesktop::kSearching : v.headerHint);
    if ((link.isConnected || link.isConnecting) && !v.deviceName.isEmpty())
        state += QStringLiteral(" — ") + v.deviceName;
    linkLabel->setText(state);
    // While searching, the link manager's hint is already the main line above, so a separate hint
    // would show it twice. It gets its own line only when that line says connecting or connected.
    const bool hint = (link.isConnected || link.isConnecting) && !v.headerHint.isEmpty();
    hintLabel->setText(hint ? T(v.headerHint) : QString());
    hintLabel->setVisible(hint);
    scanButton->setText(T(v.scanningLabel));
    // BLE scanning needs the location service on some phones.
    const bool locationOff = screens.LocationOff();
    locationLabel->setText(T(QStringLiteral("phone location off")));
    locationLabel->setVisible(locationOff);
    bluetoothLabel->setText(T(QStringLiteral("phone bluetooth unavailable")).arg(bluetoothProblem));
    bluetoothLabel->setVisible(!bluetoothProblem.isEmpty());

    const auto& found = link.Found();
    // clear() and setCurrentRow() below would emit currentRowChanged, and its handler would step
    // the link manager's choice while that choice is only being displayed.
    const QSignalBlocker quiet(foundList);
    // Rows are rebuilt only when their number differs: with 3 rows and 4 devices the list is
    // emptied and filled with 4. With equal numbers just the texts are replaced, which spares the
    // list its scroll position while results keep coming in.
    if (foundList->count() != static_cast<int>(found.size()))
        foundList->clear();
    for (std::size_t i = 0; i < found.size(); ++i) {
        // A device that sends no name is listed by its address, as in the device header.
        const QString name = found[i].name.isEmpty() ? found[i].address : found[i].name;
        if (static_cast<int>(i) < foundList->count())
            foundList->item(static_cast<int>(i))->setText(name);
        else
            foundList->addItem(name);
    }
    // The link manager's index is checked against the rows, as it may point at nothing or past the
    // end.
    if (!found.empty() && link.curIndex >= 0 && link.curIndex < foundList->count())
        foundList->setCurrentRow(link.curIndex);
    foundTitle->setVisible(!found.empty());
    trialButton->setText(T(QStringLiteral("trial title")));
    trialButton->setVisible(screens.Session().debug);
    // Once the BLE layer is up (its start would restart the link manager's scan) and while
    // the link is down.
    trialButton->setEnabled(link.isInited && !link.isConnected && !link.isConnecting);
    foundList->setEnabled(!link.isConnecting && !link.isConnected);
    connectButton->setVisible(v.connectButtonVisible && !link.isConnected);
    scanButton->setEnabled(!link.isConnecting && !link.isConnected);
}

// Fills the header from the selected device, which may be null; the name is then empty. The
// battery text appears only when the menu has both a picture (index 0 or more) and a label.
void PhoneWindow::RenderDeviceHeader()
{
    const TransacterBluetooth::FoundDevice* d = screens.Session().Link().Selected();
    const QString name = d ? (d->name.isEmpty() ? d->address : d->name) : QString();
    // Shortened to the label's present width, so the text depends on the window's size. The
    // refresh scheduled by event() after a resize cuts it anew, and the tooltip keeps the full
    // name.
    deviceName->setText(deviceName->fontMetrics().elidedText(name, Qt::ElideRight,
                                                             std::max(0, deviceName->width())));
    deviceName->setToolTip(name);
    const MainMenuDesktop::View& menu = screens.Menu().GetView();
    batteryLabel->setText(
        menu.batteryPicture >= 0 && !menu.batteryLabel.isEmpty() ? menu.batteryLabel : QString());
    const bool linked = screens.Session().Link().isConnected;
    disconnectButton->setVisible(linked);
    consoleButton->setVisible(linked && screens.Session().debug);
    // The console's conditions are checked on every refresh, so it does not stay open over a link
    // that is gone.
    if (ConsoleShown() && (!linked || !screens.Session().debug))
        CloseConsole();
}

QWidget& PhoneWindow::Surface() const
{
    return *view->viewport();
}

// Zooms by the smaller of the two ratios to the minimum size, so neither side overflows, and gives
// the surplus of the other side to the layout instead of leaving a margin. With a minimum of 360 x
// 640, a viewport of 1080 x 2160 gives min(3, 3.375) = 3 and a content of 360 x 720. The zoom does
// not fall below 1.
void PhoneWindow::Rescale()
{
    const QSize room = view->viewport()->size();
    if (room.isEmpty())
        return;
    zoom = std::max(1.0,
                    std::min(room.width() / double(kMinWidth), room.height() / double(kMinHeight)));
    // Rounded down, so that the content times the zoom does not exceed the viewport.
    const QSize logical(static_cast<int>(std::floor(room.width() / zoom)),
                        static_cast<int>(std::floor(room.height() / zoom)));
    // event() calls this for layout requests too, so an unchanged size is left alone and starts no
    // new round of layout.
    if (content->size() != logical)
        content->resize(logical);
    view->setTransform(QTransform::fromScale(zoom, zoom));
    view->setSceneRect(QRectF(QPointF(0, 0), QSizeF(logical)));
}

// Brings positions from both widget trees into the content's units. Widgets inside the content are
// already in them; those of the outer window, such as the viewport, are in window pixels and are
// divided by the zoom: at zoom 3, (300, 600) becomes (100, 200).
QPointF PhoneWindow::Logical(const QWidget* w, QPointF at) const
{
    if (w->window() == content)
        return w->mapTo(content, at);
    return w->mapTo(this, at) / zoom;
}

// Judges a drag by its longer side, and one shorter than kSwipeDistance counts as a tap and is
// ignored. Distances are in content units, so the same share of the screen is needed at any zoom.
// A long enough drag of (-120, 40) is Left; equal sides count as horizontal.
void PhoneWindow::DragEnded(QPointF from, QPointF to)
{
    const QPointF d = to - from;
    if (std::max(std::abs(d.x()), std::abs(d.y())) < kSwipeDistance)
        return;
    Swipe direction;
    if (std::abs(d.x()) >= std::abs(d.y()))
        direction = d.x() < 0 ? Swipe::Left : Swipe::Right;
    else
        direction = d.y() < 0 ? Swipe::Up : Swipe::Down;
    screens.Swiped(direction);
    RefreshNow();
}

// Turns a key into the matching swipe or step back. The result says whether the key was used:
// eventFilter returns it, so a used key goes no further and any other key reaches its widget
// untouched.
bool PhoneWindow::Key(int key)
{
    // Forward is a swipe to the left in the wizard and to the right in the details.
    const bool wizardShown = screens.CurrentPage() == Page::NewTest;
    switch (key) {
    case Qt::Key_Escape:
        screens.Back();
        break;
    case Qt::Key_Right:
        screens.Swiped(wizardShown ? Swipe::Left : Swipe::Right);
        break;
    case Qt::Key_Left:
        screens.Swiped(wizardShown ? Swipe::Right : Swipe::Left);
        break;
    case Qt::Key_Up:
        screens.Swiped(Swipe::Up);
        break;
    case Qt::Key_Down:
        screens.Swiped(Swipe::Down);
        break;
    default:
        return false;
    }
    RefreshNow();
    return true;
}

bool PhoneWindow::event(QEvent* e)
{
    if (e->type() == QEvent::Gesture) {
        auto* gesture = static_cast<QGestureEvent*>(e);
        // A gesture reports several times while it runs; only its end counts, or one swipe would
        // turn several pages. The horizontal direction is looked at first, so a slanting swipe
        // counts as left or right.
        if (auto* swipe = static_cast<QSwipeGesture*>(gesture->gesture(Qt::SwipeGesture));
            swipe && swipe->state() == Qt::GestureFinished) {
            if (swipe->horizontalDirection() != QSwipeGesture::NoDirection)
                screens.Swiped(swipe->horizontalDirection() == QSwipeGesture::Left ? Swipe::Left
                                                                                   : Swipe::Right);
            else if (swipe->verticalDirection() != QSwipeGesture::NoDirection)
                screens.Swiped(swipe->verticalDirection() == QSwipeGesture::Up ? Swipe::Up
                                                                               : Swipe::Down);
            RefreshNow();
            return true;
        }
    }
    const bool result = QMainWindow::event(e);
    // Done after the base class has handled the event, so that the viewport is measured with its
    // new size. The refresh follows because the sheets on the intro page and the shortened device
    // name depend on the size.
    if (e->type() == QEvent::Resize || e->type() == QEvent::Show
        || e->type() == QEvent::LayoutRequest) {
        Rescale();
        ScheduleRefresh();
    }
    return result;
}

// Sees the events of the whole application, so it first drops objects that are not widgets and
// widgets of other windows, such as popups and dialogs. Mouse events are only watched and passed
// on, which keeps buttons and lists working under a swipe.
bool PhoneWindow::eventFilter(QObject* watched, QEvent* e)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || (w->window() != content && w->window() != this))
        return false;
    switch (e->type()) {
    // A finger's touch arrives here as the mouse events Qt makes of it.
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() == Qt::LeftButton) {
            pressed = true;
            pressAt = Logical(w, m->position());
        }
        return false;
    }
    case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(e);
        // One release can pass here more than once: at the viewport, then at the embedded widget
        // the scene forwards it to. Clearing `pressed` on the first lets a drag count once, and a
        // release without a press seen before it is ignored.
        if (pressed && m->button() == Qt::LeftButton) {
            pressed = false;
            DragEnded(pressAt, Logical(w, m->position()));
        }
        return false;
    }
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        // Arrows move the cursor in a text field and the selection in a list.
        const bool arrow = k->key() == Qt::Key_Left || k->key() == Qt::Key_Right
                           || k->key() == Qt::Key_Up || k->key() == Qt::Key_Down;
        if (arrow
            && (qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w)
                || qobject_cast<QAbstractItemView*>(w)))
            return false;
        // Combinations with Ctrl or Alt are left to the widgets and their shortcuts, so Alt+Left,
        // for instance, does not turn a page.
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        return Key(k->key());
    }
    default:
        return false;
    }
}

// Closing the window also ends the session, which is stopped before the base class deals with the
// close.
void PhoneWindow::closeEvent(QCloseEvent* e)
{
    screens.Session().Stop();
    QMainWindow::closeEvent(e);
}

} // namespace Quenrix::Ui
