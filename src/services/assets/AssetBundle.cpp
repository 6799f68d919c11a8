#include "services/assets/AssetBundle.h"

#include "services/assets/BundleBudget.h"

#include "engine/render/Texture.h"

#include <zip.h>

#include <algorithm>
#include <cctype>

namespace {

bool equalsIgnoreCase(std::string_view a, std::string_view b) noexcept
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

struct ArchiveCloser {
    void operator()(zip_t* z) const noexcept { zip_discard(z); }
};
struct EntryCloser {
    void operator()(zip_file_t* f) const noexcept { zip_fclose(f); }
};

// Pieces of an entry are read at most this large: an entry's storage is
// reserved at its declared size, which costs address space only, and resident
// memory grows piece by piece with what is actually unpacked.
constexpr std::uint64_t kPieceBytes = std::uint64_t{1} << 20;

// Unpacks one entry of `declared` bytes into `out`; false with `fault` when
// the entry holds more or fewer bytes than it declares or fails its CRC.
bool readEntry(zip_file_t* file, std::uint64_t declared, std::string& out, std::string& fault)
{
    out.reserve(static_cast<std::size_t>(declared));
    while (out.size() < declared) {
        const std::size_t have = out.size();
        const std::uint64_t want = std::min(kPieceBytes, declared - have);
        out.resize(have + static_cast<std::size_t>(want));
        const zip_int64_t n = zip_fread(file, out.data() + have, want);
        if (n <= 0) {
            fault = "fewer bytes than declared";
            return false;
        }
        out.resize(have + static_cast<std::size_t>(n));
    }
    // Reading past the end lets libzip check the entry's CRC, and shows an
    // entry that holds more than it declares.
    char probe = 0;
    if (zip_fread(file, &probe, 1) != 0) {
        fault = "more bytes than declared, or a bad checksum";
        return false;
    }
    return true;
}

// The sum of the sizes the archive's entries declare; none, with `error`
// set, when an entry is unreadable or the sum passes kMaxUnpackedBytes.
std::optional<std::uint64_t> declaredBytes(zip_t* archive, const std::string& source, std::string& error)
{
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    std::uint64_t declared = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st) != 0 || st.name == nullptr) {
            error = "bundle " + source + ": unreadable entry " + std::to_string(i);
            return std::nullopt;
        }
        declared += st.size;
        if (declared > AssetBundle::kMaxUnpackedBytes) {
            error = "bundle " + source + ": more than the allowed unpacked size";
            return std::nullopt;
        }
    }
    return declared;
}

// Reads every entry of the archive (and closes it); false with `error` set on the first fault.
bool readArchive(zip_t* raw, const std::string& source, std::string& error, std::vector<AssetBundle::Asset>& assets)
{
    std::unique_ptr<zip_t, ArchiveCloser> archive(raw);
    // The sizes the archive gives, summed first: a bundle that claims too
    // much is refused before anything is unpacked, and the open's share of
    // the bytes in flight is reserved before it holds any of them.
    const std::optional<std::uint64_t> declared = declaredBytes(archive.get(), source, error);
    if (!declared)
        return false;
    ServicesDetail::BundleBudget::Scope budget;
    if (!budget.reserve(*declared)) {
        error = "bundle " + source + ": its " + std::to_string(*declared) +
            " unpacked bytes do not fit the bytes bundle opens may hold";
        return false;
    }
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 || st.name == nullptr) {
            error = "bundle " + source + ": unreadable entry " + std::to_string(i);
            return false;
        }
        std::string entryName = st.name;
        if (entryName.empty() || entryName.back() == '/')
            continue; // folder entry
        std::unique_ptr<zip_file_t, EntryCloser> file(zip_fopen_index(archive.get(), static_cast<zip_uint64_t>(i), 0));
        if (!file) {
            error = "bundle " + source + ": cannot open entry " + entryName + ": " + zip_strerror(archive.get());
            return false;
        }
        AssetBundle::Asset asset;
        std::string fault;
        if (!readEntry(file.get(), st.size, asset.bytes, fault)) {
            error = "bundle " + source + ": damaged entry " + entryName + ": " + fault + " (" +
                zip_file_strerror(file.get()) + ")";
            return false;
        }
        const std::size_t slash = entryName.rfind('/');
        const std::string fileName = slash == std::string::npos ? entryName : entryName.substr(slash + 1);
        const std::size_t dot = fileName.rfind('.');
        asset.kind = AssetBundle::KindOfExtension(dot == std::string::npos ? std::string_view()
                                                                           : std::string_view(fileName).substr(dot));
        asset.name = AssetBundle::AssetNameOf(entryName);
        asset.entryName = std::move(entryName);
        assets.push_back(std::move(asset));
    }
    return true;
}

