/*
 * Builds the operator's main window and keeps it in step with the session: stacked login, working
 * and options pages, a header above them and a status line below. Presenters in the session hold
 * the state; the window installs callbacks on them, and a callback either renders one view at once
 * or books a shared refresh of header, grid columns and side panel. Which page is in front is
 * worked out again from the presenters' views by the Sync methods, so those views decide and the
 * stacks follow. Construction order matters, because the syncing and fitting methods use widgets
 * made earlier, and the destructor takes the callbacks back out of the session, which outlives the
 * window.
 */
#include "ui/window/MainWindow.h"

#include "app/cluster/ClusterSummary.h"

#include "app/screens/archive/MainMenuDesktop.h"
#include "app/screens/console/ConsolePresenter.h"
#include "app/screens/details/DetailsDesktop.h"
#include "app/screens/selected/SelectedDeviceDesktop.h"
#include "app/screens/users/UsersManagementDesktop.h"
#include "app/services/Localization.h"
#include "app/session/DesktopSession.h"
#include "records/store/MainDataStorage.h"
#include "ui/cluster/ClusterGridWidget.h"
#include "ui/screens/ArchiveView.h"
#include "ui/screens/ConsoleView.h"
#include "ui/screens/DetailsView.h"
#include "ui/screens/NewtestView.h"
#include "ui/screens/OptionsView.h"
#include "ui/screens/OutboxView.h"
#include "ui/screens/SelectedDeviceView.h"
#include "ui/window/LoginView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace Quenrix::Ui {

namespace {

// X11 keysyms of the two Control keys; other platforms do not tell them apart here and
// count as the left one.
constexpr quint32 kXkControlR = 0xffe4;
// Upper limit for Start all as well as Stop all.
constexpr int kStopButtonWidth = 274;
// Between a button and the confirmation it opens: far enough apart for a double click.
constexpr int kConfirmGap = 14;

// Qt reports Qt::Key_Control for both keys, so only the native key code can tell left from right.
bool IsRightControl(const QKeyEvent& key)
{
    return key.nativeVirtualKey() == kXkControlR;
}

} // namespace

// The session and, if given, the users presenter and localization must outlive the window: the
// destructor still reaches into them. Without options.users there is no login page and the working
// screen comes up directly; without options.localization there is no language box.
MainWindow::MainWindow(DesktopSession& desktop, Options opts, QWidget* parent)
    : QMainWindow(parent), session(desktop), options(std::move(opts))
{
    // An explicit translator wins, then the localization's own, then one that returns the key
    // itself. This has to be settled before any view is built, since the views are handed
    // options.translate in their constructors.
    if (!options.translate && options.localization)
        options.translate = options.localization->TranslateFunction();
    if (!options.translate)
        options.translate = [](const QString& key) { return key; };
    setWindowTitle(options.productWord);
    setStyleSheet(StyleSheet());
    setFont(UiFont(15));
    setMinimumSize(1024, 640);

    pages = new QStackedWidget(this);
    pages->setObjectName(QStringLiteral("central"));
    if (options.users) {
        login = new LoginView(*options.users, options.translate, options.productWord, pages);
        pages->addWidget(login);
    }
    // Also creates the header, the outbox panel and the floating confirmation, which
    // SyncHeaderShown needs, so it must run before that is connected or called.
    working = BuildWorkingScreen();
    pages->addWidget(working);
    optionsPage = new OptionsView(
        session.Options(), session.Distribution(), options.translate,
        [this](const QString& uid) { return session.Core().GetManuf(uid); }, pages);
    optionsPage->closeRequested = [this] { CloseOptions(); };
    optionsPage->deliveryLines = [this] {
        return session.Deliveries().DestinationLines(options.translate);
    };
    pages->addWidget(optionsPage);
    if (options.localization) {
        // The options screen reads and changes the language through these hooks; they go to the
        // same localization as the header's language box.
        DesktopOptionsHost::Hooks& optionHooks = session.OptionsHost().hooks;
        optionHooks.language = [this] { return options.localization->Language(); };
        optionHooks.setLanguage = [this](const QString& code) {
            return options.localization->SetLanguage(code);
        };
    }
    setCentralWidget(pages);
    // The stack made its first page current while pages were being added, before this connection
    // existed; the direct call that follows covers that first state.
    connect(pages, &QStackedWidget::currentChanged, this, [this] { SyncHeaderShown(); });
    SyncHeaderShown();

    summary = new QLabel(this);
    summary->setFont(UiFont(15, true));
    message = new QLabel(this);
    message->setFont(UiFont(15, true));
    message->setStyleSheet(QStringLiteral("color: #ffd640; font-weight: bold;"));
    codeTableLine = new QLabel(this);
    codeTableLine->setObjectName(QStringLiteral("codeTableLine"));
    codeTableLine->setFont(UiFont(13));
    codeTableLine->setStyleSheet(QStringLiteral("color: #aab4c8;"));
    statusBar()->addWidget(summary, 1);
    statusBar()->addPermanentWidget(codeTableLine);
    statusBar()->addPermanentWidget(message);
    // Start-up began the download already: show where it stands, then follow it.
    session.CodeTableLine().labelChanged = [this](const QString&) { RenderCodeTableLine(); };
    statusBar()->setSizeGripEnabled(false);

    // Application context makes the keys work whichever of the application's windows has the
    // focus, the console window included. Each QShortcut is a child of the window and goes with
    // it.
    const auto shortcut = [this](const QKeySequence& keys, std::function<void()> action) {
        auto* s = new QShortcut(keys, this);
        s->setContext(Qt::ApplicationShortcut);
        connect(s, &QShortcut::activated, this, std::move(action));
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_1), [this] { SetNativeResolution(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_2), [this] { SetDefaultResolution(); });
    shortcut(QKeySequence(Qt::Key_F11), [this] { ToggleFullScreen(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { close(); });
    shortcut(QKeySequence(Qt::Key_F1), [this] { ShowAbout(); });
    // Being application-wide, the key also arrives on the login and options pages, so the page is
    // checked here. The header button needs no such check, as the header is hidden there.
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_O), [this] {
        if (OnWorkingScreen())
            ShowOptions();
    });
    // The shortcut is application-wide: Escape reaches the wizard only through it.
    shortcut(QKeySequence(Qt::Key_Escape), [this] {
        // One press does one thing, front-most first: with both the wizard and the details open,
        // Escape goes to the wizard and the details stay.
        if (WizardShown())
            session.Newtest().KeyEscape();
        else if (DetailsShown())
            session.Details().CallHidePanel();
        else
            session.Clusters().SelectorTool().DeselectAll();
    });

    ClusterDesktop& cd = session.Clusters();
    // Cluster and menu changes come in bursts and share one deferred refresh. The wizard and
    // details callbacks below render straight away instead, since each concerns a single view.
    cd.viewChanged = [this] { ScheduleRefresh(); };
    session.Menu().viewChanged = [this] { ScheduleRefresh(); };
    session.Newtest().viewChanged = [this] {
        wizard->Render();
        SyncWizardPage();
    };
    DesktopSelectedHost::Hooks& hooks = session.SelectedHost().hooks;
    hooks.openNewTest = [this] { OpenNewTest(); };
    session.Details().viewChanged = [this] {
        details->Render();
        SyncDetailsPage();
    };
    details->onPrevious = [this] { session.Menu().CallPrev(); };
    details->onNext = [this] { session.Menu().CallNext(); };
    // The fallback of 16:9 avoids a division by zero while the window has no height; a 1400 by 800
    // window gives 1.75.
    hooks.screenAspect = [this] { return height() > 0 ? double(width()) / height() : 16.0 / 9.0; };
    session.MenuHost().hooks.openResultChooser = [this](const QString& folder) {
        OpenResultChooser(folder);
    };
    grid->elementChanged = [this](GadgetElement&) { ScheduleRefresh(); };
    grid->beforeClick = [this](Qt::KeyboardModifiers mods) { ClickModifiers(mods); };
    // Installed on the application, not on the window, so the Control keys are followed whichever
    // widget has the focus.
    qApp->installEventFilter(this);

    if (options.users) {
        UsersManagementDesktop& users = *options.users;
        // Render first, then choose the page, so the login page is up to date by the time it comes
        // to the front.
        users.viewChanged = [this] {
            login->Render();
            SyncLoginPage();
        };
        users.NewLogin().viewChanged = [this] { login->Render(); };
        SyncLoginPage();
    } else {
        ShowWorkingScreen();
    }
    if (options.localization)
        languageListener = options.localization->AddLanguageListener([this] { Retranslate(); });
    // The header buttons were built without captions; this first call writes them, and it
    // refreshes all parts, so it must come after everything above is in place.
    Retranslate();
}

