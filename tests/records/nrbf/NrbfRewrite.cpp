// Reads the store files of one folder with our MS-NRBF reader and writes them with our
// writer into another, so that .NET's BinaryFormatter can be asked to read what we wrote.
#include "records/nrbf/NrbfReader.h"
#include "records/nrbf/NrbfWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: nrbf_rewrite FROM_DIR TO_DIR\n");
        return 2;
    }
    const std::filesystem::path from = argv[1];
    const std::filesystem::path to = argv[2];
    std::filesystem::create_directories(to);
    for (const char* name : {"dv.dat", "gp.dat", "cf.dat"}) {
        std::ifstream in(from / name, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                              std::istreambuf_iterator<char>()};
        auto graph = Quenrix::Nrbf::Read(bytes);
        if (!graph.Ok()) {
            std::fprintf(stderr, "%s: %s\n", name, graph.GetError().ToString().c_str());
            return 1;
        }
        auto written = Quenrix::Nrbf::Write(graph.Get());
        if (!written.Ok()) {
            std::fprintf(stderr, "%s: %s\n", name, written.GetError().ToString().c_str());
            return 1;
        }
        std::ofstream out(to / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(written.Get().data()),
                  static_cast<std::streamsize>(written.Get().size()));
    }
    return 0;
}
