/*
 * Builds the options screen as three stacked pages (settings, accounts, device distribution) and
 * keeps their widgets in step with the OptionsDesktop presenter. Clicks and edits go to the
 * presenter; its viewChanged callback runs Render, which copies the current View into the widgets
 * and finishes with the rights, the account rows and the added sections. Widgets are registered by
 * name or translation key while the pages are built, so Retranslate, Render and ControlWidgets can
 * find them later. Every page must therefore exist before the first Retranslate, which ends in the
 * first Render. The presenter has to outlive the view, because the destructor still writes to it.
 */
#include "ui/screens/OptionsView.h"

#include "app/screens/options/OptionsDesktop.h"
#include "app/services/Localization.h"
#include "records/audit/AuditTrail.h"
#include "records/store/MainDataStorage.h"
#include "ui/cluster/ManualDistributionView.h"
#include "ui/screens/AuditView.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <functional>

namespace Quenrix::Ui {

namespace {

using ToggleId = OptionsDesktop::Toggle;
using NumberId = OptionsDesktop::NumberInput;
using ClickType = OptionsClicker::ClickType;

// Keeps the operator's cursor where it was when the presenter rewrites the text.
void ShowText(QLineEdit* edit, const QString& text)
{
    // An unchanged text is left alone, because setText would also drop the selection and the undo
    // history of a field that is being edited.
    if (edit->text() == text)
        return;
    // setText moves the cursor to the end, so the position is taken first and put back afterwards,
    // cut to the new length: with the cursor at 4 in "1250" and a new text "12", it lands at 2.
    const int cursor = edit->cursorPosition();
    edit->setText(text);
    edit->setCursorPosition(std::min<int>(cursor, static_cast<int>(text.size())));
}

// The line starts hidden. Whether it shows is decided later, in Render or RenderAccounts, from the
// presenter's view.
QLabel* ErrorLine(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: #ff8a94; font-weight: bold;"));
    label->hide();
    return label;
}

QString NumberName(NumberId which)
{
    switch (which) {
    case NumberId::treshhold:
        return QStringLiteral("treshhold");
    case NumberId::ampTime:
        return QStringLiteral("ampTime");
    case NumberId::ng_multiplier:
        return QStringLiteral("ng_multiplier");
    case NumberId::numClusters:
        return QStringLiteral("numClusters");
    }
    return {};
}

// Indexed by the zero-based channel number: entry 0 belongs to the button named "channel1", entry
// 3 to "channel4".
const std::array<QString, 4> kChannelKeys{TrKey("channel 1"), TrKey("channel 2"),
                                          TrKey("channel 3"), TrKey("channel 4")};
// Indexed by the view's threeCovidNew, which Render clamps to 0..2 before the lookup.
const std::array<QString, 3> kThreeCovidKeys{TrKey("three covid 0"), TrKey("three covid 1"),
                                             TrKey("three covid 2")};

// 1300 px and wider: the sections in two columns.
constexpr int kTwoColumnWidth = 1300;

} // namespace

// Builds everything first, then connects to the presenter, then fills in the texts. The member tr
// hides QObject::tr, so every tr(...) in this class goes through the translator passed in here.
OptionsView::OptionsView(OptionsDesktop& presenter, OptionsManualDistrib& distribution,
                         Translator translate, std::function<QString(const QString&)> displayName,
                         QWidget* parent)
    : QWidget(parent), options(presenter), tr(std::move(translate))
{
    setObjectName(QStringLiteral("options"));
    // A QWidget subclass does not paint a style sheet background by itself; without this attribute
    // the #options background rule below would have no effect.
    setAttribute(Qt::WA_StyledBackground);
    // The theme too, so that the screen looks the same outside the window.
    setStyleSheet(
        StyleSheet()
        + QStringLiteral(
            "QWidget#options, QWidget#optionsContent { background: #181b26; }"
            "QCheckBox { spacing: 10px; font-size: 16px; padding: 3px 0; }"
            "QCheckBox::indicator { width: 20px; height: 20px; border: 1px solid #59639a;"
            " border-radius: 4px; background: #11131c; }"
            "QCheckBox::indicator:checked { background: #5a78ff; border: 2px solid #bdd600; }"
            "QCheckBox:disabled { color: #6c7290; }"
            "QLineEdit:disabled { color: #6c7290; border-color: #3a4060; }"
            "QGroupBox { font-size: 15px; font-weight: bold; padding: 14px 10px 10px 10px; }"
            "QPushButton#languageButton:checked { background: #5a78ff; border: 2px solid #ffd640; }"
            "QWidget#inlinePanel { background: #262b40; border: 1px solid #59639a;"
            " border-radius: 5px; }"));
    // The folder dialog sits behind a replaceable function, so a caller can supply another way of
    // picking a folder. It returns an empty string when the user cancels, which ChooseFolder
    // treats as "no change".
    chooseFolder = [this](const QString& caption, const QString& start) {
        return QFileDialog::getExistingDirectory(this, caption, start);
    };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("topBar"));
    header->setAttribute(Qt::WA_StyledBackground);
    auto* bar = new QHBoxLayout(header);
    bar->setContentsMargins(14, 8, 14, 8);
    bar->setSpacing(14);
    title = new QLabel(header);
    title->setObjectName(QStringLiteral("optionsTitle"));
    title->setFont(UiFont(24, true));
    // The hidden debug switches: a long press, or a click with Control, Shift and A held.
    title->installEventFilter(this);
    bar->addWidget(title);
    version = new QLabel(header);
    version->setStyleSheet(QStringLiteral("color: #a0a6be; font-size: 15px;"));
    bar->addWidget(version);
    debugCode = new QLineEdit(header);
    debugCode->setObjectName(QStringLiteral("debugCode"));
    debugCode->setEchoMode(QLineEdit::Password);
    debugCode->setPlaceholderText(OptionsDesktop::kDebugPlaceholder);
    debugCode->setMaximumWidth(120);
    debugCode->hide();
    // textEdited reports the operator's typing but not setText, so Render can rewrite the field
    // without sending the text back to the presenter. The other fields on this screen rely on the
    // same rule.
    connect(debugCode, &QLineEdit::textEdited, this,
            [this](const QString& t) { options.SetDebugCodeText(t); });
    connect(debugCode, &QLineEdit::returnPressed, this, [this] { options.EXT_SubmitPassword(); });
    bar->addWidget(debugCode);
    bar->addStretch(1);
    close = new QPushButton(header);
    close->setObjectName(QStringLiteral("startAll"));
    close->setMinimumHeight(40);
    fixedButtons.emplace_back(close, TrKey("Save and close"));
    connect(close, &QPushButton::clicked, this, [this] {
        if (closeRequested)
            closeRequested();
    });
    bar->addWidget(close);
    layout->addWidget(header);

    // The stack has to exist before the pages, because BuildUsersPage makes its page a child of
    // tabs.
    tabs = new QStackedWidget(this);
    scroll = new QScrollArea(tabs);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // mainPage is assigned before BuildMain runs, since Group takes it as the parent of each
    // section.
    mainPage = new QWidget(scroll);
    mainPage->setObjectName(QStringLiteral("optionsContent"));
    BuildMain(mainPage);
    scroll->setWidget(mainPage);
    tabs->addWidget(scroll);
    usersPage = BuildUsersPage();
    tabs->addWidget(usersPage);
    distributionPage = new ManualDistributionView(distribution, tr, std::move(displayName), tabs);
    // The page's back action only tells the presenter. The stack switches when Render next reads
    // manualDistributionTab.
    distributionPage->back = [this] { options.HideManualDistribution(); };
    tabs->addWidget(distributionPage);
    layout->addWidget(tabs, 1);

