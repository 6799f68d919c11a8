#include "services/detail/LoaderRoutineHost.h"

#include "services/AssetbundleLoader.h"
#include "services/MainThreadQueue.h"
#include "services/detail/ComponentSingleton.h"

namespace ServicesDetail {

LoaderRoutineHost& LoaderRoutineHost::get()
{
    bool created = false;
    LoaderRoutineHost& host = componentSingleton<LoaderRoutineHost>("AssetLoaderRoutines", &created);
    if (created) {
        // A new run: a read that an earlier run left half-way holds nothing now.
        AssetbundleLoader::ResetAsyncState();
        MainThreadQueue::bindToCurrentRuntime();
    }
    return host;
}

} // namespace ServicesDetail
