#pragma once

#include "app/delivery/DeliveryResult.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <optional>

// HL7 v2 messages to a laboratory system over MLLP: each message in a block (0x0B, the message,
// 0x1C 0x0D) on a connection of its own, opened for it and closed once its acknowledgement has
// come (a kept connection would have to tell a half-dead link from a slow receiver; one per
// message never has to). The acknowledgement must name the message's control id (MSH-10) in
// MSA-2; AA or CA delivers, AE, AR, CE and CR refuse. The wire-format helpers are pure functions
// over bytes; the client blocks its (worker) thread and is made, used and destroyed there.
namespace Quenrix {

class MllpClient {
public:
    struct Options {
        QString host;
        int port = 2575;
        bool tls = false;
        QString caFile;
        std::chrono::milliseconds connectTimeout{10'000};
        std::chrono::milliseconds ackTimeout{30'000};
    };

    explicit MllpClient(Options options);

    // Sends one ER7 message (segments ended by CR) and waits for its acknowledgement.
    DeliveryResult Send(const QByteArray& message, const DeliveryStop* stop = nullptr) const;

private:
    Options options;
};

// The message in its block.
QByteArray MllpFrame(const QByteArray& message);

// One block cut from the front of received bytes. Bytes before the start block are skipped.
struct MllpBlock {
    enum class State { NeedMore, Block, Invalid };
    State state = State::NeedMore;
    QByteArray content; // without the framing bytes (Block)
    QString error;      // why it is not a block (Invalid)
};
constexpr qsizetype kMaxMllpBlock = 1 << 20; // a longer acknowledgement is not one
MllpBlock MllpDeframe(const QByteArray& received);

// The fields of an acknowledgement that decide delivery.
struct MllpAck {
    QByteArray code;      // MSA-1: AA, AE, AR, CA, CE or CR
    QByteArray controlId; // MSA-2
    QString text;         // MSA-3 (cleaned), "" when absent
};
// nullopt with *error when the bytes are not an acknowledgement (no MSH first, no MSA, an
// unknown code). Segments may end in CR, LF or CR LF.
std::optional<MllpAck> ParseMllpAck(const QByteArray& content, QString* error);

// MSH-10 of an outgoing message; nullopt when there is none.
std::optional<QByteArray> Hl7ControlId(const QByteArray& message);

} // namespace Quenrix