    // Key events go to whichever widget has the focus, not to the title, so the state of the A key
    // can be followed only by filtering events for the whole application.
    qApp->installEventFilter(this);
    // Connected after all pages are built: Render dereferences widgets from each of them, so an
    // earlier change notice would reach null or unset pointers.
    options.viewChanged = [this] { Render(); };
    Retranslate();
}

OptionsView::~OptionsView()
{
    qApp->removeEventFilter(this);
    // The presenter lives on after the view, and the callback captures this, so it must be cleared
    // before the widgets go.
    options.viewChanged = nullptr;
    // Child widgets are normally deleted by the QWidget base destructor, which runs after this
    // class's members are destroyed. By then audit would be gone while its view still referred to
    // it, hence the explicit delete. Deleting a null pointer is harmless if the audit window was
    // never opened.
    delete auditView; // before the presenter it renders
    auditView = nullptr;
}

// Creates an empty section and appends it to groups, whose order is the order in which Reflow
// stacks the sections. The object name matters twice: Reflow picks the column by it, and
// Retranslate finds the group by it to set the title.
QGroupBox* OptionsView::Group(const QString& objectName)
{
    auto* group = new QGroupBox(mainPage);
    group->setObjectName(objectName);
    auto* box = new QVBoxLayout(group);
    box->setSpacing(6);
    groups.push_back(group);
    return group;
}

// Registers the box under its object name, with its translation key, so names must be unique: a
// second box with the same name would replace the first in toggles and no longer be updated by
// Render.
QCheckBox* OptionsView::AddToggle(QGroupBox* group, const QString& name, const QString& key,
                                  std::function<void(bool)> onClick)
{
    auto* box = new QCheckBox(group);
    box->setObjectName(name);
    group->layout()->addWidget(box);
    toggles[name] = {box, key};
    // clicked comes from a click but not from setChecked, so Render can set the boxes from the
    // view without calling the presenter back. toggled would fire in both cases and feed each
    // render into the presenter again.
    connect(box, &QCheckBox::clicked, this, std::move(onClick));
    return box;
}

// Puts a caption in column 0 and a field in column 1 of the given row, and registers the field
// under its name for Render and ControlWidgets. Connecting the field to the presenter is left to
// the caller.
QLineEdit* OptionsView::AddNumber(QGridLayout* grid, int row, const QString& name,
                                  const QString& key)
{
    // The grids passed in have not joined a section yet, so parentWidget() is still null here. The
    // label and the field get their parent when the grid is added to the group's layout; a grid
    // that was never added would leave them without an owner.
    auto* label = new QLabel(grid->parentWidget());
    label->setFont(UiFont(16));
    fixedLabels.emplace_back(label, key);
    auto* edit = new QLineEdit(grid->parentWidget());
    edit->setObjectName(name);
    edit->setMaximumWidth(140);
    edit->setMinimumHeight(34);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1, Qt::AlignLeft);
    numbers[name] = {edit, key};
    return edit;
}

