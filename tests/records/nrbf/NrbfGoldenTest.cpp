// Stores written by .NET's own BinaryFormatter (tests/records/interop) must read, and what
// we write from them must read back to the same graph.
#include "NullRunGraphs.h"

#include "records/nrbf/NrbfReader.h"
#include "records/nrbf/NrbfWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace Quenrix::Nrbf {
namespace {

std::vector<std::uint8_t> Slurp(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(NrbfGolden, BinaryFormatterStoresReadAndRoundTrip)
{
    const std::filesystem::path root = QX_STORE_FIXTURES;
    int files = 0;
    for (const char* variant : {"default", "rich", "rich-autoprops"}) {
        for (const char* name : {"dv.dat", "gp.dat", "cf.dat"}) {
            SCOPED_TRACE(std::string(variant) + "/" + name);
            const auto bytes = Slurp(root / variant / name);
            ASSERT_FALSE(bytes.empty());
            auto graph = Read(bytes);
            ASSERT_TRUE(graph.Ok()) << graph.GetError().ToString();
            auto written = Write(graph.Get());
            ASSERT_TRUE(written.Ok()) << written.GetError().ToString();
            auto again = Read(written.Get());
            ASSERT_TRUE(again.Ok()) << again.GetError().ToString();
            EXPECT_TRUE(graph.Get() == again.Get());
            ++files;
        }
    }
    EXPECT_EQ(files, 9);
}

// The sections "== runs-N.bin" of the dump BinaryFormatter gave of its own streams.
std::string NullRunDump(int n)
{
    const auto bytes = Slurp(std::filesystem::path(QX_NRBF_FIXTURES) / "null-runs" / "dump.txt");
    const std::string dump(bytes.begin(), bytes.end());
    const std::string title = "== runs-" + std::to_string(n) + ".bin\n";
    const std::size_t from = dump.find(title);
    if (from == std::string::npos)
        return "missing " + title;
    const std::size_t to = dump.find("== ", from + title.size());
    return dump.substr(from + title.size(),
                       to == std::string::npos ? to : to - from - title.size());
}

// Null runs in grids, lists, jagged and object arrays: every cell of BinaryFormatter's stream
// reads in place, our writer gives back its very bytes, and our own graph has the same cells.
TEST(NrbfGolden, NullRunsAsBinaryFormatterWritesThem)
{
    for (const int n : NullRuns::kRuns) {
        SCOPED_TRACE("runs of " + std::to_string(n));
        const auto bytes = Slurp(std::filesystem::path(QX_NRBF_FIXTURES) / "null-runs"
                                 / ("runs-" + std::to_string(n) + ".bin"));
        auto graph = Read(bytes);
        ASSERT_TRUE(graph.Ok()) << graph.GetError().ToString();
        const std::string expected = NullRunDump(n);
        EXPECT_EQ(NullRuns::Render(graph.Get()), expected);
        EXPECT_EQ(NullRuns::Render(NullRuns::Make(n)), expected);
        auto written = Write(graph.Get());
        ASSERT_TRUE(written.Ok()) << written.GetError().ToString();
        EXPECT_TRUE(written.Get() == bytes);
    }
}

} // namespace
} // namespace Quenrix::Nrbf