// Puts the login page in front while the presenter has it both active and shown, and the working
// screen otherwise. Must be called only when options.users is set, as the constructor and the
// users callback do.
void MainWindow::SyncLoginPage()
{
    // A login fades the screen out: leave it as soon as it starts to.
    const UsersManagementDesktop::View& v = options.users->GetView();
    if (v.active && v.shown) {
        pages->setCurrentWidget(login);
        // The counts belong to the working screen; the code table's line stays.
        summary->hide();
    } else {
        ShowWorkingScreen();
    }
}

// Shows the name under the connection state; an empty name clears the line.
void MainWindow::SetUserLabel(const QString& name)
{
    // Remembered apart from the label so that Retranslate can build the text again with the new
    // word for "Operator".
    userName = name;
    // The finished text is compared, not the name: the same name in a new language still updates
    // the label, while the repeated calls from RefreshHeader cost no new header fitting.
    const QString text = name.isEmpty()
                             ? QString()
                             : Translate(QStringLiteral("Operator")) + QStringLiteral(": ") + name;
    if (text == operatorName->text())
        return;
    operatorName->setText(text);
    FitHeader();
}

// The callbacks set in the constructor capture this and sit in objects that live on, so each has
// to be emptied here; one left behind would call into a destroyed window. A new callback on the
// session or the users presenter needs its line here too.
MainWindow::~MainWindow()
{
    // Left to its Qt parent, the view would be deleted only in the base class destructor, after
    // the members holding its presenter and link are gone.
    delete consoleView; // before its presenter
    consoleView = nullptr;
    if (options.localization)
        options.localization->RemoveLanguageListener(languageListener);
    qApp->removeEventFilter(this);
    session.Clusters().viewChanged = nullptr;
    session.Deliveries().onChanged = nullptr;
    session.CodeTableLine().labelChanged = nullptr;
    session.Menu().viewChanged = nullptr;
    session.Newtest().viewChanged = nullptr;
    DesktopSelectedHost::Hooks& hooks = session.SelectedHost().hooks;
    hooks.openNewTest = nullptr;
    session.Details().viewChanged = nullptr;
    hooks.screenAspect = nullptr;
    session.MenuHost().hooks.openResultChooser = nullptr;
    session.OptionsHost().hooks.language = nullptr;
    session.OptionsHost().hooks.setLanguage = nullptr;
    if (options.users) {
        options.users->viewChanged = nullptr;
        options.users->NewLogin().viewChanged = nullptr;
    }
}

// The constructor fills options.translate before the first use, with a pass-through if need be, so
// no check is made here.
QString MainWindow::Translate(const QString& key) const
{
    return options.translate(key);
}