// Creates the sections from top to bottom and registers their captions, boxes and fields. No
// visible text is set here apart from what Retranslate and Render supply later. The sections are
// placed into columns only at the end, by Reflow.
void OptionsView::BuildMain(QWidget* content)
{
    auto* outer = new QVBoxLayout(content);
    outer->setContentsMargins(20, 14, 20, 20);
    rightsNote = new QLabel(content);
    rightsNote->setObjectName(QStringLiteral("rightsNote"));
    rightsNote->setWordWrap(true);
    rightsNote->setFont(UiFont(16, true));
    rightsNote->setStyleSheet(QStringLiteral("color: #ffd640; padding-bottom: 6px;"));
    rightsNote->hide();
    outer->addWidget(rightsNote);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(20);
    // Iterating by reference stores the new layouts in sections itself. Both columns always exist;
    // with a narrow window the second one simply stays empty.
    for (QVBoxLayout*& column : sections) {
        column = new QVBoxLayout;
        column->setSpacing(14);
        columns->addLayout(column, 1);
    }
    outer->addLayout(columns);
    outer->addStretch(1);
    // Makes the click handler for a plain on/off option. The option is captured by value, because
    // the handler outlives this function.
    const auto toggle = [this](ToggleId which) {
        return [this, which](bool on) { options.SetToggle(which, on); };
    };
    const auto number = [this](QLineEdit* edit, NumberId which) {
        connect(edit, &QLineEdit::textEdited, this,
                [this, which](const QString& t) { options.SetNumberInput(which, t); });
    };

    // The wizard: introduction, tutorial, default code and manual mode.
    QGroupBox* wizard = Group(QStringLiteral("groupWizard"));
    groupKeys[wizard->objectName()] = TrKey("Test wizard");
    AddToggle(wizard, QStringLiteral("showDisclaimer"), TrKey("Show the introduction"),
              toggle(ToggleId::showDisclaimer));
    AddToggle(wizard, QStringLiteral("showNonDirectTest"), TrKey("Offer the indirect test"),
              toggle(ToggleId::showNonDirectTest));
    AddToggle(wizard, QStringLiteral("isTutorial"), TrKey("Tutorial in the wizard"),
              toggle(ToggleId::isTutorial));
    AddToggle(wizard, QStringLiteral("isAutoLoad"), TrKey("Download the code table at start"),
              toggle(ToggleId::isAutoLoad));
    // The new check state is ignored on purpose of the presenter's own logic: the click is passed
    // on as Default_key, and the box shows whatever isDefaultKey says at the next Render.
    defaultKey = AddToggle(wizard, QStringLiteral("isDefaultKey"), TrKey("Default test code"),
                           [this](bool) { options.ClickedHandler(ClickType::Default_key); });
    defaultCodePanel = new QWidget(wizard);
    defaultCodePanel->setObjectName(QStringLiteral("inlinePanel"));
    defaultCodePanel->setAttribute(Qt::WA_StyledBackground);
    {
        auto* v = new QVBoxLayout(defaultCodePanel);
        auto* prompt = new QLabel(defaultCodePanel);
        fixedLabels.emplace_back(prompt, TrKey("Enter the default test code"));
        v->addWidget(prompt);
        defaultCodeEdit = new QLineEdit(defaultCodePanel);
        defaultCodeEdit->setObjectName(QStringLiteral("defaultCodeEdit"));
        defaultCodeEdit->setMinimumHeight(34);
        // Both inline panels, default code and manual mode, send their typing to the same
        // SetPanelText and are cancelled by the same Close_panel. The presenter tells them apart
        // by which one it has open.
        connect(defaultCodeEdit, &QLineEdit::textEdited, this,
                [this](const QString& t) { options.SetPanelText(t); });
        // Enter does the same as the Save button, so both must keep sending the same click type.
        connect(defaultCodeEdit, &QLineEdit::returnPressed, this,
                [this] { options.ClickedHandler(ClickType::Save_new_key); });
        v->addWidget(defaultCodeEdit);
        defaultCodeError = ErrorLine(defaultCodePanel);
        // The error text is fixed and translated like a caption, so Render has only to show or
        // hide the line.
        fixedLabels.emplace_back(defaultCodeError, TrKey("error wrong code"));
        v->addWidget(defaultCodeError);
        auto* row = new QHBoxLayout;
        auto* save = new QPushButton(defaultCodePanel);
        save->setObjectName(QStringLiteral("saveDefaultCode"));
        fixedButtons.emplace_back(save, TrKey("Save"));
        connect(save, &QPushButton::clicked, this,
                [this] { options.ClickedHandler(ClickType::Save_new_key); });
        auto* cancel = new QPushButton(defaultCodePanel);
        fixedButtons.emplace_back(cancel, TrKey("Cancel"));
        connect(cancel, &QPushButton::clicked, this,
                [this] { options.ClickedHandler(ClickType::Close_panel); });
        row->addWidget(save);
        row->addWidget(cancel);
        row->addStretch(1);
        v->addLayout(row);
    }
    wizard->layout()->addWidget(defaultCodePanel);
    // As with the default code, a click asks the presenter to react and does not switch the mode
    // by itself: the request is for the password panel, and the box is set from isManualMode at
    // the next Render.
    manualMode =
        AddToggle(wizard, QStringLiteral("isManualMode"), TrKey("Manual mode"),
                  [this](bool) { options.ClickedHandler(ClickType::Show_manual_mode_panel); });
    manualPanel = new QWidget(wizard);
    manualPanel->setObjectName(QStringLiteral("inlinePanel"));
    manualPanel->setAttribute(Qt::WA_StyledBackground);
    {
        auto* v = new QVBoxLayout(manualPanel);
        auto* prompt = new QLabel(manualPanel);
        fixedLabels.emplace_back(prompt, TrKey("Enter the manual mode code"));
        v->addWidget(prompt);
        manualEdit = new QLineEdit(manualPanel);
        manualEdit->setObjectName(QStringLiteral("manualCodeEdit"));
        // The manual mode code is typed hidden, and Render clears this field whenever its panel is
        // not shown, so a typed code does not stay behind in a closed panel.
        manualEdit->setEchoMode(QLineEdit::Password);
        manualEdit->setMinimumHeight(34);
        connect(manualEdit, &QLineEdit::textEdited, this,
                [this](const QString& t) { options.SetPanelText(t); });
        connect(manualEdit, &QLineEdit::returnPressed, this,
                [this] { options.ClickedHandler(ClickType::Apply_manual_mode); });
        v->addWidget(manualEdit);
        manualError = ErrorLine(manualPanel);
        fixedLabels.emplace_back(manualError, TrKey("Wrong code"));
        v->addWidget(manualError);
        auto* row = new QHBoxLayout;
        auto* apply = new QPushButton(manualPanel);
        apply->setObjectName(QStringLiteral("applyManualMode"));
        fixedButtons.emplace_back(apply, TrKey("Apply"));
        connect(apply, &QPushButton::clicked, this,
                [this] { options.ClickedHandler(ClickType::Apply_manual_mode); });
        auto* cancel = new QPushButton(manualPanel);
        fixedButtons.emplace_back(cancel, TrKey("Cancel"));
        connect(cancel, &QPushButton::clicked, this,
                [this] { options.ClickedHandler(ClickType::Close_panel); });
        row->addWidget(apply);
        row->addWidget(cancel);
        row->addStretch(1);
        v->addLayout(row);
    }
    wizard->layout()->addWidget(manualPanel);

    // Manual mode: the test parameters used without a code.
    manualGroup = Group(QStringLiteral("groupManual"));
    groupKeys[manualGroup->objectName()] = TrKey("Manual mode parameters");
    {
        auto* channelGrid = new QGridLayout;
        channelGrid->setHorizontalSpacing(10);
        for (int c = 0; c < 4; ++c) {
            auto* name = new QLabel(manualGroup);
            name->setStyleSheet(
                QStringLiteral("color: %1; font-weight: bold;").arg(ChannelColour(c).name()));
            fixedLabels.emplace_back(name, kChannelKeys[static_cast<std::size_t>(c)]);
            // The buttons carry no text yet; Render writes each label from channelLabels. Object
            // names count from 1 while the index c sent to ClickedChannel counts from 0, so
            // "channel1" sends 0.
            channels[static_cast<std::size_t>(c)] = new QPushButton(manualGroup);
            channels[static_cast<std::size_t>(c)]->setObjectName(
                QStringLiteral("channel%1").arg(c + 1));
            channels[static_cast<std::size_t>(c)]->setMinimumWidth(120);
            connect(channels[static_cast<std::size_t>(c)], &QPushButton::clicked, this,
                    [this, c] { options.ClickedChannel(c); });
            channelGrid->addWidget(name, c, 0);
            channelGrid->addWidget(channels[static_cast<std::size_t>(c)], c, 1, Qt::AlignLeft);
        }
        auto* numbersGrid = new QGridLayout;
        number(AddNumber(numbersGrid, 0, QStringLiteral("treshhold"), TrKey("Threshold")),
               NumberId::treshhold);
        number(
            AddNumber(numbersGrid, 1, QStringLiteral("ampTime"), TrKey("Amplification time, min")),
            NumberId::ampTime);
        auto* both = new QHBoxLayout;
        both->addLayout(channelGrid);
        both->addSpacing(20);
        both->addLayout(numbersGrid);
        both->addStretch(1);
        // The cast relies on Group having given every section a QVBoxLayout: addLayout is not part
        // of the QLayout base class. Adding the row here also gives the widgets made by AddNumber
        // their parent.
        static_cast<QVBoxLayout*>(manualGroup->layout())->addLayout(both);
    }
    AddToggle(manualGroup, QStringLiteral("isDirectNew"), TrKey("Direct sample"),
              toggle(ToggleId::isDirectNew));
    AddToggle(manualGroup, QStringLiteral("isPuncture"), TrKey("Puncture"),
              toggle(ToggleId::isPuncture));
    AddToggle(manualGroup, QStringLiteral("isSaliva"), TrKey("Saliva"), toggle(ToggleId::isSaliva));

    // Results: saving, export and the folder.
    QGroupBox* results = Group(QStringLiteral("groupResults"));
    groupKeys[results->objectName()] = TrKey("Results and export");
    AddToggle(results, QStringLiteral("saveAllTests"), TrKey("Save every finished test"),
              toggle(ToggleId::saveAllTests));
    AddToggle(results, QStringLiteral("exportToLis"), TrKey("Export to LIS"),
              toggle(ToggleId::exportToLis));
    {
        auto* folderName = new QLabel(results);
        folderName->setStyleSheet(QStringLiteral("color: #a0a6be; margin-top: 6px;"));
        folderName->setFont(UiFont(15));
        fixedLabels.emplace_back(folderName, TrKey("Results folder"));
        results->layout()->addWidget(folderName);
        auto* row = new QHBoxLayout;
        folderText = new QLabel(results);
        folderText->setObjectName(QStringLiteral("folderText"));
        folderText->setFont(UiFont(16, true));
        folderText->setWordWrap(true);
        // Lets the operator select and copy the path, which a plain label would not allow.
        folderText->setTextInteractionFlags(Qt::TextSelectableByMouse);
        row->addWidget(folderText, 1);
        chooseFolderButton = new QPushButton(results);
        chooseFolderButton->setObjectName(QStringLiteral("chooseFolder"));
        fixedButtons.emplace_back(chooseFolderButton, TrKey("Choose…"));
        connect(chooseFolderButton, &QPushButton::clicked, this, [this] { ChooseFolder(); });
        row->addWidget(chooseFolderButton, 0, Qt::AlignTop);
        static_cast<QVBoxLayout*>(results->layout())->addLayout(row);
        limsText = new QLabel(results);
        limsText->setWordWrap(true);
        limsText->setStyleSheet(QStringLiteral("color: #a0a6be;"));
        limsText->setFont(UiFont(15));
        results->layout()->addWidget(limsText);
        deliveryText = new QLabel(results);
        deliveryText->setObjectName(QStringLiteral("deliveryText"));
        deliveryText->setWordWrap(true);
        deliveryText->setFont(UiFont(15));
        results->layout()->addWidget(deliveryText);
        // Unlike the code panels' errors, this line is not registered with a fixed key: Render
        // sets its text from folderErrorKey, which can differ from one failure to the next.
        folderError = ErrorLine(results);
        results->layout()->addWidget(folderError);
    }

    // Analysis: the smoothing algorithm, the three-covid rule and the NG multiplier.
    QGroupBox* analysis = Group(QStringLiteral("groupAnalysis"));
    groupKeys[analysis->objectName()] = TrKey("Analysis");
    {
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(12);
        auto* algName = new QLabel(analysis);
        fixedLabels.emplace_back(algName, TrKey("Smoothing algorithm"));
        algorithm = new QPushButton(analysis);
        algorithm->setObjectName(QStringLiteral("algSwitcher"));
        // The button shows the current algorithm and a click asks the presenter to change it. The
        // new caption arrives with the next Render, as for the three-covid button below.
        connect(algorithm, &QPushButton::clicked, this, [this] { options.ClickedAlgorithm(); });
        grid->addWidget(algName, 0, 0);
        grid->addWidget(algorithm, 0, 1, Qt::AlignLeft);
        auto* covidName = new QLabel(analysis);
        fixedLabels.emplace_back(covidName, TrKey("Three-covid rule"));
        threeCovid = new QPushButton(analysis);
        threeCovid->setObjectName(QStringLiteral("threeCovidNew"));
        connect(threeCovid, &QPushButton::clicked, this, [this] { options.ClickedThreeCovid(); });
        grid->addWidget(covidName, 1, 0);
        grid->addWidget(threeCovid, 1, 1, Qt::AlignLeft);
        number(AddNumber(grid, 2, QStringLiteral("ng_multiplier"), TrKey("NG multiplier")),
               NumberId::ng_multiplier);
        grid->setColumnStretch(2, 1);
        static_cast<QVBoxLayout*>(analysis->layout())->addLayout(grid);
    }
    AddToggle(analysis, QStringLiteral("isThreeCovid"), TrKey("Three-covid tests"),
              toggle(ToggleId::isThreeCovid));

    // Devices: columns, placement and the distribution panel.
    QGroupBox* devices = Group(QStringLiteral("groupDevices"));
    groupKeys[devices->objectName()] = TrKey("Devices");
    {
        auto* grid = new QGridLayout;
        number(AddNumber(grid, 0, QStringLiteral("numClusters"), TrKey("Number of columns")),
               NumberId::numClusters);
        grid->setColumnStretch(2, 1);
        static_cast<QVBoxLayout*>(devices->layout())->addLayout(grid);
    }
    AddToggle(devices, QStringLiteral("autoDistrib"), TrKey("Place devices automatically"),
              toggle(ToggleId::autoDistrib));
    distributionButton = new QPushButton(devices);
    distributionButton->setObjectName(QStringLiteral("btnAutoDistrib"));
    fixedButtons.emplace_back(distributionButton, TrKey("Manual distribution"));
    connect(distributionButton, &QPushButton::clicked, this,
            [this] { options.ClickedManualDictribution(); });
    devices->layout()->addWidget(distributionButton);
    // A Maximum width policy keeps the button at the width of its text; in a vertical layout it
    // would otherwise stretch across the whole column.
    distributionButton->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    AddToggle(devices, QStringLiteral("antiAliasing"), TrKey("Anti-aliasing"),
              toggle(ToggleId::antiAliasing));

    // Language.
    QGroupBox* language = Group(QStringLiteral("groupLanguage"));
    groupKeys[language->objectName()] = TrKey("Language");
    // Only an empty container with a row layout: the language buttons depend on the view's lists,
    // so Render creates them.
    languageBox = new QWidget(language);
    new QHBoxLayout(languageBox);
    languageBox->layout()->setContentsMargins(0, 0, 0, 0);
    language->layout()->addWidget(languageBox);

    // Accounts (administrators only).
    accountsGroup = Group(QStringLiteral("groupAccounts"));
    groupKeys[accountsGroup->objectName()] = TrKey("Accounts");
    usersButton = new QPushButton(accountsGroup);
    usersButton->setObjectName(QStringLiteral("usersButton"));
    usersButton->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    fixedButtons.emplace_back(usersButton, TrKey("Manage accounts"));
    connect(usersButton, &QPushButton::clicked, this, [this] { options.ShowUsers(); });
    accountsGroup->layout()->addWidget(usersButton);
    auditButton = new QPushButton(accountsGroup);
    auditButton->setObjectName(QStringLiteral("auditButton"));
    auditButton->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    fixedButtons.emplace_back(auditButton, TrKey("audit open"));
    connect(auditButton, &QPushButton::clicked, this, [this] { ShowAudit(); });
    accountsGroup->layout()->addWidget(auditButton);

    // Debug elements.
    debugGroup = Group(QStringLiteral("groupDebug"));
    groupKeys[debugGroup->objectName()] = TrKey("Debug");
    newDistribution = AddToggle(debugGroup, QStringLiteral("newDistribution"),
                                TrKey("New distribution algorithm"), [this](bool) {
                                    // Render is called directly so that the box shows
                                    // IsNewDistribution() right after the change, whatever
                                    // ChangeDistribAlgor itself announces. This state comes from
                                    // its own getter and not from the View.
                                    options.ChangeDistribAlgor();
                                    Render();
                                });

    // Covers the captions registered up to this point. BuildUsersPage runs later, so its captions
    // keep the font they get from the style.
    for (auto& [label, key] : fixedLabels)
        label->setFont(UiFont(16));
    // Added last, so that the spare height of a section collects below its controls and does not
    // spread them apart.
    for (QGroupBox* g : groups)
        static_cast<QVBoxLayout*>(g->layout())->addStretch(1);
    Reflow();
}

