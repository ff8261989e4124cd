/*
 * Runs the bridge server on the loopback interface in front of a simulated fleet and talks to it
 * with the ordinary protocol client over TCP. Answers are compared with what the simulator reports
 * directly. The tests also cover parallel connections, a peer that sends a stray byte, stopping
 * while a client is connected, and a port that is already taken.
 */
#include "sim/BridgeServer.h"

#include "protocol/QuenrixMobile.h"
#include "protocol/TransacterSocket.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

namespace Quenrix::Sim {
namespace {

struct BridgeFixture : ::testing::Test {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<Simulator> simulator;
    std::unique_ptr<BridgeServer> server;

    void SetUp() override
    {
        SimConfig config;
        config.clusters = 2;
        config.devicesPerCluster = 3;
        simulator = std::make_shared<Simulator>(config, clock);
        server = std::make_unique<BridgeServer>(simulator);
        std::string error;
        // Port 0 lets the system choose a free port, so test runs do not collide. Client() asks
        // the server for the actual number, which is why listening has to succeed first.
        ASSERT_TRUE(server->Listen("127.0.0.1", 0, &error)) << error;
        ASSERT_NE(server->Port(), 0);
    }

    std::unique_ptr<QuenrixMobile> Client()
    {
        auto q = std::make_unique<QuenrixMobile>();
        q->SetTransacter(std::make_shared<TransacterSocket>("127.0.0.1", server->Port()));
        return q;
    }
};

TEST_F(BridgeFixture, TheFleetAnswersOverTcp)
{
    auto q = Client();
    std::vector<std::string> serials;
    ASSERT_EQ(q->GetClusters(serials), 2);
    const auto expected = simulator->ListSerials();
    ASSERT_EQ(serials.size(), expected.size());
    // Serials arrive over the protocol with a trailing zero byte that the simulator's own list
    // does not have, so it is added for the comparison.
    for (std::size_t i = 0; i < serials.size(); ++i)
        EXPECT_EQ(serials[i], expected[i] + '\0');

    std::vector<SDevice> devices;
    int n = 0;
    ASSERT_EQ(q->Enumerate({serials[0], 0}, devices, n), Result::Success);
    EXPECT_EQ(n, 3);
    for (const SDevice& d : devices) {
        SDeviceInfo info;
        ASSERT_EQ(q->GetDeviceInfo({serials[0], d.nAddress}, info), Result::Success);
        EXPECT_EQ(info.nSerial, d.nSerial);
        EXPECT_EQ(info, simulator->InfoOf(expected[0], d.nAddress));
    }
}

TEST_F(BridgeFixture, ConnectionsTalkToTheirOwnUnitsAtOnce)
{
    const auto serials = simulator->ListSerials();
    // Atomic because three threads may count failures at once. The lambda holds it by reference,
    // so all threads must be joined before it is read or goes out of scope.
    std::atomic<int> failures{0};
    auto poll = [&](std::string serial) {
        auto q = Client();
        for (int i = 0; i < 50; ++i) {
            SDeviceStatus ds;
            // With three devices per cluster, i % 3 stays within the existing addresses 0 to 2.
            // Two of the threads share the first unit, each over its own connection.
            if (q->GetDeviceStatus({serial + '\0', static_cast<std::uint8_t>(i % 3)}, ds)
                != Result::Success)
                ++failures;
        }
    };
    std::thread a(poll, serials[0]);
    std::thread b(poll, serials[1]);
    std::thread c(poll, serials[0]);
    a.join();
    b.join();
    c.join();
    EXPECT_EQ(failures, 0);
}

TEST_F(BridgeFixture, UnknownUnitsAndStrayBytesFailCleanly)
{
    auto q = Client();
    SDeviceStatus ds;
    EXPECT_EQ(q->GetDeviceStatus({"NOPE\0", 0}, ds), Result::ErrorIO);

    // A client that speaks something else is dropped; the server keeps serving others.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(server->Port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // With MSG_NOSIGNAL a connection that is already closed gives an error here instead of a
    // SIGPIPE that would end the test program.
    ASSERT_EQ(::send(fd, "Z", 1, MSG_NOSIGNAL), 1);
    char byte = 0;
    // This blocks until the server acts. A result of 0 is an orderly close, whereas a reply would
    // give 1 and an error -1.
    EXPECT_EQ(::recv(fd, &byte, 1, 0), 0); // closed by the server
    ::close(fd);
    std::vector<std::string> serials;
    auto again = Client();
    EXPECT_EQ(again->GetClusters(serials), 2);
}

TEST_F(BridgeFixture, StopEndsConnectedClients)
{
    auto q = Client();
    std::vector<std::string> serials;
    ASSERT_EQ(q->GetClusters(serials), 2);
    const auto started = std::chrono::steady_clock::now();
    // The client is still connected and idle, so Stop must not wait for it to leave. The
    // two-second limit would catch a stop that hangs for a while and then returns.
    server->Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    SDeviceStatus ds;
    EXPECT_EQ(q->GetDeviceStatus({serials[0], 0}, ds), Result::ErrorIO);
    server->Stop(); // twice is harmless
}

TEST(BridgeServer, ListenReportsAnAddressInUse)
{
    auto sim = std::make_shared<Simulator>(SimConfig{}, std::make_shared<ManualClock>());
    BridgeServer first(sim);
    ASSERT_TRUE(first.Listen("127.0.0.1", 0));
    BridgeServer second(sim);
    std::string error;
    // The first server is still in scope and holds the port, so the second one has to fail and
    // explain why in the error text.
    EXPECT_FALSE(second.Listen("127.0.0.1", first.Port(), &error));
    EXPECT_NE(error.find("cannot listen"), std::string::npos) << error;
}

} // namespace
} // namespace Quenrix::Sim