// Called once, from the constructor. The returned widget holds only the splitter; the header is
// handed to the main window as its menu widget, and the outbox panel and Stop confirmation are
// children of the window that float over the page.
QWidget* MainWindow::BuildWorkingScreen()
{
    auto* screen = new QWidget(pages);
    auto* layout = new QVBoxLayout(screen);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The header spans the whole window, above the demo's dock too (the menu widget's place),
    // and shows with the working screen only.
    topBar = new QWidget(this);
    topBar->setObjectName(QStringLiteral("topBar"));
    topBar->setAttribute(Qt::WA_StyledBackground);
    auto* bar = new QHBoxLayout(topBar);
    bar->setContentsMargins(14, 8, 14, 8);
    bar->setSpacing(8);
    auto* title = new QLabel(options.productWord, topBar);
    title->setFont(UiFont(24, true));
    bar->addWidget(title);
    // The connection state over the operator's name: both are read whole, never cut.
    auto* who = new QVBoxLayout();
    who->setContentsMargins(0, 0, 0, 0);
    who->setSpacing(0);
    connection = new QLabel(topBar);
    connection->setFont(UiFont(16, true));
    connection->setObjectName(QStringLiteral("connection"));
    who->addWidget(connection);
    operatorName = new QLabel(topBar);
    operatorName->setObjectName(QStringLiteral("operatorName"));
    operatorName->setStyleSheet(QStringLiteral("color: #a0a6be; font-size: 15px;"));
    who->addWidget(operatorName);
    bar->addSpacing(4);
    bar->addLayout(who);
    // Takes up the free width, so everything added after it sits at the right end in the order of
    // the addWidget calls.
    bar->addStretch(1);

    outboxButton = new OutboxIndicator(session.Deliveries(), options.translate, topBar);
    bar->addWidget(outboxButton);
    // A child of the window, not of the bar, so it can lie over the working area; PlaceOutbox
    // gives its position in window coordinates.
    outboxPanel = new OutboxPanel(session.Deliveries(), options.translate, this);
    outboxPanel->hide();
    connect(outboxButton, &QPushButton::clicked, this, [this] { ShowOutbox(!OutboxShown()); });
    // The archive hears of the change before the refresh that renders it is booked.
    session.Deliveries().onChanged = [this] {
        session.Menu().Archive().DeliveriesChanged();
        ScheduleRefresh();
    };

    archiveButton = new QPushButton(topBar);
    archiveButton->setObjectName(QStringLiteral("archiveButton"));
    importButton = new QPushButton(topBar);
    importButton->setObjectName(QStringLiteral("importButton"));
    for (QPushButton* b : {archiveButton, importButton}) {
        b->setMinimumHeight(40);
        bar->addWidget(b);
    }
    archiveButton->setCheckable(true); // down while the archive is shown
    archiveButton->setStyleSheet(
        QStringLiteral("QPushButton:checked { background: #5a78ff; border-color: #8aa0ff; }"));
    // A click on a checkable button flips its checked state by itself. The immediate refresh sets
    // it again from the menu's view, so the button is down only if the archive really came up.
    connect(archiveButton, &QPushButton::clicked, this, [this] {
        if (ArchiveShown())
            session.Menu().ClickedBackFromArchive();
        else
            session.Menu().ShowArchive();
        RefreshNow();
    });
    connect(importButton, &QPushButton::clicked, this,
            [this] { session.Menu().ClickedLoadResult(); });

    startAll = new QPushButton(topBar);
    startAll->setObjectName(QStringLiteral("startAll"));
    stopAll = new QPushButton(topBar);
    stopAll->setObjectName(QStringLiteral("stopAll"));
    // Start all and Stop all have their slots from the start, shown disabled while there is
    // nothing to start or stop, so nothing in the bar moves under the pointer when they come.
    // No set minimum width: their captions are what may not be cut, in every language.
    for (QPushButton* b : {startAll, stopAll}) {
        b->setMinimumHeight(40);
        b->setMaximumWidth(kStopButtonWidth);
        bar->addWidget(b);
    }
    startAll->setEnabled(false);
    stopAll->setEnabled(false);
    // The confirmation floats below Stop all, over the grid, outside the bar's layout: it
    // moves nothing, and a double click on Stop all cannot reach it.
    confirmStop = new QPushButton(this);
    confirmStop->setObjectName(QStringLiteral("confirmStop"));
    confirmStop->setMinimumHeight(40);
    confirmStop->hide();
    // The lambdas capture by reference, which binds to the presenter's own object and not to this
    // local name, so they stay valid after the function returns.
    ClusterStartStop& buttons = session.Clusters().StartStop();
    connect(startAll, &QPushButton::clicked, this, [&buttons] { buttons.ClickedStartAll(); });
    connect(stopAll, &QPushButton::clicked, this, [&buttons] { buttons.ClickedStopAll(); });
    connect(confirmStop, &QPushButton::clicked, this, [&buttons] { buttons.ClickedConfirmStop(); });

    if (options.localization) {
        // Stays null without a localization; Retranslate tests for that, and ChooseLanguage can
        // only be reached through this box.
        languages = new QComboBox(topBar);
        languages->setObjectName(QStringLiteral("languages"));
        languages->setMinimumHeight(40);
        languages->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        languages->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // Items carry the language code as data and no text yet; Retranslate writes the names, as
        // they change with the interface language.
        for (const QString& code : Localization::Languages())
            languages->addItem(QString(), code);
        // Connected after the items are in: adding the first one makes it current, which would
        // otherwise run ChooseLanguage during construction.
        connect(languages, &QComboBox::currentIndexChanged, this,
                [this](int index) { ChooseLanguage(index); });
        bar->addWidget(languages);
    }

    optionsButton = new QPushButton(topBar);
    optionsButton->setObjectName(QStringLiteral("optionsButton"));
    optionsButton->setToolTip(QStringLiteral("Ctrl+O"));
    optionsButton->setMinimumHeight(40);
    connect(optionsButton, &QPushButton::clicked, this, [this] { ShowOptions(); });
    bar->addWidget(optionsButton);

    consoleButton = new QPushButton(topBar);
    consoleButton->setObjectName(QStringLiteral("consoleButton"));
    consoleButton->setMinimumHeight(40);
    // Hidden until SetConsoleAllowed(true) shows it.
    consoleButton->hide();
    connect(consoleButton, &QPushButton::clicked, this, [this] { OpenConsole(); });
    bar->addWidget(consoleButton);

    logOutButton = new QPushButton(topBar);
    logOutButton->setObjectName(QStringLiteral("logOutButton"));
    logOutButton->setMinimumHeight(40);
    logOutButton->setVisible(options.users != nullptr);
    connect(logOutButton, &QPushButton::clicked, this, [this] {
        if (options.users)
            options.users->ClickedLogOut();
    });
    bar->addWidget(logOutButton);

    // Made last on purpose of two others: FitHeader takes a null fullScreen as a header under
    // construction, and AddHeaderWidget counts on this button being the bar's last item.
    fullScreen = new QPushButton(topBar);
    fullScreen->setToolTip(QStringLiteral("F11"));
    fullScreen->setMinimumHeight(40);
    connect(fullScreen, &QPushButton::clicked, this, [this] { ToggleFullScreen(); });
    bar->addWidget(fullScreen);
    setMenuWidget(topBar);
    // SyncHeaderShown brings it up when the working screen becomes the current page.
    topBar->hide();

    auto* split = new QSplitter(Qt::Horizontal, screen);
    // Neither the grid nor the side panel can be dragged down to nothing.
    split->setChildrenCollapsible(false);
    // The details of a result open over the grid: the curves get the room, and the selected
    // device stays in view beside them.
    centre = new QStackedWidget(split);
    grid = new ClusterGridWidget(
        session.Clusters(), options.translate,
        [this](const QString& uid) { return session.Core().GetManuf(uid); }, centre);
    details = new DetailsView(session.Details(), options.translate, centre);
    // The archive takes the grid's place while the main menu shows it.
    archive = new ArchiveView(session.Menu().Archive(), options.translate, centre);
    archive->backClicked = [this] {
        session.Menu().ClickedBackFromArchive();
        RefreshNow();
    };
    centre->addWidget(grid);
    centre->addWidget(details);
    centre->addWidget(archive);
    // Holds the selected device's panel and the new-test wizard; SyncWizardPage switches them.
    side = new QStackedWidget(split);
    panel = new SelectedDeviceView(session.Selected(), session.Charts(), options.translate, side);
    wizard = new NewtestView(session.Newtest(), options.translate, side, options.brand);
    side->addWidget(panel);
    side->addWidget(wizard);
    split->addWidget(centre);
    split->addWidget(side);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    // Relative weights, not pixels: the splitter scales them to its real width, so the centre
    // starts with 10 parts to the side's 3.
    split->setSizes({1400, 420});
    layout->addWidget(split, 1);
    return screen;
}