// Builds the account list on the left and, on the right, the add/modify form and the delete
// confirmation. The rows and the visibility of both panels come from RenderAccounts; the button
// texts come from Retranslate.
QWidget* OptionsView::BuildUsersPage()
{
    auto* page = new QWidget(tabs);
    page->setObjectName(QStringLiteral("optionsContent"));
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(20, 14, 20, 20);
    outer->setSpacing(12);
    auto* top = new QHBoxLayout;
    usersTitle = new QLabel(page);
    usersTitle->setFont(UiFont(20, true));
    top->addWidget(usersTitle);
    top->addStretch(1);
    newUser = new QPushButton(page);
    newUser->setObjectName(QStringLiteral("newUser"));
    connect(newUser, &QPushButton::clicked, this, [this] { options.ShowAddUser(); });
    top->addWidget(newUser);
    usersBack = new QPushButton(page);
    connect(usersBack, &QPushButton::clicked, this, [this] { options.HideUsers(); });
    top->addWidget(usersBack);
    outer->addLayout(top);

    auto* body = new QHBoxLayout;
    body->setSpacing(20);
    auto* listScroll = new QScrollArea(page);
    listScroll->setWidgetResizable(true);
    listScroll->setFrameShape(QFrame::NoFrame);
    auto* list = new QWidget(listScroll);
    list->setObjectName(QStringLiteral("optionsContent"));
    accountRows = new QVBoxLayout(list);
    accountRows->setSpacing(6);
    // This stretch must stay the last item: it keeps a short list at the top, and RenderAccounts
    // inserts each row just before it.
    accountRows->addStretch(1);
    listScroll->setWidget(list);
    listScroll->setMinimumWidth(460);
    body->addWidget(listScroll, 1);

    auto* side = new QVBoxLayout;
    addModify = new QWidget(page);
    addModify->setObjectName(QStringLiteral("inlinePanel"));
    addModify->setAttribute(Qt::WA_StyledBackground);
    addModify->setMinimumWidth(420);
    {
        auto* v = new QVBoxLayout(addModify);
        v->setContentsMargins(16, 14, 16, 14);
        v->setSpacing(10);
        addModifyHeader = new QLabel(addModify);
        addModifyHeader->setFont(UiFont(18, true));
        v->addWidget(addModifyHeader);
        auto* form = new QGridLayout;
        auto* nameLabel = new QLabel(addModify);
        fixedLabels.emplace_back(nameLabel, TrKey("User name"));
        userName = new QLineEdit(addModify);
        userName->setObjectName(QStringLiteral("accountName"));
        userName->setMinimumHeight(34);
        auto* passwordLabel = new QLabel(addModify);
        fixedLabels.emplace_back(passwordLabel, TrKey("Password"));
        userPassword = new QLineEdit(addModify);
        userPassword->setObjectName(QStringLiteral("accountPassword"));
        userPassword->setEchoMode(QLineEdit::Password);
        userPassword->setMinimumHeight(34);
        form->addWidget(nameLabel, 0, 0);
        form->addWidget(userName, 0, 1);
        form->addWidget(passwordLabel, 1, 0);
        form->addWidget(userPassword, 1, 1);
        v->addLayout(form);
        userAdmin = new QCheckBox(addModify);
        userAdmin->setObjectName(QStringLiteral("isAdminToggle"));
        connect(userAdmin, &QCheckBox::clicked, this,
                [this](bool on) { options.SetUserAdminToggle(on); });
        v->addWidget(userAdmin);
        userMessage = ErrorLine(addModify);
        v->addWidget(userMessage);
        auto* row = new QHBoxLayout;
        applyUser = new QPushButton(addModify);
        applyUser->setObjectName(QStringLiteral("startAll"));
        connect(applyUser, &QPushButton::clicked, this, [this] { options.ClickedApplyUser(); });
        cancelUser = new QPushButton(addModify);
        connect(cancelUser, &QPushButton::clicked, this, [this] { options.HideAddUser(); });
        row->addWidget(applyUser);
        row->addWidget(cancelUser);
        row->addStretch(1);
        v->addLayout(row);
        connect(userName, &QLineEdit::textEdited, this,
                [this](const QString& t) { options.SetUserLogin(t); });
        connect(userPassword, &QLineEdit::textEdited, this,
                [this](const QString& t) { options.SetUserPassword(t); });
        // Enter in the password field does not go through the button, so the button's state is
        // checked here. Without that, Enter would apply an account whose fields the presenter has
        // not yet accepted.
        connect(userPassword, &QLineEdit::returnPressed, this, [this] {
            if (applyUser->isEnabled())
                options.ClickedApplyUser();
        });
    }
    side->addWidget(addModify);
    deletePanel = new QWidget(page);
    deletePanel->setObjectName(QStringLiteral("inlinePanel"));
    deletePanel->setAttribute(Qt::WA_StyledBackground);
    {
        auto* v = new QVBoxLayout(deletePanel);
        v->setContentsMargins(16, 14, 16, 14);
        deleteText = new QLabel(deletePanel);
        deleteText->setWordWrap(true);
        deleteText->setFont(UiFont(17, true));
        v->addWidget(deleteText);
        auto* row = new QHBoxLayout;
        confirmDelete = new QPushButton(deletePanel);
        confirmDelete->setObjectName(QStringLiteral("confirmStop"));
        connect(confirmDelete, &QPushButton::clicked, this, [this] { options.ConfirmDeleting(); });
        backFromDelete = new QPushButton(deletePanel);
        connect(backFromDelete, &QPushButton::clicked, this,
                [this] { options.ClickedBackFromDelete(); });
        row->addWidget(confirmDelete);
        row->addWidget(backFromDelete);
        row->addStretch(1);
        v->addLayout(row);
    }
    side->addWidget(deletePanel);
    side->addStretch(1);
    body->addLayout(side);
    outer->addLayout(body, 1);
    return page;
}

