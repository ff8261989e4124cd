#pragma once

#include "ui/window/Style.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QSplitter;
class QStackedWidget;

// The desktop window: the login screen first, then the working screen with the header bar
// (connection indicator, operator, start-all / stop-all with its confirm step), the cluster
// grid, the selected-device panel beside it (the new-test wizard in its place while it runs)
// and the message line; the status bar, on the login screen too, carries the code table's
// line (how its download at start went). It renders the session's
// presenters and forwards the operator's input; it keeps the core's Control-key flags current
// and handles the window shortcuts (Ctrl+1 native size, Ctrl+2 1920 x 1080 windowed, F11
// full screen, Ctrl+Q quit, F1 about). With a Localization, the header's language chooser switches
// the interface language and the window retranslates after every language change.
namespace Quenrix {

struct ConsoleAuditEvent;
class ConsolePresenter;
class DesktopSession;
class GadgetElement;
class LayerConsoleLink;
class Localization;
struct SharedLinks;
class UsersManagementDesktop;

namespace Ui {

class ArchiveView;
class ClusterGridWidget;
class ConsoleView;
class DetailsView;
class LoginView;
class NewtestView;
class OptionsView;
class OutboxIndicator;
class OutboxPanel;
class SelectedDeviceView;

class MainWindow final : public QMainWindow {
public:
    struct Options {
        Translator translate; // identity when empty
        QString productWord = QStringLiteral("Quenrix");
        QString version;
        // The login screen's presenter, shown while it says so. Null: the window opens on
        // the working screen (somebody logged in already).
        UsersManagementDesktop* users = nullptr;
        // The chooser sets its language and the window follows its changes. Null: no
        // chooser. Also the translate function when `translate` is empty.
        Localization* localization = nullptr;
        // Picks one result file for import (title, folder, filter -> path, "" for none).
        // Empty: the window's own file dialog.
        std::function<QString(const QString&, const QString&, const QString&)> chooseResultFile;
        // The brand record the wizard's tutorial clips come from. Null: no clips.
        const SharedLinks* brand = nullptr;
    };

    MainWindow(DesktopSession& session, Options options, QWidget* parent = nullptr);
    ~MainWindow() override;

    // After a login from outside the login screen.
    void ShowWorkingScreen();
    // The logged-in name in the header bar.
    void SetUserLabel(const QString& name);
    // A line in the message bar for a few seconds.
    void ShowMessage(const QString& text);
    // Renders what changed now instead of at the next turn of the event loop.
    void RefreshNow();
    // Sets every fixed text again in the current language and redraws every view.
    void Retranslate();

    // Window handling: the display's native size (keeping full screen), 1920 x 1080 windowed,
    // and full screen on and off.
    void SetNativeResolution();
    void SetDefaultResolution();
    void ToggleFullScreen();
    // The about box (F1): the product word, the version and what the application is.
    QString AboutText() const;
    void ShowAbout();

