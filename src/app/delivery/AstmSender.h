#pragma once

#include "app/delivery/DeliveryResult.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <vector>

// ASTM records (H, P, O, R, ..., L; one line each, without its CR) to a laboratory system over
// the low-level protocol on TCP, as the sending instrument: ENQ until the receiver ACKs (NAK is
// "busy": wait, ask again; ENQ back is contention, which the receiver yields: wait, ask again),
// then one or more frames per record (STX, frame number 1..7,0,1,..., at most 240 characters of
// text, ETB between the parts of a long record or ETX at its end, the checksum as two hex digits,
// CR LF), each sent again on NAK up to six times in all, and EOT. One session per call on a
// connection of its own. Blocks its (worker) thread; made, used and destroyed there.
namespace Quenrix {

class AstmSender {
public:
    struct Options {
        QString host;
        int port = 0;
        std::chrono::milliseconds connectTimeout{10'000};
        std::chrono::milliseconds replyTimeout{15'000};   // for the answer to ENQ or a frame
        std::chrono::milliseconds busyDelay{10'000};      // after NAK to ENQ
        std::chrono::milliseconds contentionDelay{1'000}; // after ENQ answered by ENQ
        int establishAttempts = 6;                        // ENQs per session, then retry later
        int frameAttempts = 6;                            // sends of one frame, then abort
    };

    explicit AstmSender(Options options);

    DeliveryResult Send(const std::vector<QByteArray>& records,
                        const DeliveryStop* stop = nullptr) const;

private:
    Options options;
};

// The checksum of a frame's text part: the sum, modulo 256, of the bytes from the frame number
// through ETB or ETX, as two upper-case hex digits.
QByteArray AstmChecksum(const QByteArray& numberTextAndEnd);

// The frames of a session's records, numbered from 1. A record holding a byte the low-level
// protocol reserves (control characters) makes the list empty with *error set.
constexpr int kAstmMaxFrameText = 240;
std::vector<QByteArray> AstmFrames(const std::vector<QByteArray>& records, QString* error);

} // namespace Quenrix
