#pragma once

#include "records/store/MainDataStorage.h"

#include <memory>
#include <mutex>
#include <thread>

// Loads a data store on a thread of its own, so that a window can show at once however large
// the archive. The loading happens in a second instance of the store; the one the application
// uses refuses saves meanwhile and takes the result over (TakeOver) on its own thread once
// Poll says it is done, which also registers it as MainDataStorage::Self(): the core's start-up
// waits for exactly that.
namespace Quenrix {

class StoreLoader {
public:
    struct State {
        int percent = 0; // how far the load has come, 0 to 100
        bool done = false;
    };

    // Starts loading the files of `target`'s options; `target` must outlive the loader.
    explicit StoreLoader(MainDataStorage& target);
    ~StoreLoader();
    StoreLoader(const StoreLoader&) = delete;
    StoreLoader& operator=(const StoreLoader&) = delete;

    State Poll() const;
    // Once done, on `target`'s thread: Init's result, with `target` holding what was loaded
    // (its Problems() say why when false). Nothing before the load is done.
    bool TakeOver();

private:
    MainDataStorage& target;
    std::unique_ptr<MainDataStorage> loaded;
    mutable std::mutex mutex;
    State state;
    bool ok = false;
    bool taken = false;
    std::thread thread;
};

} // namespace Quenrix
