/*
 * Builds an engine mesh from a JSON entry, checking sizes and types before values are used. The
 * vertices must be read first, because both the uvs and the indices are checked against their
 * number. Any failure returns null and drops the partly filled mesh.
 */
#include "services/assets/MeshAsset.h"

#include "services/util/EngineTools.h"

#include "engine/JsonText.h"

#include <optional>
#include <string>

namespace {

// Every element of `list` an array of `width` numbers, appended to `out`.
bool ReadRows(const nlohmann::json& list, std::size_t width, std::size_t most, std::vector<float>& out)
{
    // The size limit comes before the reserve below, so an oversized list cannot ask for a huge
    // allocation. On false, `out` may already hold some rows, and callers must discard it.
    if (!list.is_array() || list.size() > most)
        return false;
    out.reserve(list.size() * width);
    for (const nlohmann::json& row : list) {
        if (!row.is_array() || row.size() != width)
            return false;
        for (const nlohmann::json& v : row) {
            if (!v.is_number())
                return false;
            out.push_back(v.get<float>());
        }
    }
    return true;
}

} // namespace

std::shared_ptr<Engine::Mesh> AssetTraits<Engine::Mesh>::FromAsset(const AssetBundle::Asset& asset)
{
    auto fail = [&](const std::string& why) -> std::shared_ptr<Engine::Mesh> {
        EngineTools::LogError("mesh " + asset.entryName + ": " + why);
        return nullptr;
    };
    std::string error;
    const std::optional<nlohmann::json> json = Engine::JsonText::Parse(asset.bytes, error);
    if (!json)
        return fail("not JSON: " + error);
    if (!json->is_object())
        return fail("not an object");
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->name = asset.name;
    const auto vertices = json->find("vertices");
    std::vector<float> xyz;
    if (vertices == json->end() || !ReadRows(*vertices, 3, kMaxVertices, xyz))
        return fail("field vertices is not a list of at most " + std::to_string(kMaxVertices) + " [x, y, z]");
    // ReadRows accepted only rows of three, so the length is a multiple of 3: six floats give two
    // vertices.
    for (std::size_t i = 0; i < xyz.size(); i += 3)
        mesh->vertices.push_back({xyz[i], xyz[i + 1], xyz[i + 2]});
    if (const auto uvs = json->find("uvs"); uvs != json->end()) {
        // The uvs stay flat, two floats per vertex: 4 vertices need exactly 8.
        if (!ReadRows(*uvs, 2, kMaxVertices, mesh->uvs) || mesh->uvs.size() != 2 * mesh->vertices.size())
            return fail("field uvs is not one [u, v] per vertex");
    }
    const auto indices = json->find("indices");
    if (indices == json->end() || !indices->is_array() || indices->size() > kMaxIndices || indices->size() % 3 != 0)
        return fail("field indices is not a list of whole triangles (at most " + std::to_string(kMaxIndices) +
                    " indices)");
    mesh->indices.reserve(indices->size());
    for (const nlohmann::json& index : *indices) {
        // The unsigned test refuses -1 and 1.5. With 4 vertices, 3 is the highest index accepted;
        // with none, every index fails.
        if (!index.is_number_unsigned() || index.get<std::uint64_t>() >= mesh->vertices.size())
            return fail("field indices names a vertex that does not exist");
        // The narrowing loses nothing, since the index is below the vertex count, at most 65536.
        mesh->indices.push_back(static_cast<std::uint32_t>(index.get<std::uint64_t>()));
    }
    return mesh;
}