    ClusterGridWidget& Grid() const { return *grid; }
    SelectedDeviceView& Panel() const { return *panel; }
    // The new-test wizard, shown in the panel's place while it runs.
    NewtestView& Wizard() const { return *wizard; }
    bool WizardShown() const;
    // The result details screen, shown over the grid while it is open.
    DetailsView& Details() const { return *details; }
    bool DetailsShown() const;
    // Only with a users presenter.
    LoginView& Login() const { return *login; }
    bool OnWorkingScreen() const;
    QString ConnectionText() const;
    // The status bar's counts of the online devices.
    QString SummaryText() const;
    bool SummaryShown() const;
    // The start screen's code-table line (the status bar shortens it where room is short).
    QString CodeTableLineText() const;
    QPushButton& StartAllButton() const { return *startAll; }
    QPushButton& StopAllButton() const { return *stopAll; }
    QPushButton& ConfirmStopButton() const { return *confirmStop; }
    // Null without a Localization.
    QComboBox* LanguageChooser() const { return languages; }
    // The options screen in place of the working area (header button, Ctrl+O) and back.
    void ShowOptions();
    void CloseOptions();
    bool OptionsShown() const;
    OptionsView& OptionsScreen() const { return *optionsPage; }
    QPushButton& OptionsButton() const { return *optionsButton; }
    // "Log out" in the header (with a users presenter only): back to the login screen.
    QPushButton& LogOutButton() const { return *logOutButton; }
    QPushButton& FullScreenButton() const { return *fullScreen; }
    // The header bar (above the dock too) and whether its buttons show icons for captions.
    QWidget& HeaderBar() const { return *topBar; }
    bool HeaderCompact() const { return compactHeader; }
    QLabel& ConnectionLabel() const { return *connection; }
    QLabel& OperatorLabel() const { return *operatorName; }
    // The archive list, shown in the cluster grid's place while the main menu shows it.
    ArchiveView& Archive() const { return *archive; }
    bool ArchiveShown() const;
    QPushButton& ArchiveButton() const { return *archiveButton; }
    QPushButton& ImportButton() const { return *importButton; }
    // The service console (administrators): its header button is shown while allowed; it
    // opens in a window of its own over the access layer the grid uses.
    void SetConsoleAllowed(bool allowed);
    QPushButton& ConsoleButton() const { return *consoleButton; }
    void OpenConsole();
    // Every changing command the console sent, for the audit trail.
    std::function<void(const ConsoleAuditEvent&)> consoleAudited;
    // Null until the console was first opened.
    ConsoleView* Console() const { return consoleView; }
    // The header's delivery indicator and the outbox panel it opens over the working area.
    OutboxIndicator& OutboxButton() const { return *outboxButton; }
    OutboxPanel& Outbox() const { return *outboxPanel; }
    void ShowOutbox(bool shown);
    bool OutboxShown() const;
    // Extra widgets in the header bar (the demo's controls).
    void AddHeaderWidget(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString Translate(const QString& key) const;
    void ChooseLanguage(int index);
    QWidget* BuildWorkingScreen();
    void ScheduleRefresh();
    void SyncLoginPage();
    void RefreshHeader();
    // Options, Log out and Full screen as icons (captions in their tooltips) while the bar is
    // too narrow for every caption beside the connection state and the operator's name.
    void FitHeader();
    void SyncHeaderShown();
    void FitStatusLine();
    void PlaceOutbox();
    void RefreshPanel();
    void RenderCodeTableLine();
    void OpenNewTest();
    void SyncWizardPage();
    void SyncArchivePage();
    // The cluster grid, or the archive while the main menu shows it.
    QWidget* BasePage() const;
    void OpenResultChooser(const QString& folder);
    void SyncDetailsPage();
    void ClickModifiers(Qt::KeyboardModifiers mods);

    DesktopSession& session;
    Options options;
    QStackedWidget* pages = nullptr;
    LoginView* login = nullptr;
    QWidget* working = nullptr;
    QWidget* topBar = nullptr;
    QLabel* connection = nullptr;
    QLabel* operatorName = nullptr;
    bool compactHeader = false;
    QPushButton* startAll = nullptr;
    QPushButton* stopAll = nullptr;
    QPushButton* confirmStop = nullptr;
    QPushButton* fullScreen = nullptr;
    QPushButton* optionsButton = nullptr;
    QPushButton* logOutButton = nullptr;
    QPushButton* consoleButton = nullptr;
    std::unique_ptr<LayerConsoleLink> consoleLink;
    std::unique_ptr<ConsolePresenter> consolePresenter;
    ConsoleView* consoleView = nullptr;
    OptionsView* optionsPage = nullptr;
    QComboBox* languages = nullptr;
    ClusterGridWidget* grid = nullptr;
    ArchiveView* archive = nullptr;
    QPushButton* archiveButton = nullptr;
    QPushButton* importButton = nullptr;
    OutboxIndicator* outboxButton = nullptr;
    OutboxPanel* outboxPanel = nullptr;
    SelectedDeviceView* panel = nullptr;
    QStackedWidget* side = nullptr;
    NewtestView* wizard = nullptr;
    QStackedWidget* centre = nullptr;
    DetailsView* details = nullptr;
    QLabel* summary = nullptr;
    QLabel* message = nullptr;
    QLabel* codeTableLine = nullptr;
    QString shownInfo;
    QString shownConnection;
    QString codeTableText; // whole; the status bar may show it shortened
    QString userName;
    int languageListener = 0;
    bool refreshPending = false;
    int confirmPlays = 0;
};

} // namespace Ui
} // namespace Quenrix
