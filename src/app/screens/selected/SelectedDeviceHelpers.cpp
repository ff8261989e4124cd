#include "app/screens/selected/SelectedDeviceHelpers.h"

#include "analysis/VirusChecker.h"
#include "app/cluster/GadgetElement.h"
#include "app/screens/selected/SelectedDeviceDesktop.h"
#include "records/QuenrixUtils.h"
#include "records/store/MainDataStorage.h"

namespace Quenrix {

QString SelectedDeviceHelpers::GetResultByEnum(SampleState sampleState, SampleState, AnalizType,
                                               bool isBluetooth, const Translator& tr)
{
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
    for (std::string_view key : DetectedTargetKeys(detected))
        lines += tr(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())))
                 + QLatin1Char('\n');
    return lines;
}

std::optional<RgbColour> SelectedDeviceHelpers::SetColorElem(const QString& colour)
{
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
    if (channel < 0 || channel >= kChannels || type == AnalizType::none || !test || !test->sample
        || test->sample->States[channel] != SampleState::Positive)
        return legend + defString;
    const auto& time = test->sample->ThresholdTimes[channel];
    if (!time)
        return legend + defString;
    return legend + (isBluetooth ? QStringLiteral(" ") : QStringLiteral(" - "))
           + QString::number(CqMinutes(*time));
}

void SelectedDevicePointHandler::HandlePoints(SelectedDeviceDesktop& screen, GadgetElement& element)
{
    auto& view = screen.view;
    const TestPtr test = element.CurTest();
    if (element.deviceStatus.uCntPoints <= 2 || !test || !test->sample) {
        view.graphPanel = false;
        return;
    }
    const bool ble = screen.host.IsBluetooth();
    const Translator tr = [&screen](const QString& key) { return screen.T(key); };
    const std::array<AnalizType, 4> types{test->type1, test->type2, test->type3, test->type4};

    if (!ble) {
        screen.SetupLegends(&element);
        const std::array<bool, 4> flags = screen.ShowFlags();
        for (int c = 0; c < 4; ++c)
            if (view.legendShown[c])
                view.curveShown[c] = flags[c];
    }
    view.graphPanel = true;
    for (int c = 0; c < 4; ++c)
        view.legends[c] = SelectedDeviceHelpers::SetTypeNameLabel(types[c], tr);
    if (!ble) {
        for (int c = 0; c < 4; ++c) {
            const QString def = QStringLiteral(" - ")
                                + SelectedDeviceHelpers::GetResultByEnum(
                                    test->sample->States[c], SampleState::None, types[c], ble, tr);
            view.legends[c] = HandleLegendString(types[c], c, def, element, view.legends[c], ble);
        }
    }

    view.resultText.clear();
    const Verdict verdict = DetermineVerdict(&*test->sample, QuenrixUtils::ChannelTypesOf(*test),
                                             screen.host.Store().basicParamsData.isThreeCovidNew);
    const QString lines = SelectedDeviceHelpers::DetectedLines(
        verdict.detected, [&screen](const QString& key) { return screen.T(key); });
    const QString result = screen.T(QStringLiteral("_result"));
    const bool empty = verdict.detected.empty();
    const DeviceStatus status = element.deviceStatus.status;
    if (status == DeviceStatus::Finished || status == DeviceStatus::Error) {
        if (!ble) {
            if (empty && verdict.isValid)
                view.resultText = result + QStringLiteral("\n\n") + screen.T("finalMinus");
            else if (empty)
                view.resultText = result + QStringLiteral("\n\n") + screen.T("covid19invalid")
                                  + QLatin1Char('\n') + screen.T("final Invalid");
            else
                view.resultText = result + QStringLiteral("\n\n") + lines + QLatin1Char('\n')
                                  + screen.T("finalPlus");
        } else if (empty) {
            view.resultText = result + QLatin1Char('\n')
                              + screen.T(verdict.isValid ? QStringLiteral("finalMinus")
                                                         : QStringLiteral("covid19invalid"));
        } else {
            view.resultText = result + QLatin1Char('\n') + lines + screen.T("finalPlus");
        }
    } else if (status == DeviceStatus::InProgress && !empty) {
        view.resultText = result + QLatin1Char('\n') + lines + screen.T("finalPlus");
    }
    screen.RedrawCharts(element);
}

void ThermoChecker::Check(SelectedDeviceDesktop& screen, const GadgetElement& element)
{
    if (!screen.layout.hasTermoSign)
        return;
    auto& view = screen.view;
    if (screen.host.TypeOf(element.uid) == 1) {
        view.termoSign = true;
        view.termoLabel = QString::number(element.deviceStatus.uTemp / 10);
        view.batteryBorder = false;
    } else {
        view.termoSign = false;
        view.batteryBorder = true;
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
            if (actual && *firmware < *actual)
                view.firmwareWarning = true;
        }
    }
    if (screen.currentTermo)
        view.firmwareWarning = false;
    screen.currentFirmware = view.firmwareWarning;
}

} // namespace Quenrix