// Runs when the operator picks an entry in the language box. Writing the new captions is left to
// the language listener registered in the constructor.
void MainWindow::ChooseLanguage(int index)
{
    const QString code = languages->itemData(index).toString();
    Localization& localization = *options.localization;
    if (code == localization.Language())
        return;
    if (!localization.SetLanguage(code)) {
        Retranslate(); // shows the language in use again
        return;
    }
    // The choice is kept for the next start.
    MainDataStorage& store = session.Store();
    // The store keeps the language's name, not its code.
    store.basicParamsData.param_selectedLang = Localization::LanguageName(code);
    // A failed save is only reported: the chosen language stays in use for this run.
    if (!store.SaveDataVersion())
        ShowMessage(store.LastError());
}

// Taking the permission away hides an open console but keeps the view and its presenter for a
// later OpenConsole. The button's coming or going changes the width the header needs, hence the
// fitting.
void MainWindow::SetConsoleAllowed(bool allowed)
{
    consoleButton->setVisible(allowed);
    if (!allowed && consoleView)
        consoleView->hide();
    FitHeader();
}

// The console is built on first use and kept; later calls only show it again and raise it.
void MainWindow::OpenConsole()
{
    if (!consoleView) {
        // The presenter holds on to the link and the view to the presenter, so they are made in
        // this order.
        consoleLink = std::make_unique<LayerConsoleLink>(session.Access());
        consolePresenter =
            std::make_unique<ConsolePresenter>(session.Core().Timers(), *consoleLink);
        consoleView = new ConsoleView(
            *consolePresenter, [this](const QString& key) { return Translate(key); }, this);
        // With this flag the view is a separate top-level window, although the main window remains
        // its parent and owner.
        consoleView->setWindowFlag(Qt::Window);
        consoleView->setWindowTitle(Translate(QStringLiteral("console title")));
        consoleView->resize(1280, 720);
        consolePresenter->viewChanged = [this] { consoleView->Render(); };
        // consoleAudited is looked up when an event arrives, so it may be set or replaced after
        // the console was opened.
        consolePresenter->audited = [this](const ConsoleAuditEvent& e) {
            if (consoleAudited)
                consoleAudited(e);
        };
    }
    consolePresenter->Show();
    consoleView->show();
    consoleView->raise();
}

