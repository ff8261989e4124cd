/*
 * Turns channel states, assay types and colour words into what the selected-device screen
 * displays, and fills its result area, temperature sign and firmware warning. The point handler
 * and the checkers hold no state; they write into the view of the SelectedDeviceDesktop passed to
 * them. HandlePoints leaves the decision to DecideSelectedResult, which in turn comes back here
 * for its wording through LegendOf, GetResultByEnum and DetectedLines. ThermoChecker has to run
 * before FirmwareChecker on each update, because the second reads the currentTermo that the first
 * stores.
 */
#include "app/screens/selected/SelectedDeviceHelpers.h"

#include "analysis/VirusChecker.h"
#include "app/cluster/GadgetElement.h"
#include "app/screens/selected/SelectedDeviceDesktop.h"
#include "app/screens/selected/SelectedDeviceState.h"
#include "records/QuenrixUtils.h"
#include "records/store/MainDataStorage.h"

namespace Quenrix {

QString SelectedDeviceHelpers::GetResultByEnum(SampleState sampleState, SampleState, AnalizType,
                                               bool isBluetooth, const Translator& tr)
{
    // On the desktop Negative, Invalid and Unknown all collapse into the untranslated "N/A"; only
    // the phone tells them apart.
    if (!isBluetooth)
        return sampleState == SampleState::Positive ? tr(QStringLiteral("positive"))
                                                    : QStringLiteral("N/A");
    switch (sampleState) {
    case SampleState::Negative:
        return tr(QStringLiteral("negative"));
    case SampleState::Positive:
        return tr(QStringLiteral("positive"));
    case SampleState::Valid:
        return tr(QStringLiteral("Valid"));
    case SampleState::Invalid:
        return tr(QStringLiteral("Invalid"));
    case SampleState::Unknown:
    case SampleState::None:
        return tr(QStringLiteral("unknown"));
    case SampleState::IPC_Valid:
        return tr(QStringLiteral("IPC_Valid"));
    case SampleState::IPC_Invalid:
        return tr(QStringLiteral("IPC_Invalid"));
    case SampleState::IPC_Unknown:
        return tr(QStringLiteral("IPC_Unknown"));
    }
    // Reached only by a value outside the listed states. With no default label, a compiler can
    // warn when a new state is left out above.
    return {};
}

QString SelectedDeviceHelpers::TypeNameKey(AnalizType type)
{
    const QString key = QuenrixUtils::GetNameKey(type);
    return key.isEmpty() ? QStringLiteral("none") : key;
}

QString SelectedDeviceHelpers::SetTypeNameLabel(AnalizType type, const Translator& tr)
{
    return tr(TypeNameKey(type));
}

QString SelectedDeviceHelpers::DetectedLines(const std::vector<ChannelType>& detected,
                                             const Translator& tr)
{
    QString lines;
    // A string_view need not end in a null byte, so its length is passed along with the pointer.
    for (std::string_view key : DetectedTargetKeys(detected))
        lines += tr(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())))
                 + QLatin1Char('\n');
    return lines;
}

std::optional<RgbColour> SelectedDeviceHelpers::SetColorElem(const QString& colour)
{
    // The match is exact and case-sensitive. DecideBattery sends "green" above 50 percent,
    // "yellow" from 21 to 50 and "red" from 20 down.
    if (colour == QLatin1String("green"))
        return RgbColour{175, 205, 84, 1.0};
    if (colour == QLatin1String("yellow"))
        return RgbColour{192, 255, 0, 1.0};
    if (colour == QLatin1String("red"))
        return RgbColour{255, 82, 0, 1.0};
    return std::nullopt;
}

QString SelectedDevicePointHandler::HandleLegendString(AnalizType type, int channel,
                                                       const QString& defString,
                                                       const GadgetElement& element,
                                                       const QString& legend, bool isBluetooth)
{
    const TestPtr& test = element.CurTest();
    if (!test || !test->sample)
        return legend + defString;
    return LegendOf(type, channel, defString, *test->sample, legend, isBluetooth);
}

