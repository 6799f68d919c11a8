#pragma once
// Meshes as bundle assets: a ".mesh" entry (binary kind) holding a JSON
// object with "vertices" ([[x, y, z], ...]), optional "uvs" ([[u, v], ...],
// one pair per vertex) and "indices" (three per triangle, each naming a
// vertex). At most kMaxVertices vertices and kMaxIndices indices; a broken
// entry gives none, with one log line naming the entry and the field.

#include "services/assets/AssetBundle.h"

#include "engine/render/Mesh.h"

#include <cstddef>
#include <memory>

template <>
struct AssetTraits<Engine::Mesh> {
    static constexpr AssetKind kKind = AssetKind::Binary;
    static constexpr std::size_t kMaxVertices = 65536;
    static constexpr std::size_t kMaxIndices = 3 * 65536;
    [[nodiscard]] static std::shared_ptr<Engine::Mesh> FromAsset(const AssetBundle::Asset& asset);
};
