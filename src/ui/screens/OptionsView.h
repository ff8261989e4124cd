#pragma once

#include "app/screens/audit/AuditDesktop.h"
#include "app/screens/options/OptionsDesktop.h"
#include "ui/window/Style.h"

#include <QWidget>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

// The options screen in place of the working area: renders OptionsDesktop's view in grouped
// sections on a scroll area (test parameters of manual mode, the wizard, results and export,
// analysis, devices, language, accounts, debug), the administrator's account list and the
// manual-distribution panel as pages of its own, and forwards every edit and click to the
// presenter. The folder chooser is a seam so that tests pick a folder without a modal dialog.
namespace Quenrix {

class OptionsManualDistrib;

namespace Ui {

class AuditView;
class ManualDistributionView;

class OptionsView final : public QWidget {
public:
    // The folder chooser: returns the chosen folder, "" when cancelled.
    using FolderChooser = std::function<QString(const QString& title, const QString& start)>;

    OptionsView(OptionsDesktop& presenter, OptionsManualDistrib& distribution, Translator translate,
                std::function<QString(const QString&)> displayName, QWidget* parent = nullptr);
    ~OptionsView() override;

    void Render();
    void Retranslate();
    // For a portrait screen, once: the header keeps the title and the close button, and the
    // settings fit the width.
    void UsePortraitLayout();
    // A section of the caller's own (the phone's), first among the settings; `render` runs
    // with every Render.
    void AddSection(QGroupBox* group, std::function<void()> render);

    // Told when the operator asks to close the screen (the window saves and leaves).
    std::function<void()> closeRequested;
    // Opens QFileDialog::getExistingDirectory unless replaced.
    FolderChooser chooseFolder;
    // The laboratory systems results are delivered to, one shown line each; empty: none.
    std::function<QStringList()> deliveryLines;
    QLabel& DeliveryText() const { return *deliveryText; }

    // For tests and the window.
    QPushButton& CloseButton() const { return *close; }
    QPushButton& ChooseFolderButton() const { return *chooseFolderButton; }
    QPushButton& UsersButton() const { return *usersButton; }
    QPushButton& AuditButton() const { return *auditButton; }
    // The audit trail's window, once opened (null before).
    AuditView* Audit() const { return auditView; }
    QPushButton& DistributionButton() const { return *distributionButton; }
    QPushButton& NewUserButton() const { return *newUser; }
    QPushButton& ApplyUserButton() const { return *applyUser; }
    QLineEdit& UserNameEdit() const { return *userName; }
    QLineEdit& UserPasswordEdit() const { return *userPassword; }
    QCheckBox& UserAdminToggle() const { return *userAdmin; }
    QCheckBox* Toggle(const QString& name) const;
    QLineEdit* NumberInput(const QString& name) const;
    QLabel& HeaderTitle() const { return *title; }
    QLabel& FolderText() const { return *folderText; }
    // The note an operator sees over the settings only administrators change.
    QLabel& RightsNote() const { return *rightsNote; }
    // The widget of a control (its first one for the channel targets).
    QWidget* ControlWidget(OptionsDesktop::Control control) const;
    QString UserMessage() const;
    // The account names as listed.
    QStringList ListedAccounts() const;
    bool AccountsPageShown() const;
    bool DistributionPageShown() const;
    ManualDistributionView& Distribution() const { return *distributionPage; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct ToggleBinding {
        QCheckBox* box = nullptr;
        QString key;
    };
    QGroupBox* Group(const QString& objectName);
    QCheckBox* AddToggle(QGroupBox* group, const QString& name, const QString& key,
                         std::function<void(bool)> onClick);
    QLineEdit* AddNumber(QGridLayout* grid, int row, const QString& name, const QString& key);
    void BuildMain(QWidget* content);
    QWidget* BuildUsersPage();
    void Reflow();
    void RenderAccounts();
    void ChooseFolder();
    void RenderRights();
    // Every widget of a control (the channels have four, manual mode's sample kinds three).
    std::vector<QWidget*> ControlWidgets(OptionsDesktop::Control control) const;

    OptionsDesktop& options;
    Translator tr;
    QLabel* title = nullptr;
    QLabel* version = nullptr;
    QLineEdit* debugCode = nullptr;
    QPushButton* close = nullptr;
    QStackedWidget* tabs = nullptr;
    QScrollArea* scroll = nullptr;
    QWidget* mainPage = nullptr;
    std::array<QVBoxLayout*, 2> sections{}; // the left and right column
    std::vector<QGroupBox*> groups;
    std::map<QString, QString> groupKeys;     // group object name -> title key
    std::map<QString, ToggleBinding> toggles; // object name -> box
    std::map<QString, std::pair<QLineEdit*, QString>> numbers;
    std::vector<std::pair<QLabel*, QString>> fixedLabels; // labels with a fixed key
    std::vector<std::pair<QPushButton*, QString>> fixedButtons;
    int columnsShown = 0;
    std::vector<std::function<void()>> sectionRenders;
    QLabel* rightsNote = nullptr;

    // Manual mode and test parameters.
    QGroupBox* manualGroup = nullptr;
    std::array<QPushButton*, 4> channels{};
    QLabel* badInput = nullptr;
    QCheckBox* defaultKey = nullptr;
    QCheckBox* manualMode = nullptr;
    QWidget* defaultCodePanel = nullptr;
    QLineEdit* defaultCodeEdit = nullptr;
    QLabel* defaultCodeError = nullptr;
    QWidget* manualPanel = nullptr;
    QLineEdit* manualEdit = nullptr;
    QLabel* manualError = nullptr;
    // Results.
    QLabel* folderText = nullptr;
    QLabel* limsText = nullptr;
    QLabel* deliveryText = nullptr;
    QLabel* folderError = nullptr;
    QPushButton* chooseFolderButton = nullptr;
    // Analysis.
    QPushButton* algorithm = nullptr;
    QPushButton* threeCovid = nullptr;
    // Devices.
    QPushButton* distributionButton = nullptr;
    // Language.
    QWidget* languageBox = nullptr;
    std::vector<std::pair<QPushButton*, QString>> languageButtons; // button, code
    // Accounts and debug.
    QGroupBox* accountsGroup = nullptr;
    QPushButton* usersButton = nullptr;
    QPushButton* auditButton = nullptr;
    std::unique_ptr<AuditDesktop> audit;
    AuditView* auditView = nullptr;
    void ShowAudit();
    QGroupBox* debugGroup = nullptr;
    QCheckBox* newDistribution = nullptr;

    // The account page.
    QWidget* usersPage = nullptr;
    QLabel* usersTitle = nullptr;
    QPushButton* usersBack = nullptr;
    QPushButton* newUser = nullptr;
    QVBoxLayout* accountRows = nullptr;
    std::vector<QWidget*> accountRowWidgets;
    std::vector<std::pair<QString, bool>> shownAccounts;
    QWidget* addModify = nullptr;
    QLabel* addModifyHeader = nullptr;
    QLineEdit* userName = nullptr;
    QLineEdit* userPassword = nullptr;
    QCheckBox* userAdmin = nullptr;
    QLabel* userMessage = nullptr;
    QPushButton* applyUser = nullptr;
    QPushButton* cancelUser = nullptr;
    QWidget* deletePanel = nullptr;
    QLabel* deleteText = nullptr;
    QPushButton* confirmDelete = nullptr;
    QPushButton* backFromDelete = nullptr;

    ManualDistributionView* distributionPage = nullptr;
    bool aHeld = false;
};

} // namespace Ui
} // namespace Quenrix
