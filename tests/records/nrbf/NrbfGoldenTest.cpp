// Stores written by .NET's own BinaryFormatter (tests/records/interop) must read, and what
// we write from them must read back to the same graph.
#include "records/nrbf/NrbfReader.h"
#include "records/nrbf/NrbfWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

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

} // namespace
} // namespace Quenrix::Nrbf
