// Archives tests (or replaces the whole store) in a loop and prints the number of each one
// as soon as the store reports it saved, for StoreKillTest to kill at any moment.
#include "records/store/MainDataStorage.h"
#include "records/store/StoreCrashRecords.h"

#include <cstdio>
#include <cstring>

using namespace Quenrix;

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[2]);
    if (std::strcmp(argv[1], "import") == 0) {
        for (int i = 0;; ++i) {
            QString error;
            if (!MainDataStorage::ReplaceFiles(folder, CrashImportSet(i % 2), &error))
                return std::fprintf(stderr, "%s\n", qPrintable(error)), 1;
            std::printf("%d\n", i);
            std::fflush(stdout);
        }
    }
    MainDataStorage store({folder, kCrashAdminDigest, false, {}});
    if (!store.Init())
        return std::fprintf(stderr, "%s\n", qPrintable(store.Problems().front().reason)), 1;
    int n = static_cast<int>(store.progress.completedTests.size());
    for (;;) {
        ++n;
        store.basicParamsData.default_code = QString::number(n);
        if (!store.SaveDataVersion())
            return 1;
        store.progress.completedTests.push_back(CrashTest(n));
        if (n % 5 == 0 && n > 3)
            store.progress.completedTests[static_cast<std::size_t>(n / 2)]->showMarker = false;
        if (!store.SaveGameProgress())
            return std::fprintf(stderr, "%s\n", qPrintable(store.LastError())), 1;
        std::printf("%d\n", n);
        std::fflush(stdout);
    }
}
