/*
 * Drives the options screen: input arrives through the Set, Clicked and Typing methods, changes
 * the settings in the store and is mirrored in the view, which viewChanged announces. Init reloads
 * the view from the store and also serves as the reset after a panel closes or the language
 * changes. Toggles reach the store at once, while ClickedCloseSaveData checks the typed numbers
 * and stores them together with the channel types. Controls reserved for administrators pass
 * through Refused first. SaveSettings writes the settings and records what changed since the last
 * audited snapshot.
 */
#include "app/screens/options/OptionsDesktop.h"

#include "app/screens/options/CorporateSetupScreen.h"
#include "app/screens/selected/SelectedDeviceHelpers.h"
#include "app/services/Localization.h"
#include "app/services/Scheduler.h"
#include "app/services/ShareSheet.h"
#include "records/QuenrixUtils.h"
#include "records/audit/AuditTrail.h"
#include "records/store/MainDataStorage.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <algorithm>

namespace Quenrix {

namespace {

Q_LOGGING_CATEGORY(lcOptions, "quenrix.screens.options")

// Comparison of an entered code whose time does not depend on where it differs.
bool CodesEqual(const QString& entered, const QString& expected)
{
    // An empty expected code matches nothing, so a code that is not configured cannot be met by an
    // empty input.
    if (expected.isEmpty() || entered.size() != expected.size())
        return false;
    // Each XOR is 0 for equal characters and the OR keeps any difference, so the loop runs to the
    // end in every case. For "ab" against "ac" the steps give 0 and then 1, and the codes differ.
    unsigned diff = 0;
    for (qsizetype i = 0; i < expected.size(); ++i)
        diff |= static_cast<unsigned>(entered.at(i).unicode() ^ expected.at(i).unicode());
    return diff == 0;
}

std::optional<int> ReadInt(const QString& text)
{
    // Empty text, other characters and values beyond int all clear `ok`: " 42 " gives 42, "4.5"
    // gives no value.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

const QRegularExpression& ValidEmailRegex()
{
    // Compiled once, at the first use. The look-arounds refuse an unquoted part before the @ that
    // starts or ends with a dot or has two in a row: "a.b" passes, "a..b" does not.
    static const QRegularExpression regex(
        QStringLiteral(
            R"rx(^(?!\.)("([^"\r\\]|\\["\r\\])*"|([-a-z0-9!#$%&'*+/=?^_`{|}~]|(?<!\.)\.)*)(?<!\.)@[a-z0-9][\w\.-]*[a-z0-9]\.[a-z][a-z\.]*[a-z]$)rx"),
        QRegularExpression::CaseInsensitiveOption);
    return regex;
}

} // namespace

// --- ChannelPlashkaController ----------------------------------------------------------------

void ChannelPlashkaController::Clicked()
{
    // Steps through 0 to 9 and wraps, so 9 is followed by 0. A value outside that range is left
    // alone, and clicks have no effect on it.
    if (current >= 0 && current <= 9)
        current = (current + 1) % 10;
}

QString ChannelPlashkaController::Label() const
{
    return SelectedDeviceHelpers::TypeNameKey(static_cast<AnalizType>(current));
}

// --- OptionsDesktop ------------------------------------------------------------------------

OptionsDesktop::OptionsDesktop(IOptionsHost& host_, Settings settings_)
    : host(host_), store(host_.Store()), settings(std::move(settings_)),
      accounts(host_, settings.minPasswordLength)
{
    // Everything starts enabled; Init applies the real rights through UpdateRights.
    view.enabled.fill(true);
    view.accounts = accounts.GetView();
    // The accounts part keeps a view of its own. Each change there is copied into this view before
    // the screen is told, so that both show the same state.
    accounts.viewChanged = [this] {
        view.accounts = accounts.GetView();
        Changed();
    };
}

OptionsDesktop::~OptionsDesktop()
{
    // The task callbacks use `this` and must not run after the screen is destroyed.
    host.Timers().Cancel(kLongPressTask);
    host.Timers().Cancel(kHeaderTask);
}

void OptionsDesktop::Changed()
{
    if (viewChanged)
        viewChanged();
}

void OptionsDesktop::SaveSettings()
{
    // A failed save leaves before the audit, so nothing unsaved is recorded. The snapshot stays
    // old, and the next successful save records the whole difference.
    if (!store.SaveDataVersion()) {
        qCWarning(lcOptions).noquote() << "Settings not saved:" << store.LastError();
        return;
    }
    const QJsonObject now = AuditTrail::Values(store.basicParamsData);
    QJsonObject before, after;
    // Before a first snapshot exists the settings are compared with themselves, which leaves no
    // difference to record.
    AuditTrail::Diff(auditedSettings.isEmpty() ? now : auditedSettings, now, &before, &after);
    if (!after.isEmpty())
        AuditTrail::Record(AuditAction::kSettingsChanged, QStringLiteral("settings"), before,
                           after);
    auditedSettings = now;
}

void OptionsDesktop::SaveProgress()
{
    if (!store.SaveGameProgress())
        qCWarning(lcOptions).noquote() << "Progress not saved:" << store.LastError();
}

bool OptionsDesktop::AdminOnly(Control control)
{
    // There is no default case, so a compiler can warn when a new Control is missing here. A value
    // in neither list counts as reserved for administrators.
    switch (control) {
    case Control::channels:
    case Control::treshhold:
    case Control::ampTime:
    case Control::ng_multiplier:
    case Control::algorithm:
    case Control::threeCovidNew:
    case Control::isThreeCovid:
    case Control::saveAllTests:
    case Control::exportToLis:
    case Control::resultsFolder:
    case Control::manualMode:
    case Control::manualParameters:
    case Control::defaultKey:
        return true;
    case Control::showDisclaimer:
    case Control::showNonDirectTest:
    case Control::isTutorial:
    case Control::isAutoLoad:
    case Control::numClusters:
    case Control::autoDistrib:
    case Control::manualDistribution:
    case Control::antiAliasing:
    case Control::language:
        return false;
    }
    return true;
}

bool OptionsDesktop::CanChange(Control control) const
{
    // The host is asked at every call, so a change of rights takes effect at the next check, even
    // before UpdateRights refreshes the view.
    return !AdminOnly(control) || host.AdminRights();
}

bool OptionsDesktop::Refused(Control control) const
{
    // True means the caller must stop. The log gives the control as its enum number.
    if (CanChange(control))
        return false;
    qCWarning(lcOptions).noquote() << QStringLiteral("Setting %1 refused: not an administrator")
                                          .arg(static_cast<int>(control));
    return true;
}

void OptionsDesktop::UpdateRights()
{
    // One locked control is enough for the note to appear.
    bool anyLocked = false;
    for (std::size_t i = 0; i < kControlCount; ++i) {
        view.enabled[i] = CanChange(static_cast<Control>(i));
        anyLocked = anyLocked || !view.enabled[i];
    }
    view.rightsNoteKey = anyLocked ? TrKey("Administrators only note") : QString();
}

bool OptionsDesktop::CodeAccepted(const QString& entered, const QString& code, const QString& md5)
{
    // Either form of the configured code will do: the plain text or its MD5 digest. The entered
    // text is not trimmed, so a space typed by mistake counts.
    if (CodesEqual(entered, code))
        return true;
    // An empty digest setting switches this second way off. The configured digest is trimmed and
    // lowercased before it is compared.
    return !md5.isEmpty() && !entered.isEmpty()
           && CodesEqual(QuenrixUtils::GetMd5Hash(entered), md5.trimmed().toLower());
}

void OptionsDesktop::Init()
{
    const BasicParamsData& p = store.basicParamsData;
    // Taken only the first time. Some handlers change the store without saving, and a new snapshot
    // at a later Init would hide those changes from the audit.
    if (auditedSettings.isEmpty())
        auditedSettings = AuditTrail::Values(p);
    view.dbVersionKey = TrKey("database version");
    view.dbVersion = store.basicCodes.version;

    host.DeselectAll();
    view.mainTab = true;
    // Init also runs from the panel handlers, and this is what closes their panel and drops its
    // text.
    ClosePanels();
    host.HideSelectedCharts();
    accounts.ClosePanels();
    // Copied again after ClosePanels, so the view does not depend on that call announcing a
    // change.
    view.accounts = accounts.GetView();
    view.usersTab = view.manualDistributionTab = view.langSelectTab = view.setFolderTab = false;

    view.antiAliasing = p.antiAliasing;
    view.isTutorial = p.isTutorialEnabled;

    const std::array<AnalizType, 4> types{p.type1, p.type2, p.type3, p.type4};
    for (std::size_t c = 0; c < channels.size(); ++c) {
        // Reloads the stored type and so discards channel clicks that were not yet stored by
        // ClickedCloseSaveData.
        channels[c].SetCurrent(types[c]);
        view.channelTypes[c] = channels[c].GetCurrent();
        view.channelLabels[c] = channels[c].Label();
    }
    view.treshhold = QString::number(p.treshhold);
    view.ampTime = QString::number(p.ampTime);
    view.ng_multiplier = QString::number(p.ng_multiplier);
    view.numClusters = QString::number(p.numClusters);
    view.badInput.reset();
    // The baseline for HandleNumberClusters, which clears the manual distribution only when the
    // count has moved away from this value.
    prevNumClusters = p.numClusters;

    view.showDisclaimer = p.showIntro;
    view.showNonDirectTest = p.isNonDirect;
    view.saveAllTests = p.saveAllTests;
    view.exportToLis = p.exportToLis;
    view.isThreeCovid = p.isThreeCovid;
    view.isManualMode = p.isManual;
    view.isDirectNew = p.isDirectNew;
    view.isPuncture = p.isPuncture;
    view.isSaliva = p.isSaliva;
    view.isDefaultKey = p.isDefaultKey;
    // The setting is stored the other way round, as "suspended"; ClickedToggleDisButton inverts it
    // again when storing.
    view.isAutoLoad = !p.isAutoloadSuspended;
    threeCovid.SetElement(p.isThreeCovidNew);
    view.threeCovidNew = threeCovid.State();
    view.manualElements = p.isManual;
    view.defaultKeyToggle = !p.isManual;
    UpdateDefaultKeyLabel();

    // Must be set before UpdateToggleButtons, which writes this view value back into the store.
    // With the two swapped, an old view value would overwrite the setting.
    view.autoDistrib = p.autoPosition;
    UpdateToggleButtons();
    view.usersButton = host.AdminRights();
    UpdateRights();
    UpdateAlgorithmLabel();

    view.doctorsMailInput = p.doctors_email;
    // The address handlers store either a valid address or an empty string, so a non-empty setting
    // is enough to turn all three marks on.
    view.doctorsMail = view.doctorsMailMark = view.galkaEmail = !p.doctors_email.isEmpty();
    view.corporateSetupScreen = false;
    view.corporateMark = p.isCorporate;
    view.corporateSetupButton = p.isCorporate;
    view.storeShareNote.clear();
    view.storeShareError.clear();
    // The screen shows the results folder and the language list on its main tab.
    view.folderErrorKey.clear();
    UpdateFolderText();
    BuildLanguages();
    view.language = host.Language();
    Changed();
}

bool OptionsDesktop::ClickedCloseSaveData()
{
    // Every input is read before anything is stored, so a typing slip never leaves half of
    // the settings applied.
    const std::optional<int> treshhold = ReadInt(view.treshhold);
    const std::optional<int> ampTime = ReadInt(view.ampTime);
    const std::optional<int> ngMultiplier = ReadInt(view.ng_multiplier);
    const std::optional<int> numClusters = ReadInt(view.numClusters);
    view.badInput.reset();
    // Only the first unreadable input is marked, in the order of this chain. The next one shows up
    // at the next attempt.
    if (!treshhold)
        view.badInput = NumberInput::treshhold;
    else if (!ampTime)
        view.badInput = NumberInput::ampTime;
    else if (!ngMultiplier)
        view.badInput = NumberInput::ng_multiplier;
    else if (!numClusters)
        view.badInput = NumberInput::numClusters;
    // Nothing has been stored so far, so the screen stays open with the settings untouched.
    if (view.badInput) {
        Changed();
        return false;
    }

    BasicParamsData& p = store.basicParamsData;
    const QString language = Localization::LanguageName(host.Language());
    // If the host's language has no known name, the stored one is kept.
    if (!language.isEmpty())
        p.param_selectedLang = language;
    p.type1 = static_cast<AnalizType>(channels[0].GetCurrent());
    p.type2 = static_cast<AnalizType>(channels[1].GetCurrent());
    p.type3 = static_cast<AnalizType>(channels[2].GetCurrent());
    p.type4 = static_cast<AnalizType>(channels[3].GetCurrent());
    // Comes after the four types are in the store, so that a rebuild reading the settings finds
    // the new ones.
    host.ReinitMultiCharts();

    p.treshhold = *treshhold;
    p.ampTime = *ampTime;
    p.ng_multiplier = *ngMultiplier;
    // Reads the count from the view text, which was checked above, and corrects its range itself.
    HandleNumberClusters();

    // Values out of range are corrected rather than refused: a time of 20 becomes 30 and 120
    // becomes 90. The threshold and the multiplier below become 1 when zero or negative.
    p.ampTime = std::clamp(p.ampTime, 30, 90);
    if (p.treshhold <= 0)
        p.treshhold = 1;
    if (p.ng_multiplier <= 0)
        p.ng_multiplier = 1;
    // ClickedAlgorithm changes only the host's choice; here it becomes part of the settings.
    p.curSmoothAlg = host.CurAlgor();

    // Saving waits until every correction is done, and the host is told about leaving only after
    // both saves were tried.
    SaveSettings();
    SaveProgress();
    host.RaiseLeavingOptions();
    Changed();
    return true;
}

// --- Controls ------------------------------------------------------------------------------

void OptionsDesktop::SetToggle(Toggle which, bool on)
{
    // Maps a toggle to the right that protects it. The three manual parameters share one right,
    // and a toggle without an entry is open to everyone.
    const auto control = [which]() -> std::optional<Control> {
        switch (which) {
        case Toggle::saveAllTests:
            return Control::saveAllTests;
        case Toggle::exportToLis:
            return Control::exportToLis;
        case Toggle::isThreeCovid:
            return Control::isThreeCovid;
        case Toggle::isDirectNew:
        case Toggle::isPuncture:
        case Toggle::isSaliva:
            return Control::manualParameters;
        default:
            return std::nullopt;
        }
    }();
    if (control && Refused(*control)) {
        Changed(); // the view shows the setting as it stays
        return;
    }
    // Cases ending in break change only the view, and the shared handler after the switch stores
    // that whole group. Cases that return have a handler of their own and must not reach it.
    switch (which) {
    case Toggle::showDisclaimer:
        view.showDisclaimer = on;
        break;
    case Toggle::showNonDirectTest:
        view.showNonDirectTest = on;
        break;
    case Toggle::saveAllTests:
        view.saveAllTests = on;
        break;
    case Toggle::exportToLis:
        view.exportToLis = on;
        break;
    case Toggle::isThreeCovid:
        view.isThreeCovid = on;
        break;
    case Toggle::isDirectNew:
        view.isDirectNew = on;
        break;
    case Toggle::isPuncture:
        view.isPuncture = on;
        break;
    case Toggle::isSaliva:
        view.isSaliva = on;
        break;
    case Toggle::isAutoLoad:
        view.isAutoLoad = on;
        break;
    case Toggle::autoDistrib:
        view.autoDistrib = on;
        ClickedToggleButton();
        return;
    case Toggle::antiAliasing:
        view.antiAliasing = on;
        ClickedToggleAntialiasing();
        return;
    case Toggle::isTutorial:
        view.isTutorial = on;
        ClickedToggleTutorial();
        return;
    case Toggle::doctorsMailMark:
        ClickedDoctorToggle(on);
        return;
    }
    ClickedToggleDisButton();
}

void OptionsDesktop::SetNumberInput(NumberInput which, const QString& text)
{
    const Control control = which == NumberInput::treshhold       ? Control::treshhold
                            : which == NumberInput::ampTime       ? Control::ampTime
                            : which == NumberInput::ng_multiplier ? Control::ng_multiplier
                                                                  : Control::numClusters;
    // The view still holds the old text, and announcing it puts that text back in the input.
    if (Refused(control)) {
        Changed();
        return;
    }
    switch (which) {
    case NumberInput::treshhold:
        view.treshhold = text;
        break;
    case NumberInput::ampTime:
        view.ampTime = text;
        break;
    case NumberInput::ng_multiplier:
        view.ng_multiplier = text;
        break;
    case NumberInput::numClusters:
        view.numClusters = text;
        break;
    }
    // Typing clears the mark of this input only. The new text is not checked until the screen is
    // closed.
    if (view.badInput == which)
        view.badInput.reset();
    Changed();
}

void OptionsDesktop::ClickedChannel(int channel)
{
    // The range is tested first, so Refused logs only clicks on a real channel.
    if (channel < 0 || channel >= static_cast<int>(channels.size()) || Refused(Control::channels))
        return;
    const auto c = static_cast<std::size_t>(channel);
    // Changes the controller and the view only. The new type reaches the store in
    // ClickedCloseSaveData.
    channels[c].Clicked();
    view.channelTypes[c] = channels[c].GetCurrent();
    view.channelLabels[c] = channels[c].Label();
    Changed();
}

void OptionsDesktop::ClickedThreeCovid()
{
    if (Refused(Control::threeCovidNew))
        return;
    // The next state comes from the controller and is saved at once, unlike a channel type.
    threeCovid.SetElement(threeCovid.Next());
    view.threeCovidNew = threeCovid.State();
    store.basicParamsData.isThreeCovidNew = threeCovid.State();
    SaveSettings();
    Changed();
}

void OptionsDesktop::ClickedAlgorithm()
{
    if (Refused(Control::algorithm))
        return;
    const int cur = host.CurAlgor();
    // Switches between 0 and 1; a value above 1 goes back to 0. The host holds the choice until
    // ClickedCloseSaveData stores it.
    host.SetCurAlgor(cur >= 1 ? 0 : cur + 1);
    UpdateAlgorithmLabel();
    Changed();
}

void OptionsDesktop::UpdateAlgorithmLabel()
{
    const int cur = host.CurAlgor();
    // For any other value the previous label stays.
    if (cur == 0)
        view.algSwitcherKey = TrKey("_quest");
    else if (cur == 1)
        view.algSwitcherKey = TrKey("_math");
}

void OptionsDesktop::ClickedToggleDisButton()
{
    BasicParamsData& p = store.basicParamsData;
    // Copies the whole group and not just the toggle that changed. The view must therefore mirror
    // the store beforehand, as it does after Init, or the other settings would be overwritten with
    // view defaults.
    p.showIntro = view.showDisclaimer;
    p.isNonDirect = view.showNonDirectTest;
    p.saveAllTests = view.saveAllTests;
    p.exportToLis = view.exportToLis;
    p.isThreeCovid = view.isThreeCovid;
    p.isManual = view.isManualMode;
    // The manual elements and the default-code toggle exclude each other, here as in Init.
    view.manualElements = p.isManual;
    view.defaultKeyToggle = !p.isManual;
    p.isDirectNew = view.isDirectNew;
    p.isPuncture = view.isPuncture;
    p.isSaliva = view.isSaliva;
    p.isAutoloadSuspended = !view.isAutoLoad;
    SaveSettings();
    Changed();
}

void OptionsDesktop::ClickedToggleButton()
{
    qCInfo(lcOptions) << "ClickedToggleButton";
    UpdateToggleButtons();
    SaveSettings();
    SaveProgress();
    Changed();
}

void OptionsDesktop::UpdateToggleButtons()
{
    // The view is the source here and the store the target, so callers set view.autoDistrib first.
    // The button for the manual distribution is offered only while the automatic one is off.
    store.basicParamsData.autoPosition = view.autoDistrib;
    host.ClearCurrentGadgets();
    view.btnAutoDistrib = !store.basicParamsData.autoPosition;
}

void OptionsDesktop::ClickedToggleAntialiasing()
{
    // Takes effect in the renderer at once but is not saved here; it is written with the next save
    // of the settings.
    store.basicParamsData.antiAliasing = view.antiAliasing;
    host.SetRendererAntialiasing(view.antiAliasing ? MainDataStorage::ANTIALIASING : 0);
    Changed();
}

void OptionsDesktop::ClickedToggleTutorial()
{
    // Not saved here either, so the next SaveSettings writes and audits it.
    store.basicParamsData.isTutorialEnabled = view.isTutorial;
    Changed();
}

void OptionsDesktop::HandleNumberClusters()
{
    BasicParamsData& p = store.basicParamsData;
    // ClickedManualDictribution comes here without the checks of ClickedCloseSaveData, so the text
    // may be unreadable. The stored count is then kept.
    if (const std::optional<int> typed = ReadInt(view.numClusters))
        p.numClusters = *typed;
    // The count must lie between 1 and 12, and anything else becomes 12: 5 stays, while 0 and 15
    // both give 12.
    if (p.numClusters <= 0 || p.numClusters > 12)
        p.numClusters = 12;
    // Compared after the correction: with 12 before, typing 15 gives 12 again and clears nothing,
    // while going from 4 to 6 clears. A negative baseline means that no count was loaded yet, and
    // automatic positioning has no manual distribution to drop.
    if (prevNumClusters >= 0 && prevNumClusters != p.numClusters && !p.autoPosition)
        host.ClearManualDistribution();
    // The cleared distribution belongs to the new count: a second call must not clear again.
    prevNumClusters = p.numClusters;
    // Shows the corrected count in place of what was typed.
    view.numClusters = QString::number(p.numClusters);
}

void OptionsDesktop::UpdateDefaultKeyLabel()
{
    const BasicParamsData& p = store.basicParamsData;
    view.defaultKeyLabelKey = TrKey("Default test code");
    // The code is appended in brackets only while the default code is on; otherwise the label
    // stands alone.
    view.defaultKeySuffix =
        p.isDefaultKey ? QStringLiteral(" (") + p.default_code + QStringLiteral(")") : QString();
}

// --- Panels ---------------------------------------------------------------------------------

void OptionsDesktop::ClosePanels()
{
    // A fresh Panel resets the shown flag, the text, the error and its fade counter together.
    view.defaultCodePanel = Panel{};
    view.manualPasswordPanel = Panel{};
}

void OptionsDesktop::ShowPanelError(Panel& panel)
{
    panel.errorShown = true;
    // The flag may already be set from an earlier attempt; the counter still changes and tells the
    // view about a repeated error.
    ++panel.errorFades;
}

void OptionsDesktop::SetPanelText(const QString& text)
{
    // If both panels were shown, the text would go to the default-code panel; with none shown it
    // is dropped.
    if (view.defaultCodePanel.shown)
        view.defaultCodePanel.text = text;
    else if (view.manualPasswordPanel.shown)
        view.manualPasswordPanel.text = text;
    Changed();
}

void OptionsDesktop::ClickedHandler(OptionsClicker::ClickType type)
{
    BasicParamsData& p = store.basicParamsData;
    using CT = OptionsClicker::ClickType;
    // Opening and applying are both checked, so rights lost while a panel is open still stop the
    // change.
    const bool manual = type == CT::Show_manual_mode_panel || type == CT::Apply_manual_mode;
    const bool defaultCode = type == CT::Default_key || type == CT::Save_new_key;
    if ((manual && Refused(Control::manualMode)) || (defaultCode && Refused(Control::defaultKey))) {
        Changed();
        return;
    }
    switch (type) {
    case CT::Show_manual_mode_panel:
        // Switching manual mode on needs the code from the panel. Switching it off takes effect at
        // once, through the handler shared with the toggles.
        if (!p.isManual) {
            view.manualPasswordPanel = Panel{};
            view.manualPasswordPanel.shown = true;
            Changed();
        } else {
            view.isManualMode = false;
            ClickedToggleDisButton();
        }
        return;
    case CT::Default_key:
        // Switching off keeps default_code, so the panel can offer the last code when the default
        // is switched on again.
        if (p.isDefaultKey) {
            p.isDefaultKey = false;
            view.isDefaultKey = false;
            UpdateDefaultKeyLabel();
        } else {
            view.defaultCodePanel = Panel{};
            view.defaultCodePanel.shown = true;
            view.defaultCodePanel.text = p.default_code;
        }
        SaveSettings();
        Changed();
        return;
    case CT::Close_panel:
        // Init closes the panel and reloads the view. With no panel open the click is ignored,
        // which spares other unsaved input.
        if (view.defaultCodePanel.shown || view.manualPasswordPanel.shown)
            Init();
        return;
    case CT::Save_new_key: {
        if (!view.defaultCodePanel.shown)
            return;
        // Initialised at each use so that the parser follows the current manual mode.
        wcp.Init(store.basicCodes, p.isManual);
        WizardSelectedPreset preset;
        // The code is stored only if the parser can read it in the current mode. The parsed preset
        // itself is not used further here.
        if (wcp.ParseCode(view.defaultCodePanel.text, preset)) {
            p.default_code = view.defaultCodePanel.text;
            p.isDefaultKey = true;
            SaveSettings();
            // Reloading closes the panel and refreshes the toggle and its label from the new
            // settings.
            Init();
        } else {
            ShowPanelError(view.defaultCodePanel);
            Changed();
        }
        return;
    }
    case CT::Apply_manual_mode:
        if (!view.manualPasswordPanel.shown)
            return;
        // A wrong code leaves the panel open with its text, ready to be corrected.
        if (CodeAccepted(view.manualPasswordPanel.text, settings.manualPanelCode,
                         settings.manualPanelCodeMd5)) {
            p.isManual = true;
            SaveSettings();
            Init();
        } else {
            ShowPanelError(view.manualPasswordPanel);
            Changed();
        }
        return;
    }
}

// --- Doctor's address -----------------------------------------------------------------------

bool OptionsDesktop::ValidateEmail(const QString& address)
{
    // Surrounding spaces do not make an address invalid, so the callers trim the text again before
    // storing it.
    const QString trimmed = address.trimmed();
    if (trimmed.endsWith(QLatin1Char('.')))
        return false;
    const QRegularExpression& regex = ValidEmailRegex();
    // If the pattern failed to compile, every address would be refused.
    return regex.isValid() && regex.match(trimmed).hasMatch();
}

void OptionsDesktop::TypingDoctorEmail(const QString& text)
{
    view.doctorsMailInput = text;
    const bool valid = ValidateEmail(text);
    // Runs at each change of the text. Until the address is complete the setting is empty, while
    // the typed text stays in the view.
    store.basicParamsData.doctors_email = valid ? text.trimmed() : QString();
    view.galkaEmail = valid;
    SaveSettings();
    Changed();
}

void OptionsDesktop::ClickedDoctorToggle(bool on)
{
    view.doctorsMailMark = on;
    view.doctorsMail = on;
    // Switching off empties the setting but not the input, so switching on again restores the
    // address if it is still valid.
    const bool keep = on && ValidateEmail(view.doctorsMailInput);
    store.basicParamsData.doctors_email = keep ? view.doctorsMailInput.trimmed() : QString();
    SaveSettings();
    Changed();
}

// --- Corporate profile ----------------------------------------------------------------------

void OptionsDesktop::ClickedCorporateToggle(bool on)
{
    CorporateSetupScreen* corporate = host.Corporate();
    // Without a set-up screen there is no profile to guard the start with.
    store.basicParamsData.isCorporate = on && corporate;
    view.corporateMark = store.basicParamsData.isCorporate;
    view.corporateSetupButton = view.corporateMark;
    SaveSettings();
    if (corporate) {
        // IsValid tests the inputs that Init loads, so Init has to come first. If corporate mode
        // is on and the profile is incomplete, the set-up screen opens at once.
        corporate->Init();
        if (view.corporateMark && !corporate->IsValid())
            ClickedCorporateSetup();
    }
    Changed();
}

void OptionsDesktop::ClickedCorporateSetup()
{
    CorporateSetupScreen* corporate = host.Corporate();
    if (!corporate)
        return;
    view.corporateSetupScreen = true;
    // Loads the inputs from the stored profile, so edits left over from an earlier visit do not
    // reappear.
    corporate->Init();
    Changed();
}

void OptionsDesktop::HideCorporateScreen()
{
    CorporateSetupScreen* corporate = host.Corporate();
    if (!corporate)
        return;
    corporate->SaveAll();
    // Corporate mode stays on only with every field valid. An incomplete profile is still stored
    // by SaveAll, but it switches the mode off.
    store.basicParamsData.isCorporate = corporate->IsValid();
    SaveSettings();
    view.corporateSetupScreen = false;
    view.corporateMark = store.basicParamsData.isCorporate;
    view.corporateSetupButton = view.corporateMark;
    // Clears the typed password from the inputs; the digest just stored keeps that field valid.
    corporate->Init();
    Changed();
}

void OptionsDesktop::ClickedShareStoreFiles()
{
    // Both texts are cleared first, so at most one of them is filled after the attempt.
    view.storeShareNote.clear();
    view.storeShareError.clear();
    const QStringList files = StoreFilesToShare(store.DataFolder());
    IShareSheet* sheet = host.ShareSheet();
    // Either reason ends the attempt. If both hold, the missing share sheet is the one reported.
    if (files.isEmpty() || !sheet) {
        qCInfo(lcOptions).noquote()
            << "No store files shared:" << (sheet ? "no progress file" : "no share sheet");
        view.storeShareError =
            sheet ? QStringLiteral("no store files") : QStringLiteral("no share sheet");
        Changed();
        return;
    }
    const IShareSheet::Result result = sheet->Share(files);
    if (result.ok)
        view.storeShareNote = result.files.join(QStringLiteral(", "));
    else
        view.storeShareError = result.error;
    Changed();
}

// --- Language -------------------------------------------------------------------------------

namespace {

// The direct language buttons and the stored language name each selects.
constexpr std::array<std::pair<const char*, const char*>, 5> kLanguageButtons{{
    {"rus", "Russian"},
    {"eng", "English"},
    {"jp", "Japan"},
    {"ger", "Deutch"},
    {"por", "Portuguese"},
}};

} // namespace

void OptionsDesktop::ClickedLang(const QString& lang)
{
    // A button name that is not in the table changes no language, but the save and ClusterInit
    // after the loop still run.
    for (const auto& [button, name] : kLanguageButtons) {
        if (lang != QLatin1String(button))
            continue;
        const QString code = Localization::CodeOfLanguageName(QString::fromLatin1(name));
        // The screen is reloaded only when the host took the language; a refusal leaves the view
        // as it was.
        if (!code.isEmpty() && host.SetLanguage(code))
            Init();
        break;
    }
    SaveSettings();
    host.ClusterInit();
    Changed();
}

void OptionsDesktop::ShowLangSelectorScreen()
{
    view.langSelectTab = true;
    BuildLanguages();
    Changed();
}

void OptionsDesktop::BuildLanguages()
{
    // Init and ShowLangSelectorScreen both call this. The lists are built once, because a second
    // pass would append every entry again.
    if (languagesInited)
        return;
    languagesInited = true;
    for (const QString& code : Localization::Languages()) {
        const QString name = Localization::LanguageName(code);
        if (name != QLatin1String("Portuguese"))
            view.languages.emplace_back(code, name);
    }
    // Portuguese is reached through its direct button only.
    for (const auto& [button, name] : kLanguageButtons) {
        const QString nameKey = QString::fromLatin1(name);
        const QString code = Localization::CodeOfLanguageName(nameKey);
        // A button such as "eng" is left out when the list already holds its code, so a language
        // is not offered twice.
        const bool listed = std::any_of(view.languages.begin(), view.languages.end(),
                                        [&](const auto& entry) { return entry.first == code; });
        if (!code.isEmpty() && !listed)
            view.directLanguages.push_back({QString::fromLatin1(button), code, nameKey});
    }
}

void OptionsDesktop::ClickedSelectLang(const QString& code)
{
    qCInfo(lcOptions).noquote() << "Clicked " + code + " language";
    host.SetLanguage(code);
    // Read back from the host instead of taken from `code`, so the view shows the language really
    // in use even if the change was refused.
    view.language = host.Language();
    SaveSettings();
    Changed();
}

void OptionsDesktop::HideLangSelectorScreen()
{
    // Init closes the selector tab and reloads the rest of the view with it.
    Init();
}

// --- Results folder -------------------------------------------------------------------------

void OptionsDesktop::ShowSetFolder()
{
    if (Refused(Control::resultsFolder))
        return;
    qCInfo(lcOptions) << "Show set folder clicked";
    view.setFolderTab = true;
    // A refusal from an earlier choice must not show beside the current folder.
    view.folderErrorKey.clear();
    UpdateFolderText();
    Changed();
}

void OptionsDesktop::UpdateFolderText()
{
    const QString& savePath = store.basicParamsData.savePath;
    view.savePath = savePath;
    view.limsKey = TrKey("lims");
    // With the save path "/data/results" this shows "/data/results/LIMS"; without a path just
    // "LIMS".
    view.limsPath = savePath.isEmpty() ? QStringLiteral("LIMS")
                                       : QDir(savePath).filePath(QStringLiteral("LIMS"));
}

void OptionsDesktop::HideSetFolder()
{
    view.setFolderTab = false;
    Changed();
}

QString OptionsDesktop::FolderBrowserTitle() const
{
    return settings.productWord + QStringLiteral(" Results");
}

QString OptionsDesktop::FolderBrowserStart() const
{
    return store.basicParamsData.savePath;
}

bool OptionsDesktop::ChosenFolders(const QStringList& paths)
{
    // Only the first path counts. An empty list is treated as no choice, so it changes nothing and
    // shows no error.
    const QString chosen = paths.isEmpty() ? QString() : paths.first();
    if (chosen.isEmpty() || Refused(Control::resultsFolder))
        return false;
    // Exports are written below this folder: only an existing, writable, absolute folder is
    // taken, in its clean form.
    const QFileInfo info(chosen);
    // A refused folder leaves the stored path in force, and the error key tells the operator why
    // nothing changed.
    if (!info.isAbsolute() || !info.isDir() || !info.isWritable()) {
        qCWarning(lcOptions).noquote() << "Results folder refused:" << chosen;
        view.folderErrorKey = TrKey("Folder not usable");
        Changed();
        return false;
    }
    // Removes detours and a trailing slash: "/data/x/../results/" is stored as "/data/results".
    store.basicParamsData.savePath = QDir::cleanPath(info.absoluteFilePath());
    SaveSettings();
    // Clears an earlier error, refreshes the shown paths and announces the change, so no further
    // Changed is needed here.
    ShowSetFolder();
    return true;
}

// --- Manual distribution --------------------------------------------------------------------

void OptionsDesktop::ClickedManualDictribution()
{
    qCInfo(lcOptions) << "Clicked Manual Distribution";
    // The count is settled before the distribution opens, since a changed count clears the old
    // distribution. Doing it afterwards would clear the one just opened.
    HandleNumberClusters();
    host.RaiseVisitingManualDistribution();
    ShowManualDistribution();
}

void OptionsDesktop::ShowManualDistribution()
{
    qCInfo(lcOptions) << "Show manual distrib clicked";
    view.manualDistributionTab = true;
    host.InitManualDistribution();
    Changed();
}

void OptionsDesktop::HideManualDistribution()
{
    // The counterpart of InitManualDistribution in ShowManualDistribution; the two calls belong
    // together.
    host.ReleaseManualDistribution();
    view.manualDistributionTab = false;
    Changed();
}

// --- Debug switches -------------------------------------------------------------------------

void OptionsDesktop::StartLongDebugClick()
{
    isPressing = true;
    // Fires only if the press lasts kLongPressSeconds. The flag is tested as well as the task
    // being cancelled, so a released press does not switch anything.
    host.Timers().RunOnce(kLongPressTask, kLongPressSeconds, [this] {
        if (isPressing) {
            isPressing = false;
            EnableDebug();
        }
    });
}

void OptionsDesktop::EndLongDebugClick()
{
    isPressing = false;
    host.Timers().Cancel(kLongPressTask);
}

void OptionsDesktop::EnableDebug()
{
    // The same call switches debug on and off, so callers check isDebug first when the direction
    // matters.
    isDebug = !isDebug;
    view.debugElements = isDebug;
    host.DebugChanged(isDebug);
    Changed();
}

void OptionsDesktop::ClickedOptionsHeader(bool comboHeld)
{
    // Clicks without the key combination are ignored and do not start the pause.
    if (!canClick || !comboHeld)
        return;
    // Further header clicks are ignored until the timer sets the flag again, so one gesture cannot
    // switch debug on and straight off.
    canClick = false;
    host.Timers().RunOnce(kHeaderTask, kHeaderClickPause, [this] { canClick = true; });
    // Switching on goes through the code input and EXT_SubmitPassword; switching off needs no
    // code.
    if (!isDebug) {
        view.debugCodeInput = true;
        view.debugCodeText = kDebugPlaceholder;
        Changed();
    } else {
        EnableDebug();
    }
}

void OptionsDesktop::SetDebugCodeText(const QString& text)
{
    view.debugCodeText = text;
    Changed();
}

void OptionsDesktop::EXT_SubmitPassword()
{
    // The entered code is wiped in both cases. After a wrong one the input stays open and shows
    // the placeholder again.
    if (CodeAccepted(view.debugCodeText, settings.debugCode, settings.debugCodeMd5)) {
        view.debugCodeInput = false;
        view.debugCodeText.clear();
        EnableDebug();
    } else {
        view.debugCodeText = kDebugPlaceholder;
        Changed();
    }
}

bool OptionsDesktop::ChangeDistribAlgor()
{
    // Flips the choice and returns the new one, so the caller need not ask for it separately.
    isNewDistribution = !isNewDistribution;
    return isNewDistribution;
}

// --- Accounts -------------------------------------------------------------------------------

void OptionsDesktop::ShowUsers()
{
    // The accounts part decides whether it may open; if it declines, the tab stays closed.
    if (!accounts.Open())
        return;
    qCInfo(lcOptions) << "Show users clicked";
    view.usersTab = true;
    view.accounts = accounts.GetView();
    Changed();
}

void OptionsDesktop::HideUsers()
{
    view.usersTab = false;
    // Closed before the copy, so the view does not keep a panel that is no longer open.
    accounts.ClosePanels();
    view.accounts = accounts.GetView();
    Changed();
}

} // namespace Quenrix