// Writes all captions anew, both at the end of construction and on each language change reported
// by the listener.
void MainWindow::Retranslate()
{
    startAll->setText(Translate(QStringLiteral("Start all")));
    consoleButton->setText(Translate(QStringLiteral("console title")));
    stopAll->setText(Translate(QStringLiteral("Stop all")));
    confirmStop->setText(Translate(QStringLiteral("Confirm stop")));
    confirmStop->setToolTip(Translate(QStringLiteral("Stops every run in progress")));
    if (languages) {
        // Without the blocker, setting the current entry below would count as the operator's
        // choice and run ChooseLanguage.
        const QSignalBlocker quiet(languages);
        for (int i = 0; i < languages->count(); ++i)
            languages->setItemText(
                i, Translate(Localization::LanguageName(languages->itemData(i).toString())));
        // An empty language code stands for English. A code that is not in the list gives -1 from
        // findData, which the max turns into the first entry.
        const QString current = options.localization->Language();
        languages->setCurrentIndex(
            std::max(0, languages->findData(current.isEmpty() ? Localization::kEnglish : current)));
        languages->setToolTip(Translate(QStringLiteral("Interface language")));
    }
    SetUserLabel(userName);
    importButton->setText(Translate(QStringLiteral("Import")));
    importButton->setToolTip(options.productWord + QStringLiteral(" results"));
    archive->Retranslate();
    grid->Retranslate();
    if (login)
        login->Retranslate();
    // The presenter publishes the shown device's texts translated: let it publish them again.
    SelectedDeviceDesktop& selected = session.Selected();
    // Skipped while the panel shows several devices or no element is set, as there is no single
    // device to publish.
    if (selected.GetView().shown && !panel->ShowingSeveral() && selected.Element())
        selected.SetData(selected.Element());
    panel->Retranslate();
    wizard->Retranslate();
    optionsPage->Retranslate();
    // The presenter goes first, so that the view picks up texts already in the new language.
    session.Details().Retranslate();
    details->Retranslate();
    RenderCodeTableLine();
    // A message of the old language goes; the main menu's is shown again in the new one.
    message->clear();
    // With nothing remembered, RefreshHeader takes the menu's current message for a new one and
    // shows it again.
    shownInfo.clear();
    RefreshNow();
    FitHeader();
}

// The header, the Stop confirmation and the outbox panel are not part of the page stack, so a page
// change does not hide them by itself. The confirmation returns, if still open, with the refresh
// that ShowWorkingScreen makes.
void MainWindow::SyncHeaderShown()
{
    const bool onWorking = OnWorkingScreen();
    topBar->setVisible(onWorking);
    if (!onWorking) {
        confirmStop->hide();
        if (outboxPanel)
            outboxPanel->hide(); // it floats over the working screen only
    }
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FitHeader();
    FitStatusLine();
    if (outboxPanel && OutboxShown())
        PlaceOutbox();
}

// Decides between written captions and icons for the options, log-out and full-screen buttons. The
// width is worked out for full captions even while icons are shown; measuring the buttons as they
// stand would make the header switch back and forth, since icons fit where captions do not.
void MainWindow::FitHeader()
{
    if (!fullScreen)
        return; // still being built
    struct Compactable {
        QPushButton* button;
        QString caption;
        HeaderIcon icon;
        QString tip;
    };
    const bool full = isFullScreen();
    // The full-screen button names what a click will do, so its caption and icon depend on the
    // present window state.
    const Compactable compactable[] = {
        {optionsButton, Translate(QStringLiteral("Options")), HeaderIcon::Options,
         QStringLiteral("Ctrl+O")},
        {logOutButton, Translate(QStringLiteral("Log out")), HeaderIcon::LogOut,
         Translate(QStringLiteral("Log out tip"))},
        {fullScreen, Translate(full ? QStringLiteral("Windowed") : QStringLiteral("Full screen")),
         full ? HeaderIcon::Windowed : HeaderIcon::FullScreen, QStringLiteral("F11")},
    };
    // What the bar needs with every caption written out; buttons keep a caption's padding.
    constexpr int kCaptionPadding = 34;
    const auto* bar = static_cast<QHBoxLayout*>(topBar->layout());
    const QMargins margins = bar->contentsMargins();
    int needed = margins.left() + margins.right();
    int shown = 0;
    for (int i = 0; i < bar->count(); ++i) {
        QLayoutItem* item = bar->itemAt(i);
        QWidget* w = item->widget();
        // isHidden tells whether the widget itself was hidden. isVisible would also be false for
        // all of them while the whole bar is hidden, and the sum would then come out far too
        // small.
        if (w && w->isHidden())
            continue;
        // Stretches, spacings and nested layouts have no widget; the lambda's null test keeps them
        // from matching.
        const auto it = std::find_if(std::begin(compactable), std::end(compactable),
                                     [w](const Compactable& c) { return w && c.button == w; });
        if (it != std::end(compactable)) {
            // Applies the style sheet's font first; a button not yet shown could otherwise be
            // measured with another one.
            w->ensurePolished();
            needed += w->fontMetrics().horizontalAdvance(it->caption) + kCaptionPadding;
        } else if (w == outboxButton) {
            // Asks for the full width whatever form the indicator has at the moment, for the same
            // reason as the captions.
            needed += outboxButton->FullWidth();
        } else {
            // A fixed spacing adds its own width here, 4 for the one before the names, and the
            // stretch adds 0.
            needed += item->sizeHint().width();
        }
        if (w || item->layout())
            ++shown;
    }
    // Gaps lie between widgets and nested layouts only: nine of them make 8 gaps of 8, so 64
    // pixels.
    needed += bar->spacing() * std::max(0, shown - 1);
    // A header that fits exactly keeps its captions. All the buttons switch together, so captions
    // and icons are not mixed.
    compactHeader = needed > width();
    outboxButton->SetCompact(compactHeader);
    for (const Compactable& c : compactable) {
        c.button->setText(compactHeader ? QString() : c.caption);
        c.button->setIcon(compactHeader ? MakeHeaderIcon(c.icon) : QIcon());
        c.button->setIconSize(QSize(22, 22));
        // An icon alone says little, so the compact tooltip carries the caption too, as in
        // "Options (Ctrl+O)".
        c.button->setToolTip(
            compactHeader ? c.caption + QStringLiteral(" (") + c.tip + QStringLiteral(")") : c.tip);
        // Keeps the button named for assistive tools when its text is empty.
        c.button->setAccessibleName(c.caption);
        c.button->setMinimumWidth(compactHeader ? 46 : 0);
    }
}

// Inserts before the bar's last item, the full-screen button: with ten items the widget lands at
// index 9 and the button moves to 10. Several widgets keep the order in which they were added.
void MainWindow::AddHeaderWidget(QWidget* widget)
{
    auto* bar = static_cast<QHBoxLayout*>(topBar->layout());
    bar->insertWidget(bar->count() - 1, widget);
}