// Moves the sections between a one-column and a two-column arrangement. It does nothing while the
// column count stays the same, so it is cheap to call on every resize; a caller that needs a fresh
// arrangement at the same width resets columnsShown first, as AddSection does.
void OptionsView::Reflow()
{
    // The limit itself counts as wide: 1300 px gives two columns, 1299 px gives one.
    const int columns = width() >= kTwoColumnWidth ? 2 : 1;
    if (columns == columnsShown)
        return;
    columnsShown = columns;
    // Both columns are emptied completely, the old trailing stretches included, before anything is
    // placed. Otherwise each switch would add another stretch and leave stale items behind.
    for (QVBoxLayout* column : sections) {
        while (QLayoutItem* item = column->takeAt(0))
            delete item; // the groups stay; only the layout items go
    }
    // Two columns: the wizard, manual mode, language and accounts on the left.
    for (QGroupBox* g : groups) {
        const QString& n = g->objectName();
        const bool leftSide = n == QLatin1String("groupWizard") || n == QLatin1String("groupManual")
                              || n == QLatin1String("groupLanguage")
                              || n == QLatin1String("groupAccounts");
        // In two columns groupResults goes to sections[1] and groupWizard to sections[0]; in one
        // column everything goes to sections[0]. A section with a name not listed above lands on
        // the right. Within a column the order of groups is kept.
        sections[columns == 2 && !leftSide ? 1 : 0]->addWidget(g);
    }
    for (QVBoxLayout* column : sections)
        column->addStretch(1);
    // The row layout is reached as the parent of the second column. Its stretch is 1 beside the
    // first column's 1 for two equal halves, and 0 when it is empty.
    if (auto* row = qobject_cast<QHBoxLayout*>(sections[1]->parent()))
        row->setStretch(1, columns == 2 ? 1 : 0); // one column takes the whole width
}

void OptionsView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The width is known only after a resize, so the column count is checked again each time.
    Reflow();
}

// Runs the folder choice from start to end: it tells the presenter, asks the replaceable dialog
// function and reports the result. Nothing happens when no dialog function is set.
void OptionsView::ChooseFolder()
{
    if (!chooseFolder)
        return;
    // Comes before the dialog's title and start folder are read from the presenter on the next
    // line, so that it can prepare them.
    options.ShowSetFolder();
    const QString chosen = chooseFolder(options.FolderBrowserTitle(), options.FolderBrowserStart());
    // An empty answer means the dialog was cancelled, and the present folder then stays. The
    // presenter takes a list, so the single folder is wrapped in one.
    if (!chosen.isEmpty())
        options.ChosenFolders({chosen});
}

void OptionsView::ShowAudit()
{
    // The audit presenter and its window are created at the first opening and reused afterwards,
    // so closing the window does not discard them.
    if (!audit) {
        const AuditTrail* trail = AuditTrail::Self();
        // Without an audit trail the folder is empty. The lambda looks up the current user when it
        // is asked, not when it is created, so a later change of user is respected; no storage or
        // no user counts as not being an administrator.
        audit = std::make_unique<AuditDesktop>(trail ? trail->DataFolder() : QString(), [] {
            const MainDataStorage* store = MainDataStorage::Self();
            return store && store->progress.currentUser && store->progress.currentUser->isAdmin;
        });
        auditView = new AuditView(*audit, tr, this);
        // The view is a child of this screen, so it is destroyed with it, but the flag makes it a
        // window of its own instead of a panel drawn inside the options.
        auditView->setWindowFlag(Qt::Window);
        auditView->resize(1280, 720);
    }
    // Runs at every opening, before the window is shown. raise then brings forward a window that
    // was already open behind others.
    audit->Show();
    auditView->show();
    auditView->raise();
}

