/*
 * A worker thread fills a second store and reports through fields guarded by one mutex; the owner
 * polls them and, once done is set, joins the thread and adopts the result.
 */
#include "records/store/StoreLoader.h"

namespace Quenrix {

StoreLoader::StoreLoader(MainDataStorage& store)
    : target(store), loaded(std::make_unique<MainDataStorage>(store.GetOptions()))
{
    target.SetLoading(true);
    loaded->onProgress = [this](int percent) {
        std::lock_guard lock(mutex);
        state.percent = percent;
    };
    thread = std::thread([this] {
        const bool result = loaded->Load();
        std::lock_guard lock(mutex);
        ok = result;
        state.done = true;
    });
}

StoreLoader::~StoreLoader()
{
    // Without a takeover this waits for the whole load, as nothing cancels it.
    if (thread.joinable())
        thread.join();
    if (!taken)
        target.SetLoading(false);
}

StoreLoader::State StoreLoader::Poll() const
{
    std::lock_guard lock(mutex);
    return state;
}

bool StoreLoader::TakeOver()
{
    bool result = false;
    {
        std::lock_guard lock(mutex);
        if (!state.done || taken)
            return false;
        result = ok;
    }
    // Once joined, the worker no longer touches the loaded store.
    thread.join();
    loaded->onProgress = nullptr;
    target.Adopt(*loaded);
    taken = true;
    return result;
}

} // namespace Quenrix