// Opens the archive file at `address` (a plain path or a "file://" one);
// null with `error` set when it is missing or not a valid archive.
zip_t* openArchiveFile(const std::string& address, std::string& path, std::string& error)
{
    path = address;
    if (path.rfind("file://", 0) == 0)
        path.erase(0, 7);
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (archive == nullptr) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, code);
        error = "bundle " + path + ": " + zip_error_strerror(&ze);
        zip_error_fini(&ze);
    }
    return archive;
}

} // namespace

std::uint64_t AssetBundle::SetMaxBytesInFlight(std::uint64_t bytes) noexcept
{
    return ServicesDetail::BundleBudget::setLimit(bytes);
}

std::uint64_t AssetBundle::PeakBytesInFlight() noexcept { return ServicesDetail::BundleBudget::peak(); }

void AssetBundle::ResetPeakBytesInFlight() noexcept { ServicesDetail::BundleBudget::resetPeak(); }

AssetKind AssetBundle::KindOfExtension(std::string_view extension) noexcept
{
    static constexpr std::string_view kText[] = {".txt", ".json", ".bytes", ".xml",  ".csv",
                                                 ".lua", ".dll",  ".skel",  ".atlas"};
    for (std::string_view t : kText)
        if (equalsIgnoreCase(extension, t))
            return AssetKind::Text;
    if (equalsIgnoreCase(extension, ".png"))
        return AssetKind::Texture;
    if (equalsIgnoreCase(extension, ".template"))
        return AssetKind::ObjectTemplate;
    if (equalsIgnoreCase(extension, ".scene"))
        return AssetKind::Scene;
    return AssetKind::Binary;
}

std::string AssetBundle::AssetNameOf(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = file.rfind('.');
    return std::string(dot == std::string_view::npos ? file : file.substr(0, dot));
}

std::shared_ptr<const AssetBundle> AssetBundle::LoadFromFile(const std::string& address, std::string& error)
{
    std::string path;
    zip_t* archive = openArchiveFile(address, path, error);
    if (archive == nullptr)
        return nullptr;
    std::vector<Asset> assets;
    if (!readArchive(archive, path, error, assets))
        return nullptr;
    auto bundle = std::make_shared<AssetBundle>();
    bundle->m_source = path;
    bundle->m_assets = std::move(assets);
    return bundle;
}

std::optional<std::uint64_t> AssetBundle::DeclaredUnpackedBytes(const std::string& address, std::string& error)
{
    std::string path;
    std::unique_ptr<zip_t, ArchiveCloser> archive(openArchiveFile(address, path, error));
    if (!archive)
        return std::nullopt;
    return declaredBytes(archive.get(), path, error);
}

std::shared_ptr<const AssetBundle> AssetBundle::LoadFromMemory(std::string_view bytes, const std::string& name,
                                                               std::string& error)
{
    if (bytes.empty()) {
        // libzip reads no bytes as an empty archive; no bundle file is empty.
        error = "bundle " + name + ": empty, not an archive";
        return nullptr;
    }
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &ze);
    zip_t* archive = source != nullptr ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &ze) : nullptr;
    if (archive == nullptr) {
        error = "bundle " + name + ": " + zip_error_strerror(&ze);
        if (source != nullptr)
            zip_source_free(source);
        zip_error_fini(&ze);
        return nullptr;
    }
    zip_error_fini(&ze);
    std::vector<Asset> assets;
    if (!readArchive(archive, name, error, assets))
        return nullptr;
    auto bundle = std::make_shared<AssetBundle>();
    bundle->m_source = name;
    bundle->m_assets = std::move(assets);
    return bundle;
}

const AssetBundle::Asset* AssetBundle::Find(std::string_view name, std::optional<AssetKind> kind) const
{
    for (const Asset& asset : m_assets) {
        if (kind && asset.kind != *kind)
            continue;
        // By its name, or by its file name with the extension ("bt_tips_1.png").
        const std::size_t slash = asset.entryName.rfind('/');
        const std::string_view file = slash == std::string::npos ? std::string_view(asset.entryName)
                                                                 : std::string_view(asset.entryName).substr(slash + 1);
        if (equalsIgnoreCase(asset.name, name) || equalsIgnoreCase(file, name))
            return &asset;
    }
    return nullptr;
}

std::shared_ptr<Engine::Texture> AssetTraits<Engine::Texture>::FromAsset(const AssetBundle::Asset& asset)
{
    return Engine::Texture::FromEncoded(asset.name, asset.bytes);
}
