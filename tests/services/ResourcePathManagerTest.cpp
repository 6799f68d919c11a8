#include "services/config/ResourcePathManager.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

namespace {

TEST(ResourcePathManagerTest, PathsThatLeaveTheDataFolderAreRefused)
{
    const ResourcePathManager& paths = ResourcePathManager::Instance();
    const std::string root = paths.GetPersistentDataPath();
    for (const char* path : {"../secret.bundle", "ui/../../secret", "/etc/passwd"}) {
        SCOPED_TRACE(path);
        Engine::LogCapture log;
        EXPECT_EQ(paths.GetLoadPath(path, true), "");
        EXPECT_EQ(paths.CheckFilePath(root, path), "");
        EXPECT_EQ(log.count(Engine::LogLevel::Error, "leaves the data folder"), 2);
    }
    EXPECT_EQ(paths.GetLoadPath("ui/start", true), root + "AssetBundle/ui/start");
}

} // namespace
