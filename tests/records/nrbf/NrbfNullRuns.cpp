// Writes the null-run graphs of NullRunGraphs.h with our writer, built from scratch, as
// DIR/runs-N.bin: what BinaryFormatter must read back cell for cell.
#include "NullRunGraphs.h"

#include "records/nrbf/NrbfWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

int main(int argc, char** argv)
{
    using namespace Quenrix::Nrbf;
    if (argc != 2) {
        std::fprintf(stderr, "usage: nrbf_null_runs DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    for (const int n : NullRuns::kRuns) {
        auto written = Write(NullRuns::Make(n));
        if (!written.Ok()) {
            std::fprintf(stderr, "runs-%d: %s\n", n, written.GetError().ToString().c_str());
            return 1;
        }
        std::ofstream out(dir / ("runs-" + std::to_string(n) + ".bin"),
                          std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(written.Get().data()),
                  static_cast<std::streamsize>(written.Get().size()));
    }
    return 0;
}