bool MainWindow::OnWorkingScreen() const
{
    return pages->currentWidget() == working;
}

// The session opens its options first, so that the page renders what the session has just
// prepared.
void MainWindow::ShowOptions()
{
    session.ShowOptions();
    pages->setCurrentWidget(optionsPage);
    optionsPage->Render();
    optionsPage->CloseButton().setFocus();
}

void MainWindow::CloseOptions()
{
    // A number that cannot be read keeps the screen open with the field marked.
    if (!session.CloseOptions())
        return;
    ShowWorkingScreen();
}

bool MainWindow::OptionsShown() const
{
    return pages->currentWidget() == optionsPage;
}

// Undoes the hiding of the counts done for the login page and refreshes at once, so the screen
// does not appear with old figures.
void MainWindow::ShowWorkingScreen()
{
    pages->setCurrentWidget(working);
    statusBar()->show();
    summary->show();
    RefreshNow();
}

void MainWindow::ShowMessage(const QString& text)
{
    message->setText(text);
    // The message takes room from the code table's line, which has to be shortened again.
    FitStatusLine();
    // The message is a view concern: it fades with the next one or after a while.
    QTimer::singleShot(6000, message, [label = message, text] {
        if (label->text() == text)
            label->clear();
    });
}

// Called by the grid before it handles a click, to bring the followed Control keys in line with
// what the click reports.
void MainWindow::ClickModifiers(Qt::KeyboardModifiers mods)
{
    // A release may have gone to another application; the click's own modifiers are the truth.
    CoreDesktop& core = session.Core();
    if (!(mods & Qt::ControlModifier)) {
        core.leftControl = false;
        core.rightControl = false;
    } else if (!core.leftControl && !core.rightControl) {
        // Control is held but its press was not seen here, so the side is unknown and the left key
        // is assumed. If one side is already recorded, it is left alone.
        core.leftControl = true;
    }
}

// Only watches: the event goes on to its receiver. One key press can pass here several times on
// its way through the widgets, which does no harm, as the flags are set and not counted.
bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Control) {
            const bool down = type == QEvent::KeyPress;
            if (IsRightControl(*key))
                session.Core().rightControl = down;
            else
                session.Core().leftControl = down;
        }
    } else if (type == QEvent::ApplicationDeactivate) {
        // A Control key released in another application is not reported here and would otherwise
        // count as held.
        session.Core().leftControl = false;
        session.Core().rightControl = false;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The workers stop with the window: the session clears the access layer.
    session.Stop();
    QMainWindow::closeEvent(event);
}

// Gives the window's inner area the size and place of the whole screen; the window frame is not
// counted in setGeometry.
void MainWindow::SetNativeResolution()
{
    QScreen* display = screen();
    if (!display)
        return;
    if (isFullScreen())
        return; // full screen is the native size already
    const QRect area = display->geometry();
    // A maximised window goes back to normal first, so that the geometry set next applies to it.
    showNormal();
    setGeometry(area);
}

// Leaves full screen or a maximised state as well, then takes a fixed size whatever the screen
// measures.
void MainWindow::SetDefaultResolution()
{
    showNormal();
    resize(1920, 1080);
}

// The values are put in after translation, so a language may place %1 where its grammar needs it.
QString MainWindow::AboutText() const
{
    return options.productWord + QLatin1Char('\n')
           + Translate(QStringLiteral("Version %1")).arg(options.version) + QStringLiteral("\n\n")
           + Translate(QStringLiteral("Operator application for %1 test devices"))
                 .arg(options.productWord);
}

void MainWindow::ShowAbout()
{
    // Not modal to the event loop: the window goes on following the fleet meanwhile.
    auto* box = new QMessageBox(QMessageBox::Information,
                                Translate(QStringLiteral("About %1")).arg(options.productWord),
                                AboutText(), QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("about"));
    // Keeps the product word and the translated text from being read as markup.
    box->setTextFormat(Qt::PlainText);
    // Nobody keeps a pointer to the box; it deletes itself when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    if (!windowIcon().isNull())
        box->setIconPixmap(windowIcon().pixmap(64, 64));
    box->open();
}

void MainWindow::ToggleFullScreen()
{
    if (isFullScreen())
        showNormal();
    else
        showFullScreen();
    // The window state has changed by now, so this swaps the button between "Full screen" and
    // "Windowed", even if the size stayed the same.
    FitHeader();
}

void MainWindow::ScheduleRefresh()
{
    // Many elements change in one poll cycle: render the header and panel once after it.
    if (refreshPending)
        return;
    // The zero timer fires once control is back in the event loop, so fifty changes in one cycle
    // lead to one refresh. A direct RefreshNow in between clears the flag but not the timer; that
    // timer then just renders once more.
    refreshPending = true;
    QTimer::singleShot(0, this, [this] { RefreshNow(); });
}

void MainWindow::RefreshNow()
{
    // Cleared before rendering, so a change reported while rendering books a new refresh and is
    // not lost.
    refreshPending = false;
    SyncArchivePage();
    grid->RefreshColumns();
    RefreshHeader();
    RefreshPanel();
}

// If Init has already reported its change, the wizard is in front and the second sync returns
// early.
void MainWindow::OpenNewTest()
{
    session.Newtest().Init(false);
    SyncWizardPage();
}

bool MainWindow::WizardShown() const
{
    return side->currentWidget() == wizard;
}

// Runs on each wizard change but touches the stack only when the presenter's active state and the
// page shown differ, so the focus is not moved in between.
void MainWindow::SyncWizardPage()
{
    const bool active = session.Newtest().GetView().active;
    if (active == WizardShown())
        return;
    side->setCurrentWidget(active ? static_cast<QWidget*>(wizard) : panel);
    if (active)
        wizard->Render(); // the slide's input takes the focus now that it is visible
}