// Sets every text that depends on the language and not on the state, then calls Render for the
// rest. It serves both for the first filling at the end of the constructor and for later language
// changes.
void OptionsView::Retranslate()
{
    title->setText(tr(QStringLiteral("Options")));
    // A section is found by its object name below mainPage. Sections brought in through AddSection
    // have no entry here unless one is added, so their titles are left as they are.
    for (const auto& [name, key] : groupKeys)
        if (auto* g = mainPage->findChild<QGroupBox*>(name))
            g->setTitle(tr(key));
    for (auto& [name, binding] : toggles)
        binding.box->setText(tr(binding.key));
    for (const auto& [label, key] : fixedLabels)
        label->setText(tr(key));
    for (const auto& [button, key] : fixedButtons)
        button->setText(tr(key));
    usersTitle->setText(tr(QStringLiteral("Accounts")));
    newUser->setText(tr(QStringLiteral("New user")));
    usersBack->setText(tr(QStringLiteral("Back")));
    userAdmin->setText(tr(QStringLiteral("Administrator")));
    applyUser->setText(tr(QStringLiteral("Apply")));
    cancelUser->setText(tr(QStringLiteral("Cancel")));
    confirmDelete->setText(tr(QStringLiteral("Delete")));
    backFromDelete->setText(tr(QStringLiteral("Back")));
    title->setToolTip(tr(QStringLiteral("Options")));
    // Clearing the remembered list makes it differ from any non-empty one, so RenderAccounts
    // builds the rows anew.
    shownAccounts.clear(); // the rows' buttons get their texts again
    distributionPage->Retranslate();
    if (auditView)
        auditView->Retranslate();
    Render();
}

// Copies the whole presenter view into the widgets. It can run at any time and repeatedly:
// setChecked, setText and ShowText do not trigger the handlers connected to clicked and
// textEdited, so a render does not answer itself.
void OptionsView::Render()
{
    // deliveryLines is optional. Without it, or with an empty list, the laboratory systems line is
    // hidden.
    const QStringList lines = deliveryLines ? deliveryLines() : QStringList();
    deliveryText->setVisible(!lines.isEmpty());
    deliveryText->setText(tr(QStringLiteral("Laboratory systems")) + QStringLiteral(":\n")
                          + lines.join(u'\n'));
    const OptionsDesktop::View& v = options.GetView();
    version->setText(tr(v.dbVersionKey) + QLatin1Char(' ') + v.dbVersion);
    debugCode->setVisible(v.debugCodeInput);
    if (v.debugCodeInput) {
        // The placeholder is the presenter's "nothing typed yet".
        ShowText(debugCode, v.debugCodeText == OptionsDesktop::kDebugPlaceholder ? QString()
                                                                                 : v.debugCodeText);
        // Lets the operator type at once after the field appears. The check avoids setting the
        // focus again on renders caused by the typing itself.
        if (!debugCode->hasFocus())
            debugCode->setFocus();
    }

    // The settings page is the default. If the view has both tabs set, the distribution page wins
    // over the accounts page.
    QWidget* page = scroll;
    if (v.manualDistributionTab)
        page = distributionPage;
    else if (v.usersTab)
        page = usersPage;
    if (tabs->currentWidget() != page)
        tabs->setCurrentWidget(page);

    const std::pair<const char*, bool> states[] = {
        {"showDisclaimer", v.showDisclaimer},
        {"showNonDirectTest", v.showNonDirectTest},
        {"isTutorial", v.isTutorial},
        {"isAutoLoad", v.isAutoLoad},
        {"isDefaultKey", v.isDefaultKey},
        {"isManualMode", v.isManualMode},
        {"isDirectNew", v.isDirectNew},
        {"isPuncture", v.isPuncture},
        {"isSaliva", v.isSaliva},
        {"saveAllTests", v.saveAllTests},
        {"exportToLis", v.exportToLis},
        {"isThreeCovid", v.isThreeCovid},
        {"autoDistrib", v.autoDistrib},
        {"antiAliasing", v.antiAliasing},
        {"newDistribution", options.IsNewDistribution()},
    };
    // Each name must match one given to AddToggle; a name that is not registered is skipped
    // without a message, and its box would keep its old state.
    for (const auto& [name, on] : states)
        if (QCheckBox* box = Toggle(QString::fromLatin1(name)))
            box->setChecked(on);
    // The caption has a part that comes from the state, so it is set here again after the plain
    // key text from Retranslate.
    defaultKey->setText(tr(v.defaultKeyLabelKey) + v.defaultKeySuffix);
    defaultKey->setVisible(v.defaultKeyToggle);
    manualGroup->setVisible(v.manualElements);

    defaultCodePanel->setVisible(v.defaultCodePanel.shown);
    if (v.defaultCodePanel.shown)
        ShowText(defaultCodeEdit, v.defaultCodePanel.text);
    defaultCodeError->setVisible(v.defaultCodePanel.errorShown);
    manualPanel->setVisible(v.manualPasswordPanel.shown);
    if (v.manualPasswordPanel.shown)
        ShowText(manualEdit, v.manualPasswordPanel.text);
    else
        manualEdit->clear();
    manualError->setVisible(v.manualPasswordPanel.errorShown);

    for (std::size_t c = 0; c < channels.size(); ++c)
        channels[c]->setText(tr(v.channelLabels[c]));
    const std::pair<NumberId, const QString*> inputs[] = {
        {NumberId::treshhold, &v.treshhold},
        {NumberId::ampTime, &v.ampTime},
        {NumberId::ng_multiplier, &v.ng_multiplier},
        {NumberId::numClusters, &v.numClusters},
    };
    // Numbers go through ShowText, so a render during typing leaves the cursor in place. badInput
    // names a single field, so at most one of the four gets the red border; an empty style sheet
    // brings back the normal look.
    for (const auto& [which, text] : inputs) {
        QLineEdit* edit = numbers.at(NumberName(which)).first;
        ShowText(edit, *text);
        const bool bad = v.badInput == which;
        edit->setStyleSheet(bad ? QStringLiteral("border: 2px solid #e84855;") : QString());
        // Clears or sets the tip before RenderRights runs. In that order the "Administrators only"
        // tip on a disabled field wins over this one; the other way round it would be wiped here
        // at each render.
        edit->setToolTip(bad ? tr(QStringLiteral("Not a whole number")) : QString());
    }

    folderText->setText(v.savePath.isEmpty() ? tr(QStringLiteral("Not set")) : v.savePath);
    limsText->setText(tr(v.limsKey) + QStringLiteral(": ") + v.limsPath);
    folderError->setVisible(!v.folderErrorKey.isEmpty());
    folderError->setText(v.folderErrorKey.isEmpty() ? QString() : tr(v.folderErrorKey));

    algorithm->setText(tr(v.algSwitcherKey));
    // The clamp keeps the index inside the three texts: -1 shows the first, 5 shows the third.
    threeCovid->setText(
        tr(kThreeCovidKeys[static_cast<std::size_t>(std::clamp(v.threeCovidNew, 0, 2))]));

    // The list's languages, then the direct buttons of the languages it leaves out.
    const std::size_t listed = v.languages.size();
    // The buttons are kept from one render to the next and made again when their number changes.
    // On the first render there are none, so any available language leads to their creation.
    if (languageButtons.size() != listed + v.directLanguages.size()) {
        // deleteLater and not delete, since the click on one of these buttons may be what led to
        // this render; its handler must return before the button goes.
        for (auto& [button, code] : languageButtons)
            button->deleteLater();
        languageButtons.clear();
        auto add = [this](const QString& code, std::function<void()> clicked) {
            auto* b = new QPushButton(languageBox);
            b->setObjectName(QStringLiteral("languageButton"));
            b->setCheckable(true);
            b->setProperty("code", code);
            connect(b, &QPushButton::clicked, this, std::move(clicked));
            languageBox->layout()->addWidget(b);
            languageButtons.emplace_back(b, code);
            return b;
        };
        // The code is copied into the handler as language, so the button does not depend on the
        // view's list after this render.
        for (const auto& [code, nameKey] : v.languages)
            add(code, [this, language = code] { options.ClickedSelectLang(language); });
        // These buttons send the presenter's own button value to ClickedLang instead of a language
        // code. They must be added after the listed ones, because the loop below tells the two
        // kinds apart by position.
        for (const auto& direct : v.directLanguages) {
            add(direct.code, [this, button = direct.button] {
                options.ClickedLang(button);
            })->setProperty("button", direct.button);
        }
        static_cast<QHBoxLayout*>(languageBox->layout())->addStretch(1);
    }
    // Positions below listed belong to v.languages, the rest to v.directLanguages. With 2 listed
    // and 1 direct, i = 2 reads directLanguages[0].
    for (std::size_t i = 0; i < languageButtons.size(); ++i) {
        QPushButton* b = languageButtons[i].first;
        b->setText(tr(i < listed ? v.languages[i].second : v.directLanguages[i - listed].nameKey));
        // A checkable button flips itself on a click, so its state is set again here: checked
        // means that its code is the view's language.
        b->setChecked(languageButtons[i].second == v.language);
    }

    accountsGroup->setVisible(v.usersButton);
    debugGroup->setVisible(v.debugElements);
    // Must follow the creation of the language buttons, since ControlWidgets returns them and new
    // ones would otherwise remain enabled for a user without the right.
    RenderRights();
    RenderAccounts();
    // The added sections come last, when all built-in widgets already show the current view.
    for (const auto& render : sectionRenders)
        render();
}

