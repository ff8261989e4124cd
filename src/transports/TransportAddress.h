#pragma once

#include "protocol/IQuenrix.h"
#include "protocol/ITransacter.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Quenrix {

// A `--transport` URI turned into a way to make one transport per worker: `hid` (default),
// `libusb`, `sim:N?...` (one in-process simulator shared by every transport) or
// `tcp://HOST:PORT` (the report bridge); or, for `native:PATH?transport=URI`, the device
// access of a native device library in place of the managed access layer.
struct TransportChoice {
    std::string uri;
    // Transports for the managed access layer; for a native library, a factory of null
    // transports (a layer over them fails every call with 1): use `access` instead.
    std::function<std::shared_ptr<ITransacter>()> make;
    // The native library's device access, already opened over its transport; null for the
    // managed transports.
    std::shared_ptr<IQuenrix> access;
};

// nullopt and a one-line reason for an unknown or malformed URI, or a transport that cannot
// be reached (the bridge refusing connections, the USB library failing to start, a native
// library that cannot be loaded, lacks an entry point or cannot open its transport).
// `nativeLibrary` is the library a `native:` URI without a path loads (a site's choice); empty
// means our own.
std::optional<TransportChoice> ChooseTransport(const std::string& uri, std::string* error,
                                               const std::string& nativeLibrary = {});

} // namespace Quenrix
