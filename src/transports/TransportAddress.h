#pragma once

#include "protocol/ITransacter.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Quenrix {

// A `--transport` URI turned into a way to make one transport per worker: `hid` (default),
// `libusb`, `sim:N?...` (one in-process simulator shared by every transport) or
// `tcp://HOST:PORT` (the report bridge).
struct TransportChoice {
    std::string uri;
    std::function<std::shared_ptr<ITransacter>()> make;
};

// nullopt and a one-line reason for an unknown or malformed URI, or a transport that cannot
// be reached (the bridge refusing connections, the USB library failing to start).
std::optional<TransportChoice> ChooseTransport(const std::string& uri, std::string* error);

} // namespace Quenrix
