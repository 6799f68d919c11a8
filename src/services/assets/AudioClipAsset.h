#pragma once
// Audio clips as bundle assets: any file that is not text, image, template or
// scene (".wav", ".ogg") is a binary entry, decoded by the engine's clip.

#include "services/assets/AssetBundle.h"

#include "engine/audio/AudioClip.h"

#include <memory>

template <>
struct AssetTraits<Engine::AudioClip> {
    static constexpr AssetKind kKind = AssetKind::Binary;
    [[nodiscard]] static std::shared_ptr<Engine::AudioClip> FromAsset(const AssetBundle::Asset& asset)
    {
        return Engine::AudioClip::FromEncoded(asset.name, asset.bytes);
    }
};
