#pragma once

#include "records/SiteSettings.h"
#include "records/WizardCodeParser.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <iostream>

// The phone setting of quenrix-cli run, and the event lines both settings print.
namespace Quenrix {
class MainDataStorage;
}

namespace Quenrix::Cli {

using Json = nlohmann::ordered_json;

inline void EmitEvent(const Json& event)
{
    std::cout << event.dump(-1, ' ', false, Json::error_handler_t::replace) << std::endl;
}

struct PhoneRunOptions {
    QString transportUri; // ble, blesim:K?speed=F&seed=S&drops=P
    WizardSelectedPreset preset;
    QString sample;
    QString deviceKey; // empty: the first device found
    QString user;
    double timeout = 3600;
};

// Runs one test on one device over BLE; the exit code.
int RunPhone(MainDataStorage& store, const SiteSettings& settings, const PhoneRunOptions& options);

} // namespace Quenrix::Cli