// Puts a section made elsewhere at the top of the list and makes it a child of mainPage, which
// then owns it. The optional render function is called at the end of every Render, the first time
// before this method returns, so whatever it uses must already be set up.
void OptionsView::AddSection(QGroupBox* group, std::function<void()> render)
{
    group->setParent(mainPage);
    // As narrow at the sides as the sections already there.
    if (!groups.empty() && group->layout()) {
        const QMargins theirs = groups.front()->layout()->contentsMargins();
        QMargins m = group->layout()->contentsMargins();
        m.setLeft(theirs.left());
        m.setRight(theirs.right());
        group->layout()->setContentsMargins(m);
    }
    // Placed at the front, it comes first in its column. The margins are copied above, before this
    // insertion, because groups.front() must still be an older section.
    groups.insert(groups.begin(), group);
    if (render)
        sectionRenders.push_back(std::move(render));
    // Reflow only ever computes 1 or 2, so 0 is sure to differ and forces a new arrangement
    // without a change of width.
    columnsShown = 0; // laid out again with the new section first
    Reflow();
    Render();
}

// Maps each presenter control to the widgets that stand for it, so that rights can be applied in
// one loop. The result may hold several widgets, none, or a null pointer for a name that is not
// registered; callers have to allow for that.
std::vector<QWidget*> OptionsView::ControlWidgets(OptionsDesktop::Control control) const
{
    using C = OptionsDesktop::Control;
    const auto box = [this](const char* name) -> std::vector<QWidget*> {
        return {Toggle(QString::fromLatin1(name))};
    };
    const auto edit = [this](const char* name) -> std::vector<QWidget*> {
        return {NumberInput(QString::fromLatin1(name))};
    };
    switch (control) {
    case C::channels:
        return {channels.begin(), channels.end()};
    case C::treshhold:
        return edit("treshhold");
    case C::ampTime:
        return edit("ampTime");
    case C::ng_multiplier:
        return edit("ng_multiplier");
    case C::numClusters:
        return edit("numClusters");
    case C::algorithm:
        return {algorithm};
    case C::threeCovidNew:
        return {threeCovid};
    case C::isThreeCovid:
        return box("isThreeCovid");
    case C::saveAllTests:
        return box("saveAllTests");
    case C::exportToLis:
        return box("exportToLis");
    case C::resultsFolder:
        return {chooseFolderButton};
    case C::manualMode:
        return {manualMode};
    // One control covers three boxes, so a single right switches direct sample, puncture and
    // saliva together.
    case C::manualParameters:
        return {Toggle(QStringLiteral("isDirectNew")), Toggle(QStringLiteral("isPuncture")),
                Toggle(QStringLiteral("isSaliva"))};
    case C::defaultKey:
        return {defaultKey};
    case C::showDisclaimer:
        return box("showDisclaimer");
    case C::showNonDirectTest:
        return box("showNonDirectTest");
    case C::isTutorial:
        return box("isTutorial");
    case C::isAutoLoad:
        return box("isAutoLoad");
    case C::autoDistrib:
        return box("autoDistrib");
    case C::manualDistribution:
        return {distributionButton};
    case C::antiAliasing:
        return box("antiAliasing");
    // Collected at each call, since Render may have replaced the buttons. Before the first Render
    // the list is empty.
    case C::language: {
        std::vector<QWidget*> buttons;
        for (const auto& [button, code] : languageButtons)
            buttons.push_back(button);
        return buttons;
    }
    }
    // Reached by a control without a case above. It yields no widgets, so RenderRights would leave
    // such a control untouched; a new enumerator needs a case.
    return {};
}

// Gives the first widget when a control has several, for instance channel 1 for the channels, and
// null when it has none.
QWidget* OptionsView::ControlWidget(OptionsDesktop::Control control) const
{
    const std::vector<QWidget*> widgets = ControlWidgets(control);
    return widgets.empty() ? nullptr : widgets.front();
}

// Enables or disables each control by the user's rights and explains a disabled one in its tip. It
// goes through all values from 0 to kControlCount - 1, so the enumerators have to be consecutive
// from 0.
void OptionsView::RenderRights()
{
    const OptionsDesktop::View& v = options.GetView();
    const QString tip = tr(QStringLiteral("Administrators only"));
    for (std::size_t i = 0; i < OptionsDesktop::kControlCount; ++i) {
        const auto control = static_cast<OptionsDesktop::Control>(i);
        const bool enabled = v.Enabled(control);
        for (QWidget* w : ControlWidgets(control)) {
            if (!w)
                continue;
            // The distribution button is also off while devices are placed automatically.
            w->setEnabled(
                enabled
                && (control != OptionsDesktop::Control::manualDistribution || v.btnAutoDistrib));
            // The tip depends on the right alone. A distribution button that is off just because
            // of automatic placement does not claim to be for administrators only.
            if (!enabled)
                w->setToolTip(tip);
            else if (w->toolTip() == tip)
                w->setToolTip(QString()); // another tip (a bad number's) stays
        }
    }
    rightsNote->setVisible(!v.rightsNoteKey.isEmpty());
    rightsNote->setText(v.rightsNoteKey.isEmpty() ? QString() : tr(v.rightsNoteKey));
}

