#include "services/assets/MeshAsset.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

AssetBundle::Asset MeshEntry(std::string bytes)
{
    return {"banner", "meshes/banner.mesh", AssetBundle::KindOfExtension("mesh"), std::move(bytes)};
}

TEST(MeshAssetTest, ATriangleListWithItsTextureCoordinates)
{
    const auto asset = MeshEntry(R"({"vertices": [[0, 0, 0], [1, 0, 0], [1, 2, 0], [0, 2, 0.5]],
        "uvs": [[0, 0], [1, 0], [1, 1], [0, 1]], "indices": [0, 1, 2, 0, 2, 3]})");
    EXPECT_EQ(asset.kind, AssetTraits<Engine::Mesh>::kKind);
    const std::shared_ptr<Engine::Mesh> mesh = AssetTraits<Engine::Mesh>::FromAsset(asset);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->name, "banner");
    ASSERT_EQ(mesh->vertices.size(), 4u);
    EXPECT_FLOAT_EQ(mesh->vertices[3].z, 0.5f);
    EXPECT_EQ(mesh->uvs.size(), 8u);
    EXPECT_EQ(mesh->indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_FLOAT_EQ(mesh->bounds().extents.y, 1.0f);
}

TEST(MeshAssetTest, BrokenEntriesGiveNoneAndNameTheField)
{
    struct Case {
        const char* name;
        std::string bytes;
        const char* field;
    };
    const Case cases[] = {
        {"not JSON", "{vertices", "not JSON"},
        {"not an object", "[1, 2]", "not an object"},
        {"no vertices", R"({"indices": []})", "vertices"},
        {"a vertex of two", R"({"vertices": [[0, 0]], "indices": []})", "vertices"},
        {"a text coordinate", R"({"vertices": [[0, "a", 0]], "indices": []})", "vertices"},
        {"uvs short", R"({"vertices": [[0, 0, 0], [1, 0, 0]], "uvs": [[0, 0]], "indices": []})", "uvs"},
        {"half a triangle", R"({"vertices": [[0, 0, 0], [1, 0, 0]], "indices": [0, 1]})", "indices"},
        {"an index past the end", R"({"vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "indices": [0, 1, 3]})",
         "indices"},
        {"a negative index", R"({"vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "indices": [0, 1, -1]})", "indices"},
        {"no indices", R"({"vertices": [[0, 0, 0]]})", "indices"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::LogCapture capture;
        EXPECT_EQ(AssetTraits<Engine::Mesh>::FromAsset(MeshEntry(c.bytes)), nullptr);
        EXPECT_EQ(capture.count(Engine::LogLevel::Error, "mesh meshes/banner.mesh"), 1);
        EXPECT_EQ(capture.count(Engine::LogLevel::Error, c.field), 1);
    }
}

TEST(MeshAssetTest, TooManyVerticesAreRefused)
{
    std::string bytes = R"({"indices": [], "vertices": [)";
    for (std::size_t i = 0; i <= AssetTraits<Engine::Mesh>::kMaxVertices; ++i)
        bytes += i ? ",[0,0,0]" : "[0,0,0]";
    bytes += "]}";
    Engine::LogCapture capture;
    EXPECT_EQ(AssetTraits<Engine::Mesh>::FromAsset(MeshEntry(bytes)), nullptr);
    EXPECT_EQ(capture.count(Engine::LogLevel::Error, "at most 65536"), 1);
}

} // namespace
