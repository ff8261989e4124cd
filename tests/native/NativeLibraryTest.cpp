// libquenrix through its binding: the devices of a simulated fleet, argument checks at the C
// boundary, a missing library or entry point, and calls from several threads while the
// context is reopened.
#include "protocol/QuenrixDll.h"
#include "protocol/QuenrixNative.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace Quenrix {
namespace {

// The function-local static is built once, on the first call, and each later call hands out the
// same object. Tests that use it therefore share one loaded library and the context opened in it.
std::shared_ptr<QuenrixDll> OurLibrary()
{
    static auto dll = std::make_shared<QuenrixDll>(QX_TEST_LIBRARY);
    return dll;
}

// Two clusters of three devices, read once at the opening.
class NativeLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        // A fatal failure here keeps the test body from running, so the tests can rely on an open
        // context.
        ASSERT_TRUE(access.Open(&error)) << error;
    }

    QuenrixNative access{OurLibrary(), "sim:2?devices=3"};
};

TEST_F(NativeLibrary, ListsTheSimulatedClustersAndTheirDevices)
{
    std::vector<std::string> serials;
    ASSERT_EQ(access.GetClusters(serials), 2);
    EXPECT_EQ(serials, (std::vector<std::string>{"QXM0001", "QXM0002"})); // no trailing NUL

    for (const std::string& serial : serials) {
        std::vector<SDevice> devices;
        int count = 0;
        ASSERT_EQ(access.Enumerate({serial, 0}, devices, count), Result::Success);
        ASSERT_EQ(count, 3);
        // Addresses count up from 0 in each cluster, and the serial number in a device's info must
        // match the one Enumerate listed for it.
        for (int a = 0; a < 3; ++a) {
            EXPECT_EQ(devices[a].nAddress, a);
            SDeviceInfo info;
            ASSERT_EQ(access.GetDeviceInfo({serial, devices[a].nAddress}, info), Result::Success);
            EXPECT_EQ(info.nSerial, devices[a].nSerial);
            // Unlike the cluster serials, this string keeps its trailing NUL, so the size of 9 is
            // eight characters plus the terminator.
            EXPECT_EQ(info.szMfgSerial.size(), 9u);
            EXPECT_EQ(info.szMfgSerial.back(), '\0');
            SDeviceStatus status;
            ASSERT_EQ(access.GetDeviceStatus({serial, devices[a].nAddress}, status),
                      Result::Success);
            EXPECT_EQ(status.status, DeviceStatus::Available);
            EXPECT_EQ(status.assayStatus, AssayStatus::Injected);
        }
        // The block form reads three consecutive devices from address 0 in one call.
        std::vector<SDeviceStatus> all;
        ASSERT_EQ(access.GetDeviceStatus({serial, 0}, 3, all), Result::Success);
        EXPECT_EQ(all.size(), 3u);
    }
}

TEST_F(NativeLibrary, AnswersUnknownClustersAndAddressesWithError)
{
    SDeviceStatus status;
    EXPECT_EQ(access.GetDeviceStatus({"NOPE", 0}, status), Result::Error);
    // Three devices occupy addresses 0 to 2, so 3 is the first one past the end.
    EXPECT_EQ(access.GetDeviceStatus({"QXM0001", 3}, status), Result::Error);
    std::vector<SDeviceStatus> all;
    // Four devices from address 0 would reach address 3. The whole request fails and the vector
    // stays empty, rather than holding the three that exist.
    EXPECT_EQ(access.GetDeviceStatus({"QXM0001", 0}, 4, all), Result::Error);
    EXPECT_TRUE(all.empty());
    EXPECT_EQ(access.Start({"NOPE", 0}, 60, 6500), S_Result::NotReady);
}