// Shows the account list, the add/modify form and the delete confirmation. The rows are rebuilt
// only when names or crowns differ from those last shown; the two panels are updated on every
// call.
void OptionsView::RenderAccounts()
{
    const OptionsDesktop::AccountsView& a = options.GetView().accounts;
    // A reduced copy of the rows, kept in shownAccounts for the next comparison. Skipping an equal
    // list avoids replacing the buttons on every keystroke in the form.
    std::vector<std::pair<QString, bool>> rows;
    for (const OptionsDesktop::AccountRow& r : a.rows)
        rows.emplace_back(r.name, r.crown);
    if (rows != shownAccounts) {
        shownAccounts = rows;
        // A row's own button may have asked for this: the old rows go after the click.
        for (QWidget* w : accountRowWidgets) {
            // Hidden at once, because deleteLater removes the row only when control returns to the
            // event loop; until then old and new rows would show together.
            w->hide();
            w->deleteLater();
        }
        accountRowWidgets.clear();
        for (std::size_t i = 0; i < a.rows.size(); ++i) {
            const OptionsDesktop::AccountRow& r = a.rows[i];
            auto* row = new QWidget(accountRows->parentWidget());
            row->setObjectName(QStringLiteral("inlinePanel"));
            row->setAttribute(Qt::WA_StyledBackground);
            auto* h = new QHBoxLayout(row);
            h->setContentsMargins(12, 6, 8, 6);
            auto* crown = new QLabel(r.crown ? QStringLiteral("\u265B") : QString(), row);
            crown->setStyleSheet(QStringLiteral("color: #ffd640; font-size: 20px;"));
            crown->setFixedWidth(26);
            crown->setToolTip(r.crown ? tr(QStringLiteral("Administrator")) : QString());
            h->addWidget(crown);
            auto* name = new QLabel(r.name, row);
            name->setObjectName(QStringLiteral("accountRowName"));
            name->setFont(UiFont(17, true));
            h->addWidget(name, 1);
            auto* modify = new QPushButton(tr(QStringLiteral("Modify")), row);
            modify->setObjectName(QStringLiteral("modifyAccount"));
            // The handlers send the row's position in a.rows, not the account name. This works as
            // long as the rows on screen have the presenter's order, which is why a changed list
            // is always rebuilt as a whole.
            const int index = static_cast<int>(i);
            connect(modify, &QPushButton::clicked, this,
                    [this, index] { options.ShowModifyUser(index); });
            h->addWidget(modify);
            // Rows that the presenter marks as not deletable get no Delete button at all, instead
            // of a disabled one.
            if (r.deletable) {
                auto* remove = new QPushButton(tr(QStringLiteral("Delete")), row);
                remove->setObjectName(QStringLiteral("deleteAccount"));
                connect(remove, &QPushButton::clicked, this,
                        [this, index] { options.ClickedDeleteUser(index); });
                h->addWidget(remove);
            }
            // count() - 1 is the position of the trailing stretch. With only the stretch present
            // the first row goes to 0 and the second to 1; hidden old rows still waiting for
            // deletion count too, and the new ones follow them.
            accountRows->insertWidget(accountRows->count() - 1, row);
            accountRowWidgets.push_back(row);
        }
    }
    addModify->setVisible(a.addModifyPanel);
    addModifyHeader->setText(tr(a.addModifyHeader));
    ShowText(userName, a.fields.login);
    // Read-only and not disabled, so the name of an account being modified remains readable and
    // can be selected.
    userName->setReadOnly(!a.loginEditable);
    ShowText(userPassword, a.fields.password);
    userAdmin->setChecked(a.isAdminToggle);
    applyUser->setEnabled(a.fields.buttonEnabled);
    userMessage->setVisible(a.fields.message.shown);
    QString message = a.fields.message.shown ? tr(a.fields.message.key) : QString();
    // The argument is filled in only when there is one. Calling arg() on a text without a
    // placeholder makes Qt print a warning.
    if (a.fields.message.shown && !a.fields.message.arg.isEmpty())
        message = message.arg(a.fields.message.arg);
    userMessage->setText(message);
    deletePanel->setVisible(a.deletePanel);
    deleteText->setText(tr(QStringLiteral("Delete this account?")) + QLatin1Char('\n')
                        + a.deleteUserName);
}

// Returns null for an unknown name, so callers need a check before they use the box.
QCheckBox* OptionsView::Toggle(const QString& name) const
{
    const auto it = toggles.find(name);
    return it == toggles.end() ? nullptr : it->second.box;
}

QLineEdit* OptionsView::NumberInput(const QString& name) const
{
    const auto it = numbers.find(name);
    return it == numbers.end() ? nullptr : it->second.first;
}

QString OptionsView::UserMessage() const
{
    // isVisibleTo asks whether the message would show if the accounts page were shown. It
    // therefore gives the right answer even while another page or no window is visible, and an
    // empty string when the message or its form is hidden.
    return userMessage->isVisibleTo(usersPage) ? userMessage->text() : QString();
}

QStringList OptionsView::ListedAccounts() const
{
    QStringList names;
    // Reads the names from the rows on screen and not from the presenter. Old rows waiting for
    // deletion are no longer in accountRowWidgets, so they are not listed.
    for (const QWidget* row : accountRowWidgets)
        if (const auto* l = row->findChild<QLabel*>(QStringLiteral("accountRowName")))
            names << l->text();
    return names;
}

bool OptionsView::AccountsPageShown() const
{
    // Tells which page the stack has selected, even if the screen itself is not visible;
    // DistributionPageShown works the same way.
    return tabs->currentWidget() == usersPage;
}

bool OptionsView::DistributionPageShown() const
{
    return tabs->currentWidget() == distributionPage;
}

// Watches the application's events to follow the A key and handles mouse presses on the title. It
// passes every event on to the base class, so typing an A into a field still works.
bool OptionsView::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Holding a key down produces repeated events, on some systems with releases in between.
        // Ignoring the repeats keeps aHeld true until the key is really let go.
        if (key->key() == Qt::Key_A && !key->isAutoRepeat())
            aHeld = type == QEvent::KeyPress;
    } else if (type == QEvent::ApplicationDeactivate) {
        // If the application loses the focus while A is down, the release goes to another program.
        // Without this reset the key would count as held after the return.
        aHeld = false;
    }
    if (watched == title) {
        if (type == QEvent::MouseButtonPress) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                const Qt::KeyboardModifiers mods = mouse->modifiers();
                // Control and Shift are reported with the mouse event, but A is an ordinary key
                // and not a modifier, so it has to come from aHeld. All three together pass true;
                // any other left press passes false.
                options.ClickedOptionsHeader(aHeld && (mods & Qt::ControlModifier)
                                             && (mods & Qt::ShiftModifier));
                options.StartLongDebugClick();
            }
        } else if (type == QEvent::MouseButtonRelease) {
            options.EndLongDebugClick();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Adapts the finished screen to a narrow display. It changes existing layouts and is not undone by
// later calls to Render, Retranslate or Reflow.
void OptionsView::UsePortraitLayout()
{
    // Stays hidden, because Render changes only the text of this label and not its visibility.
    version->hide();
    // Narrow: the languages one under the other, the captions beside the controls on as many
    // lines as they need, slim margins, and no scrolling sideways.
    static_cast<QBoxLayout*>(languageBox->layout())->setDirection(QBoxLayout::TopToBottom);
    for (auto& [label, key] : fixedLabels)
        label->setWordWrap(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mainPage->layout()->setContentsMargins(4, 10, 2, 16);
    // Narrows the sections present now. One added later through AddSection copies its side margins
    // from the first section and so gets the same 6 px.
    for (QGroupBox* group : groups) {
        QMargins m = group->layout()->contentsMargins();
        m.setLeft(6);
        m.setRight(6);
        group->layout()->setContentsMargins(m);
    }
}

} // namespace Quenrix::Ui
