#pragma once

#include "analysis/Sample.h"
#include "records/store/StoreRecords.h"

#include <QString>

#include <functional>
#include <optional>

// The result words, names and colours of the selected-device screen, the checks that fill
// its result area and its two indicators (old firmware, the Lodrix temperature). Called by
// SelectedDeviceDesktop; the word and name helpers also by the details and chart views.
namespace Quenrix {

class GadgetElement;
class SelectedDeviceDesktop;

using Translator = std::function<QString(const QString&)>;

// An opaque RGB colour, channels 0..255.
struct RgbColour {
    int r = 255;
    int g = 255;
    int b = 255;
    double alpha = 1.0;

    double RedF() const { return r / 255.0; }
    double GreenF() const { return g / 255.0; }
    double BlueF() const { return b / 255.0; }
    friend bool operator==(const RgbColour&, const RgbColour&) = default;
};

// The raw/smoothed choice of the chart views. Process-wide, like the multi-device legend
// switches: it survives screen changes and is read by the selected-device screen, the
// details screen and the report page.
struct ChartRawFlag {
    static inline bool isRaw = false;
};

class SelectedDeviceHelpers {
public:
    // The result word of a channel. The phone localizes every state; the desktop says
    // "positive" or the literal "N/A". The IPC state and the type are not consulted.
    static QString GetResultByEnum(SampleState sampleState, SampleState ipcSampleState,
                                   AnalizType anType, bool isBluetooth, const Translator& tr);
    // The localization key of a target's name; "none" for anything unknown.
    static QString TypeNameKey(AnalizType type);
    // The translated name a legend or type label shows.
    static QString SetTypeNameLabel(AnalizType type, const Translator& tr);
    // The translated lines of the detected targets, each ended by a line break.
    static QString DetectedLines(const std::vector<ChannelType>& detected, const Translator& tr);
    // The indicator colour of a colour word; nullopt (leave the colour) for other words.
    static std::optional<RgbColour> SetColorElem(const QString& colour);
};

// Fills the screen's result area and legends from the element's current test and has the
// curves redrawn; a device without a run to show gets none of them.
class SelectedDevicePointHandler {
public:
    void HandlePoints(SelectedDeviceDesktop& screen, GadgetElement& element);
    // `legend` with the channel's Cq minute appended when the channel is positive, otherwise
    // with `defString`.
    static QString HandleLegendString(AnalizType type, int channel, const QString& defString,
                                      const GadgetElement& element, const QString& legend,
                                      bool isBluetooth);
    // The same from the sample itself.
    static QString LegendOf(AnalizType type, int channel, const QString& defString,
                            const Sample& sample, const QString& legend, bool isBluetooth);
};

// The second hardware variant shows its temperature instead of the battery frame.
class ThermoChecker {
public:
    void Check(SelectedDeviceDesktop& screen, const GadgetElement& element);
};

// Warns when the device's firmware is unknown or older than the current one of its
// generation.
class FirmwareChecker {
public:
    // The current firmware of a generation; nullopt for generations we do not track.
    static std::optional<int> ActualFirmware(const QString& generation);
    void Check(SelectedDeviceDesktop& screen, const GadgetElement& element);
};

} // namespace Quenrix