TEST_F(NativeLibrary, RefusesNullBuffersAndKeepsToTheCapacityGiven)
{
    // These calls skip the QuenrixNative wrapper and reach the C functions with raw pointers. They
    // work on the context the fixture opened, because access holds this same library object.
    QuenrixDll& dll = *OurLibrary();
    const QX_SAddress master{"QXM0001", 0};
    EXPECT_EQ(dll.GetDeviceStatus(master, nullptr), QX_ERROR_IO);
    EXPECT_EQ(dll.GetDeviceInfo(master, nullptr), QX_ERROR_IO);
    EXPECT_EQ(dll.Enumerate(master, nullptr, nullptr), QX_ERROR_IO);
    // Starting from 7 shows that the refused call really sets the count to zero, rather than
    // leaving it alone.
    std::uint16_t got = 7;
    EXPECT_EQ(dll.GetPoints(master, 0, 0, 5, nullptr, &got), QX_ERROR_IO);
    EXPECT_EQ(got, 0);
    EXPECT_EQ(dll.WriteAssay(master, nullptr), QX_ERROR_IO);

    // The count goes in as the capacity and comes out as the size of the cluster. With a capacity
    // of 1 the second record must keep its 0xDEAD marker, although 3 is reported.
    QX_SDevice records[2] = {};
    records[1].nSerial = 0xDEAD;
    std::uint8_t cnt = 1;
    ASSERT_EQ(dll.Enumerate(master, records, &cnt), QX_SUCCESS);
    EXPECT_EQ(cnt, 3); // the cluster's count; only the one record asked for is written
    EXPECT_NE(records[0].nSerial, 0u);
    EXPECT_EQ(records[1].nSerial, 0xDEADu);

    EXPECT_EQ(dll.GetClusters(nullptr, 0), 2u);
    QX_Text id{};
    dll.GetCluster(1, &id);
    EXPECT_STREQ(id.text, "QXM0002");
    // Index 2 is one past the last cluster. The buffer still holds "QXM0002" from the call before,
    // so an empty string proves that it was cleared.
    dll.GetCluster(2, &id);
    EXPECT_STREQ(id.text, "");
}

TEST(NativeLibraryOpen, RefusesBadAndNativeTransportsWithAReason)
{
    QuenrixDll& dll = *OurLibrary();
    for (const char* transport : {"bogus:1", "native:?transport=sim:1", "tcp://nohost"}) {
        // A fresh buffer for each transport, so that the reason for one refusal cannot pass for
        // the next.
        QX_Text error{};
        EXPECT_NE(dll.Open(transport, &error), 0) << transport;
        EXPECT_NE(std::string(error.text), "") << transport;
    }
    // With no transport and no place for a reason, the call must still return a failure instead of
    // writing through null.
    EXPECT_NE(dll.Open(nullptr, nullptr), 0);
    dll.Close();
}

// An installation keeps the library in <prefix>/lib/<triplet>, a build tree in ../lib; the
// first of the two that exists wins, and neither leaves the choice to the system's search.
TEST(NativeLibraryPath, TheMultiarchFolderComesBeforeTheBuildTreesLib)
{
    namespace fs = std::filesystem;
    // With an empty triplet both candidates would be the same path, and the order could not be
    // tested.
    if (std::string_view(QX_TEST_LIBRARY_ARCHITECTURE).empty())
        GTEST_SKIP() << "this toolchain names no multiarch triplet";
    const fs::path root = fs::path(::testing::TempDir()) / "qx_library_beside";
    // Files left by an interrupted run would make the first check find a library where none is
    // expected.
    fs::remove_all(root);
    fs::create_directories(root / "bin");
    const std::string bin = (root / "bin").string() + "/";
    EXPECT_EQ(QuenrixDll::LibraryBeside(bin), "");

    // Creates the folders and a one-byte file, then returns its normalized path. The content is no
    // loadable library, so the search has to go by the file's existence alone. The temporary
    // stream is closed at the end of its statement, before the path is used.
    auto place = [](const fs::path& file) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "x";
        return file.lexically_normal().string();
    };
    const std::string plain = place(root / "lib" / "libquenrix.so.0");
    // Both sides are normalized, so a result spelled with ".." still compares equal to the direct
    // path.
    EXPECT_EQ(fs::path(QuenrixDll::LibraryBeside(bin)).lexically_normal().string(), plain);
    const std::string multiarch =
        place(root / "lib" / QX_TEST_LIBRARY_ARCHITECTURE / "libquenrix.so.0");
    EXPECT_EQ(fs::path(QuenrixDll::LibraryBeside(bin)).lexically_normal().string(), multiarch);
    // With the build tree's copy gone, the multiarch one must be found on its own, not merely
    // preferred.
    fs::remove(plain);
    EXPECT_EQ(fs::path(QuenrixDll::LibraryBeside(bin)).lexically_normal().string(), multiarch);
    fs::remove_all(root);
}