bool MainWindow::DetailsShown() const
{
    return centre->currentWidget() == details;
}

// Closing the details returns to whichever page the menu calls for by then, the grid or the
// archive, not to the one they were opened from. While they stay open, repeated calls change
// nothing.
void MainWindow::SyncDetailsPage()
{
    const bool shown = session.Details().GetView().shown;
    if (shown == DetailsShown())
        return;
    centre->setCurrentWidget(shown ? static_cast<QWidget*>(details) : BasePage());
    if (shown)
        details->setFocus();
}

// Tells what is in front, not what the menu has chosen: it is false while the details cover the
// archive. BasePage gives the menu's choice.
bool MainWindow::ArchiveShown() const
{
    return centre->currentWidget() == archive;
}

QWidget* MainWindow::BasePage() const
{
    const MainMenuDesktop::View& v = session.Menu().GetView();
    // The archive needs notFirstTab set and firstTab clear. With both set or both clear, the grid
    // is taken.
    return v.notFirstTab && !v.firstTab ? static_cast<QWidget*>(archive) : grid;
}

void MainWindow::SyncArchivePage()
{
    const MainMenuDesktop::View& v = session.Menu().GetView();
    const bool inArchive = BasePage() == archive;
    // An open details screen stays in front; it returns to this page when it closes.
    if (!DetailsShown() && centre->currentWidget() != BasePage()) {
        // Focus is given only on the switch itself; doing it at each refresh would pull it away
        // from whatever the operator is using.
        centre->setCurrentWidget(BasePage());
        if (inArchive)
            archive->List().setFocus();
    }
    // Rendered even behind an open details screen, so it is current when that closes.
    if (inArchive)
        archive->Render();
    const QString label = Translate(QStringLiteral("Archive"));
    // setChecked does not emit clicked, so this cannot set off the button's handler.
    archiveButton->setChecked(inArchive);
    // With three unopened results the caption reads "Archive (3)", with none just "Archive".
    archiveButton->setText(v.unopenedResults > 0
                               ? QStringLiteral("%1 (%2)").arg(label).arg(v.unopenedResults)
                               : label);
}

// A chooser given in the options replaces the dialog, and its answer is passed on at once whatever
// it is. With the dialog, cancelling emits no fileSelected, so the menu hears nothing.
void MainWindow::OpenResultChooser(const QString& folder)
{
    const QString title = options.productWord + QStringLiteral(" results");
    // The .csv files the application writes are the chooser's filter; .qxd files read as well.
    const QString filter = QStringLiteral("csv (*.csv);;qxd (*.qxd);;csv, qxd (*.csv *.qxd)");
    if (options.chooseResultFile) {
        session.Menu().ResultFileChosen(options.chooseResultFile(title, folder, filter));
        return;
    }
    // Window-modal without a nested event loop: the choice arrives as a signal.
    auto* dialog = new QFileDialog(this, title, folder, filter);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::fileSelected, this,
            [this](const QString& path) { session.Menu().ResultFileChosen(path); });
    dialog->open();
}

// Returns the label's rich text, markup and coloured dot included, not only the words.
QString MainWindow::ConnectionText() const
{
    return connection->text();
}

QString MainWindow::SummaryText() const
{
    return summary->text();
}

// Also false while the window itself is not on screen.
bool MainWindow::SummaryShown() const
{
    return summary->isVisible();
}

// The whole text, even where the status line shows it shortened.
QString MainWindow::CodeTableLineText() const
{
    return codeTableText;
}

// Keeps the full text apart from the label, since FitStatusLine shortens it anew from there
// whenever the room changes. An empty text hides the label.
void MainWindow::RenderCodeTableLine()
{
    codeTableText = session.CodeTableLine().Text(options.translate);
    codeTableLine->setToolTip(codeTableText);
    codeTableLine->setVisible(!codeTableText.isEmpty());
    FitStatusLine();
}

void MainWindow::FitStatusLine()
{
    // The counts are read whole; the code table's line gives way (whole in its tooltip).
    int room = width() - 80; // the bar's margins and separators
    // Asks whether the counts would show if the window did, so the sum is right before the window
    // appears and leaves them out on the login page.
    if (summary->isVisibleTo(this))
        room -= summary->sizeHint().width();
    if (!message->text().isEmpty())
        room -= message->sizeHint().width();
    const QString shown =
        codeTableLine->fontMetrics().elidedText(codeTableText, Qt::ElideRight, std::max(room, 40));
    if (shown != codeTableLine->text())
        codeTableLine->setText(shown);
}

// A request to show is refused off the working screen. Contents and place are set at opening,
// because RefreshHeader and resizeEvent leave a closed panel alone.
void MainWindow::ShowOutbox(bool shown)
{
    outboxPanel->setVisible(shown && OnWorkingScreen());
    if (outboxPanel->isVisible()) {
        outboxPanel->Render();
        PlaceOutbox();
        outboxPanel->raise();
    }
}

bool MainWindow::OutboxShown() const
{
    return outboxPanel->isVisible();
}

void MainWindow::PlaceOutbox()
{
    // Over the working area's right side, below the header, as wide as the entries need.
    const QPoint below = topBar->mapTo(this, QPoint(0, topBar->height()));
    // In a window of 1366 by 768 the panel is 1100 wide, starts at x 254 and is 384 high; at 1024
    // wide it shrinks to 1000 and starts at 12.
    const int w = std::min(width() - 24, 1100);
    outboxPanel->setGeometry(width() - w - 12, below.y() + 8, w, std::min(height() / 2, 520));
}

