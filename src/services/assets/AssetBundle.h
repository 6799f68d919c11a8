#pragma once
// A loaded asset bundle: the client's bundle file is a zip archive of named
// assets. An asset's name is its entry's file name without folder and
// extension ("ui/Start.template" holds the asset "Start"); the extension tells
// its kind. Names are matched without regard to letter case, as the loaders
// pass them lower-cased from some calls and in their given case from others.
//
// Every entry is read and checked (CRC) when the bundle is opened, off the main
// thread; afterwards the bundle is immutable and may be read from any thread.
// Resident memory follows what is read, never what an archive claims: entries
// are unpacked piece by piece. The opens of all threads together hold at most
// kMaxBytesInFlight: each reserves its share first (a later open waits for
// room), and one whose share alone passes the bound is refused.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class AssetKind {
    Text,           // .txt .json .bytes .xml .csv .lua .dll .skel .atlas
    Texture,        // .png
    ObjectTemplate, // .template (a JSON scene-object hierarchy)
    Scene,          // .scene
    Binary,         // anything else
};

class AssetBundle {
public:
    struct Asset {
        std::string name;      // file name without folder and extension
        std::string entryName; // path inside the archive
        AssetKind kind = AssetKind::Binary;
        std::string bytes;
    };

    // Largest total of unpacked bytes a bundle may hold; larger ones are
    // refused, by the sizes the archive gives before anything is unpacked and
    // by the bytes actually unpacked. Also the largest bundle file read.
    static constexpr std::uint64_t kMaxUnpackedBytes = std::uint64_t{256} << 20;
    // Bytes that the opens of all threads may hold at once: the bytes of a
    // file read into memory and the sizes its entries declare, reserved as
    // the open's share before it holds any of them. An open waits, holding
    // nothing, until its share fits beside the others (opens are served in
    // the order they ask); one whose share alone passes the bound fails.
    static constexpr std::uint64_t kMaxBytesInFlight = std::uint64_t{512} << 20;
    // So that every bundle within the size caps can be fetched: its file and
    // its unpacked entries.
    static_assert(kMaxBytesInFlight >= 2 * kMaxUnpackedBytes);
    // The bound in force (tests lower it); returns the previous one.
    static std::uint64_t SetMaxBytesInFlight(std::uint64_t bytes) noexcept;
    // The most that opens held at once since the last reset (tests).
    [[nodiscard]] static std::uint64_t PeakBytesInFlight() noexcept;
    static void ResetPeakBytesInFlight() noexcept;

    // Opens the bundle file at `path` (a plain path or a "file://" address).
    // None, with `error` naming the file and the fault, when it is missing,
    // not a valid archive, or damaged.
    [[nodiscard]] static std::shared_ptr<const AssetBundle> LoadFromFile(const std::string& path, std::string& error);
    // The same from bytes already in memory; `name` only labels errors.
    [[nodiscard]] static std::shared_ptr<const AssetBundle> LoadFromMemory(std::string_view bytes,
                                                                           const std::string& name, std::string& error);
    // The sum of the sizes the entries of the bundle file at `path` declare,
    // read from its directory alone (nothing is unpacked). None, with
    // `error` set, as for LoadFromFile or when the sum passes kMaxUnpackedBytes.
    [[nodiscard]] static std::optional<std::uint64_t> DeclaredUnpackedBytes(const std::string& path,
                                                                            std::string& error);

    [[nodiscard]] static AssetKind KindOfExtension(std::string_view extension) noexcept;
    // The text between the last "/" and the last "." of `path`.
    [[nodiscard]] static std::string AssetNameOf(std::string_view path);

    // The first asset named `name` (any case, with or without its file's
    // extension), of `kind` when one is given.
    [[nodiscard]] const Asset* Find(std::string_view name, std::optional<AssetKind> kind = std::nullopt) const;
    [[nodiscard]] const std::vector<Asset>& assets() const noexcept { return m_assets; }
    // The file the bundle came from.
    [[nodiscard]] const std::string& source() const noexcept { return m_source; }

private:
    std::string m_source;
    std::vector<Asset> m_assets; // archive order
};

namespace Engine {
class Texture;
} // namespace Engine

// How a loader makes a T from a bundle entry: the entry kind T::kKind and
// T::FromAsset, but for the engine's textures, which know nothing of bundles.
template <class T>
struct AssetTraits {
    static constexpr AssetKind kKind = T::kKind;
    [[nodiscard]] static std::shared_ptr<T> FromAsset(const AssetBundle::Asset& asset) { return T::FromAsset(asset); }
};
template <>
struct AssetTraits<Engine::Texture> {
    static constexpr AssetKind kKind = AssetKind::Texture;
    // None (logged) when the entry is not a PNG image of a valid size.
    [[nodiscard]] static std::shared_ptr<Engine::Texture> FromAsset(const AssetBundle::Asset& asset);
};