TEST(NativeLibraryMissing, ALibraryThatCannotBeLoadedIsNamed)
{
    // Constructing the object with a bad path does not fail; Load reports it, and Error must
    // contain the path.
    auto dll = std::make_shared<QuenrixDll>("/nonexistent/libnothing.so");
    EXPECT_FALSE(dll->Load());
    EXPECT_NE(dll->Error().find("/nonexistent/libnothing.so"), std::string::npos);
    // Calls on a library that did not load return a failure value instead of crashing: zero
    // clusters here, and a Stop result of 1 further down.
    EXPECT_EQ(dll->GetClusters(nullptr, 0), 0u);
    QuenrixNative access(dll, "sim:1");
    std::string error;
    EXPECT_FALSE(access.Open(&error));
    EXPECT_NE(error.find("/nonexistent/libnothing.so"), std::string::npos);
    EXPECT_EQ(access.Stop({"X", 0}), static_cast<S_Result>(1));
}

TEST(NativeLibraryMissing, AMissingEntryPointIsNamedAndItsCallsFail)
{
    auto dll = std::make_shared<QuenrixDll>(QX_TEST_INCOMPLETE);
    // A missing device entry does not make Load fail. It is listed in MissingDeviceEntries, and
    // the entries that were found stay usable, as the calls below show.
    ASSERT_TRUE(dll->Load()) << dll->Error();
    EXPECT_EQ(dll->MissingDeviceEntries(), std::vector<QuenrixDll::Entry>{QuenrixDll::Entry::Stop});
    QuenrixNative access(dll, "sim:1");
    std::string error;
    ASSERT_TRUE(access.Open(&error)) << error;
    std::vector<std::string> serials;
    EXPECT_EQ(access.GetClusters(serials), 1);
    EXPECT_EQ(access.ResetErrors({"STUB", 0}), E_Result::Success);
    EXPECT_EQ(access.Stop({"STUB", 0}), static_cast<S_Result>(1));
    // The error text is read after the failed Stop and must name the exported symbol, so a user
    // can tell which function the library lacks.
    EXPECT_NE(dll->Error().find("QX_Stop"), std::string::npos) << dll->Error();
}

// Readers and writers on every entry point while another thread closes and reopens the
// context: each call finishes on the context it started on, none crashes or races.
TEST(NativeLibraryThreads, CallsFromManyThreadsWhileTheContextIsReopened)
{
    QuenrixDll& dll = *OurLibrary();
    QX_Text error{};
    ASSERT_EQ(dll.Open("sim:2?devices=3", &error), 0) << error.text;
    std::atomic<bool> stop{false};
    std::atomic<int> unexpected{0};
    // A call that falls between Close and Open may find no context, so QX_ERROR is accepted beside
    // success. Other codes are counted in an atomic, since four threads report here, and checked
    // once they have ended.
    auto expectKnown = [&](QX_Result r) {
        if (r != QX_SUCCESS && r != QX_ERROR)
            ++unexpected;
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            // The threads get QXM0002 address 0, QXM0001 address 1, QXM0002 address 2 and QXM0001
            // address 0: four different devices, two on each cluster, so calls meet within a
            // cluster and across both.
            const QX_SAddress adr{t % 2 ? "QXM0001" : "QXM0002", static_cast<uint8_t>(t % 3)};
            while (!stop) {
                QX_Text ids[4];
                dll.GetClusters(ids, 4);
                QX_SDevice records[8];
                std::uint8_t cnt = 8;
                expectKnown(dll.Enumerate(adr, records, &cnt));
                QX_SDeviceStatus status;
                expectKnown(dll.GetDeviceStatus(adr, &status));
                QX_Point points[16];
                std::uint16_t got = 0;
                expectKnown(dll.GetPoints(adr, 0, 0, 16, points, &got));
                expectKnown(dll.SetDisplayedData(adr, QX_DISPLAY_LINE_NUMBER, 0, 7, 0, 0));
                expectKnown(dll.ResetErrors(adr));
            }
        });
    }
    // Each round leaves a short gap without a context while the four threads keep calling.
    for (int round = 0; round < 3; ++round) {
        dll.Close();
        ASSERT_EQ(dll.Open("sim:2?devices=3", &error), 0) << error.text;
    }
    // The flag must be set before the joins, since the loops end on nothing else. The final Close
    // and the check of the counter wait until no thread is calling.
    stop = true;
    for (std::thread& thread : threads)
        thread.join();
    dll.Close();
    EXPECT_EQ(unexpected, 0);
}

} // namespace
} // namespace Quenrix