// Brings the outbox, the start and stop buttons, the connection state, the operator and the counts
// in line with the presenters. It runs on each refresh, so messages and header fitting are tied to
// remembered values and happen only on a change.
void MainWindow::RefreshHeader()
{
    outboxButton->Render();
    if (OutboxShown())
        outboxPanel->Render();
    ClusterDesktop& cd = session.Clusters();
    const ClusterDesktop::View& v = cd.GetView();
    startAll->setEnabled(v.startAllVisible);
    // Stop all rests while its confirmation is open.
    stopAll->setEnabled(v.stopAllVisible && !v.confirmStopVisible);
    if (v.confirmStopVisible) {
        // At least as wide as Stop all and 40 high, but wider where the caption needs it.
        const QSize size = confirmStop->sizeHint().expandedTo(QSize(stopAll->width(), 40));
        // The confirmation belongs to the window and Stop all to the bar, so the position is
        // converted to the window's coordinates.
        const QPoint below =
            stopAll->mapTo(confirmStop->parentWidget(), QPoint(0, stopAll->height() + kConfirmGap));
        confirmStop->setGeometry(QRect(below, size));
        confirmStop->raise();
    }
    confirmStop->setVisible(v.confirmStopVisible && OnWorkingScreen());
    if (v.confirmStopVisible && v.confirmStopWidenPlays != confirmPlays)
        ShowMessage(Translate(QStringLiteral("Click Confirm stop to stop every run in progress")));
    // Remembering the value shows the hint once for each change of it, not at each refresh while
    // the confirmation is open.
    confirmPlays = v.confirmStopWidenPlays;

    const ClusterSummary counts = ClusterSummary::Of(cd);
    const int masters = counts.masters;
    const int online = counts.online;
    // The main menu's indicator says whether the core is connected; the counts say to what.
    const MainMenuDesktop::View& menu = session.Menu().GetView();
    const bool connected = menu.connectedButton || menu.newBtnConnected || online > 0;
    if (menu.infoPanel && menu.infoKey != shownInfo)
        ShowMessage(Translate(menu.infoKey));
    // Reset when the info panel closes, so the same message is shown again the next time it comes
    // up.
    shownInfo = menu.infoPanel ? menu.infoKey : QString();
    QString dot = connected ? QStringLiteral("#bdd600") : QStringLiteral("#e84855");
    QString text = connected ? Translate(QStringLiteral("Connected"))
                                   + QStringLiteral(": %1 %2, %3 %4")
                                         .arg(masters)
                                         .arg(Translate(masters == 1 ? QStringLiteral("master")
                                                                     : QStringLiteral("masters")))
                                         .arg(online)
                                         .arg(Translate(online == 1 ? QStringLiteral("device")
                                                                    : QStringLiteral("devices")))
                             : Translate(QStringLiteral("No devices connected"));
    // A missing master's devices are kept in the grid: the header says whose and since when,
    // in place of the counts (the bar has no room for both at 1366 wide); the tooltip has all.
    QStringList lost;
    for (const ClusterDesktop::LostMaster& m : cd.LostMasters()) {
        // The time comes in seconds and Qt wants milliseconds; the result is shown in local time.
        const QString since =
            QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(m.sinceUnix * 1000.0))
                .toString(QStringLiteral("HH:mm"));
        QString serial = m.serial;
        // Null characters in the serial would otherwise end up in the label and tooltip.
        serial.remove(QChar(u'\0'));
        lost << Translate(QStringLiteral("Master %1 lost since %2")).arg(serial, since);
    }
    // So is a master without a column: its devices are followed, but not shown.
    for (const ClusterDesktop::UnplacedMaster& m : cd.UnplacedMasters()) {
        QString serial = m.serial;
        serial.remove(QChar(u'\0'));
        lost << Translate(QStringLiteral("Master %1 has no free column: %2 devices followed off "
                                         "the grid"))
                    .arg(serial)
                    .arg(m.devices);
    }
    QString tip = Translate(QStringLiteral("Masters / devices online"));
    if (!lost.isEmpty()) {
        // Takes the connection text with its counts before the next lines replace it, so the
        // tooltip still has them above the full list.
        tip = text + QLatin1Char('\n') + lost.join(QLatin1Char('\n'));
        dot = QStringLiteral("#e84855");
        // Only the first entry is written out: with three in the list the header shows it followed
        // by "(+2)". Entries are escaped because the label reads its text as markup.
        text = QStringLiteral("<span style='color:#ff8c96'>%1</span>")
                   .arg(lost.size() == 1 ? lost.front().toHtmlEscaped()
                                         : QStringLiteral("%1 (+%2)")
                                               .arg(lost.front().toHtmlEscaped())
                                               .arg(lost.size() - 1));
    }
    connection->setText(QStringLiteral("<span style='color:%1'>&#9679;</span> %2").arg(dot, text));
    connection->setToolTip(tip);
    // A longer state may not fit beside every caption any more.
    if (connection->text() != shownConnection) {
        shownConnection = connection->text();
        FitHeader();
    }
    // Without a users presenter the name comes from the store, and no current user clears it. With
    // one, SetUserLabel is left to its other callers.
    if (!options.users) {
        const UserPtr& user = session.Store().progress.currentUser;
        SetUserLabel(user ? user->username : QString());
    }
    // The words serve as translation keys and their order is the order on screen; a count of zero
    // is written too.
    const std::pair<const char*, int> shown[] = {
        {"Available", counts.available}, {"In progress", counts.inProgress},
        {"Completed", counts.completed}, {"Stopped", counts.stopped},
        {"Warning", counts.warning},     {"Error", counts.error},
    };
    QStringList parts;
    for (const auto& [key, count] : shown)
        parts << Translate(QString::fromLatin1(key)) + QStringLiteral(": ")
                     + QString::number(count);
    summary->setText(parts.join(QStringLiteral("     ")));
    FitStatusLine();
}

// The mode is set only when it changes between one device and several, not at each refresh.
void MainWindow::RefreshPanel()
{
    const bool several = session.Clusters().GetView().screen == ClusterDesktop::Screen::Multi;
    if (several != panel->ShowingSeveral())
        panel->SetMode(several);
}

} // namespace Quenrix::Ui