QString SelectedDevicePointHandler::LegendOf(AnalizType type, int channel, const QString& defString,
                                             const Sample& sample, const QString& legend,
                                             bool isBluetooth)
{
    // The range test comes first because it guards the States index. An untyped or non-positive
    // channel keeps the caller's default.
    if (channel < 0 || channel >= kChannels || type == AnalizType::none
        || sample.States[channel] != SampleState::Positive)
        return legend + defString;
    const auto& time = sample.ThresholdTimes[channel];
    // A positive channel without a threshold time also falls back to defString, so a desktop
    // legend then ends in " - " and the word for positive.
    if (!time)
        return legend + defString;
    // The minute replaces defString rather than following it: legend "A" with minute 20 gives "A -
    // 20" on the desktop and "A 20" on the phone.
    return legend + (isBluetooth ? QStringLiteral(" ") : QStringLiteral(" - "))
           + QString::number(CqMinutes(*time));
}

void SelectedDevicePointHandler::HandlePoints(SelectedDeviceDesktop& screen, GadgetElement& element)
{
    auto& view = screen.view;
    // Kept for the whole method, since the facts are built from its raw pointer.
    const TestPtr test = element.CurTest();
    const SelectedDeviceFacts facts = screen.ResultFactsOf(element, test.get());
    const SelectedResult result = DecideSelectedResult(facts);
    // No curves means no test, a status other than in progress, finished or error, or too few
    // points: a count of 2 clears the area, 3 can fill it.
    if (!result.curves) {
        screen.ClearResult();
        return;
    }
    if (!facts.ble) {
        screen.SetupLegends(&element);
        const std::array<bool, 4> flags = screen.ShowFlags();
        // A channel whose legend is hidden keeps its previous curveShown value.
        for (int c = 0; c < 4; ++c)
            if (view.legendShown[c])
                view.curveShown[c] = flags[c];
    }
    view.graphPanel = true;
    view.legends = result.legends;
    view.resultText = result.text;
    // A run still in progress without a positive has empty text, so the button stays hidden.
    view.whyButton = !result.text.trimmed().isEmpty();
    screen.FillWhy(element);
    screen.RedrawCharts(element);
}

void ThermoChecker::Check(SelectedDeviceDesktop& screen, const GadgetElement& element)
{
    if (!screen.layout.hasTermoSign)
        return;
    auto& view = screen.view;
    // The device counts tenths of a degree Celsius. Every kind reports its battery charge,
    // so the thermo variant keeps its battery bar beside the temperature.
    view.batteryBorder = true;
    if (screen.host.TypeOf(element.uid) == 1) {
        view.termoSign = true;
        view.termoLabel =
            screen.T(QStringLiteral("temperature %1 °C")).arg(element.deviceStatus.uTemp / 10);
    } else {
        // Only the sign is switched off; termoLabel keeps its last text.
        view.termoSign = false;
    }
    screen.currentTermo = view.termoSign;
}

std::optional<int> FirmwareChecker::ActualFirmware(const QString& generation)
{
    if (generation == QLatin1String("132"))
        return MainDataStorage::ACTUAL_FIRMWARE;
    if (generation == QLatin1String("305"))
        return MainDataStorage::ACTUAL_FIRMWARE_NEW;
    if (generation == QLatin1String("1002"))
        return MainDataStorage::ACTUAL_FIRMWARE_LODRIXS;
    // Without a reference version Check makes no age comparison, so a known firmware of such a
    // generation raises no warning.
    return std::nullopt;
}

void FirmwareChecker::Check(SelectedDeviceDesktop& screen, const GadgetElement& element)
{
    if (!screen.layout.hasFirmwareWarning)
        return;
    auto& view = screen.view;
    const std::optional<int> firmware = screen.host.FirmwareOf(element.uid);
    if (!firmware) {
        view.firmwareWarning = true;
    } else {
        view.firmwareWarning = false;
        if (const auto generation = screen.host.FirmwareGenerationOf(element.uid)) {
            const std::optional<int> actual = ActualFirmware(*generation);
            // Strictly older only: firmware equal to the reference does not warn.
            if (actual && *firmware < *actual)
                view.firmwareWarning = true;
        }
    }
    // A shown temperature sign overrides both reasons to warn, even unknown firmware. It must come
    // before currentFirmware is stored, so that the stored value matches the view.
    if (screen.currentTermo)
        view.firmwareWarning = false;
    screen.currentFirmware = view.firmwareWarning;
}

} // namespace Quenrix
