/*
 * Reads a skeleton from JSON text into a SkeletonData and answers lookups by name on the result.
 * SkeletonData::parse checks sizes and syntax, then SkeletonDataReader walks the document section
 * by section, turning names into indices as it goes, so each section must come after those it
 * refers to. The first broken field throws a FormatError carrying its path; parse catches it, logs
 * it and returns null, so a caller gets complete data or none. Lengths are scaled once, after
 * everything has been read.
 */
#include "engine/skeleton/SkeletonData.h"

#include "engine/JsonText.h"
#include "engine/Log.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace Engine {

namespace {

using Json = nlohmann::json;

// A broken field: `what` names it by its path in the file.
struct FormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Being [[noreturn]], it lets a check stand as a plain `if` with the code after it relying on the
// condition.
[[noreturn]] void fail(const std::string& field, const std::string& why) { throw FormatError(field + ": " + why); }

float number(const Json& j, const std::string& field)
{
    if (!j.is_number())
        fail(field, "not a number");
    const double v = j.get<double>();
    // Checked as a double, before narrowing. The limit of 1e9 also keeps later casts to int
    // defined, as it lies below the largest 32-bit int, 2147483647.
    if (!std::isfinite(v) || std::fabs(v) > 1e9)
        fail(field, "out of range");
    return static_cast<float>(v);
}

float numberOr(const Json& object, const char* key, float fallback, const std::string& path)
{
    const auto it = object.find(key);
    // Only an absent key takes the fallback; an explicit null reaches number() and is an error.
    // stringOr differs here: it treats null as absent.
    return it == object.end() ? fallback : number(*it, path + "." + key);
}

std::string stringOr(const Json& object, const char* key, const std::string& path)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return {};
    // Callers can't tell an absent string from an empty one, and those that need a name test for
    // empty.
    if (!it->is_string())
        fail(path + "." + key, "not a string");
    return it->get<std::string>();
}

const Json& objectAt(const Json& j, const std::string& field)
{
    if (!j.is_object())
        fail(field, "not an object");
    return j;
}

const Json& arrayAt(const Json& j, const std::string& field, std::size_t limit)
{
    if (!j.is_array())
        fail(field, "not an array");
    // Exactly `limit` entries still pass. The check comes before any entry is converted, so an
    // oversized list costs no further work.
    if (j.size() > limit)
        fail(field, "more than " + std::to_string(limit) + " entries");
    return j;
}

Color colorOf(const Json& j, const std::string& field, std::size_t first = 0)
{
    // `first` counts the leading entries before the colour. A slot's colour has 4 entries and
    // `first` = 0; a colour key [t, r, g, b, a] has 5 and `first` = 1. Components are not clamped
    // to 0..1.
    if (!j.is_array() || j.size() != first + 4)
        fail(field, "not a colour [r, g, b, a]");
    Color c{number(j[first], field), number(j[first + 1], field), number(j[first + 2], field),
            number(j[first + 3], field)};
    return c;
}

// Time of key `i` of a timeline, checked to follow the one before.
float keyTime(const Json& key, std::size_t i, float& last, const std::string& field)
{
    if (!key.is_array() || key.empty())
        fail(field + "[" + std::to_string(i) + "]", "not a key array");
    const float t = number(key[0], field + "[" + std::to_string(i) + "]");
    // Equal times pass: 0, 0.5, 0.5 is accepted and 0, 0.5, 0.4 is not. Two events can therefore
    // share a moment, and code that divides by the gap between two keys must allow for zero.
    if (t < 0.0f || t < last)
        fail(field + "[" + std::to_string(i) + "]", "time not increasing from 0");
    last = t;
    return t;
}

} // namespace

const RegionAttachment* Skin::find(int slot, const std::string& name) const
{
    // The key is the slot index together with the name, so the same attachment name in two slots
    // means two entries. Only this skin is searched.
    const auto it = attachments.find({slot, name});
    return it == attachments.end() ? nullptr : &it->second;
}

// Fills a SkeletonData in place. A check that throws leaves it half filled, so the caller must
// then discard the object.
class SkeletonDataReader {
public:
    static void read(const Json& root, SkeletonData& d)
    {
        objectAt(root, "root");
        d.m_name = stringOr(root, "name", "root");
        if (const auto it = root.find("atlas"); it != root.end())
            readAtlas(*it, d);
        // Bones are the one required section; an empty array satisfies it.
        const auto bones = root.find("bones");
        if (bones == root.end())
            fail("bones", "missing");
        readBones(arrayAt(*bones, "bones", SkeletonData::kMaxBones), d);
        if (const auto it = root.find("slots"); it != root.end())
            readSlots(arrayAt(*it, "slots", SkeletonData::kMaxSlots), d);
        if (const auto it = root.find("skins"); it != root.end())
            readSkins(objectAt(*it, "skins"), d);
        // Events come before animations because readAnimation resolves event names against them.
        // items() walks an object in key order, not file order, so events, skins and animations
        // are stored sorted by name.
        if (const auto it = root.find("events"); it != root.end())
            for (const auto& [name, e] : objectAt(*it, "events").items())
                d.m_events.push_back(
                    {name, static_cast<int>(numberOr(objectAt(e, "events." + name), "int", 0.0f, "events." + name))});
        if (const auto it = root.find("animations"); it != root.end())
            for (const auto& [name, a] : objectAt(*it, "animations").items())
                d.m_animations.push_back(readAnimation(name, objectAt(a, "animations." + name), d));
    }

    static void readAtlasOnly(const Json& atlas, SkeletonData& d)
    {
        // The separate atlas replaces the one inside the skeleton text rather than merging with
        // it: regions are cleared here, and readAtlas overwrites the texture name and size, with
        // empty and 0 where the new atlas gives none. It must therefore run after read().
        d.m_regions.clear();
        readAtlas(atlas, d);
    }

    static void scaleBy(SkeletonData& d, float s)
    {
        // Only lengths are scaled: positions, sizes and translate keys. Angles, times, scale
        // factors and atlas pixels stay, since scaling a factor as well would count `s` twice.
        // With s = 0.01 a bone at x = 250 moves to 2.5, while its scaleX of 1 remains 1. Each call
        // multiplies again, so it must run once per data.
        for (BoneData& b : d.m_bones) {
            b.x *= s;
            b.y *= s;
            b.length *= s;
        }
        for (Skin& skin : d.m_skins)
            for (auto& [key, a] : skin.attachments) {
                a.x *= s;
                a.y *= s;
                a.width *= s;
                a.height *= s;
            }
        for (Animation& anim : d.m_animations)
            for (Animation::BoneTimeline& tl : anim.bones)
                for (Animation::PairKey& k : tl.translate) {
                    k.x *= s;
                    k.y *= s;
                }
    }

private:
    static void readAtlas(const Json& atlas, SkeletonData& d)
    {
        objectAt(atlas, "atlas");
        d.m_atlasTexture = stringOr(atlas, "texture", "atlas");
        // The cast drops fractions. A size of 0 means undeclared, and SkeletonPlayer::appendQuads
        // then uses the texture's size.
        d.m_atlasWidth = static_cast<int>(numberOr(atlas, "width", 0.0f, "atlas"));
        d.m_atlasHeight = static_cast<int>(numberOr(atlas, "height", 0.0f, "atlas"));
        if (d.m_atlasWidth < 0 || d.m_atlasHeight < 0)
            fail("atlas", "negative size");
        if (const auto it = atlas.find("regions"); it != atlas.end())
            for (const auto& [name, r] : objectAt(*it, "atlas.regions").items()) {
                const std::string field = "atlas.regions." + name;
                if (!r.is_array() || r.size() != 4)
                    fail(field, "not [x, y, w, h]");
                AtlasRegion region{static_cast<int>(number(r[0], field)), static_cast<int>(number(r[1], field)),
                                   static_cast<int>(number(r[2], field)), static_cast<int>(number(r[3], field))};
                if (region.width < 0 || region.height < 0)
                    fail(field, "negative size");
                // Regions stay in atlas pixels; they become texture coordinates only when quads
                // are built.
                d.m_regions[name] = region;
            }
    }

    static void readBones(const Json& bones, SkeletonData& d)
    {
        for (std::size_t i = 0; i < bones.size(); ++i) {
            const std::string field = "bones[" + std::to_string(i) + "]";
            const Json& b = objectAt(bones[i], field);
            BoneData bone;
            bone.name = stringOr(b, "name", field);
            if (bone.name.empty())
                fail(field + ".name", "missing");
            // Names must be unique because slots and timelines refer to bones by name, and
            // findBone returns the first match.
            if (d.findBone(bone.name) >= 0)
                fail(field + ".name", "\"" + bone.name + "\" twice");
            const std::string parent = stringOr(b, "parent", field);
            if (!parent.empty()) {
                // The search sees only bones already stored, so a parent's index is always lower
                // than its child's. That rules out cycles and a bone being its own parent, and
                // lets one forward pass compute world transforms. A child listed before its parent
                // is refused.
                bone.parent = d.findBone(parent);
                if (bone.parent < 0)
                    fail(field + ".parent", "no earlier bone \"" + parent + "\"");
            }
            bone.x = numberOr(b, "x", 0.0f, field);
            bone.y = numberOr(b, "y", 0.0f, field);
            bone.rotation = numberOr(b, "rotation", 0.0f, field);
            bone.scaleX = numberOr(b, "scaleX", 1.0f, field);
            bone.scaleY = numberOr(b, "scaleY", 1.0f, field);
            bone.length = numberOr(b, "length", 0.0f, field);
            d.m_bones.push_back(std::move(bone));
        }
    }

    static void readSlots(const Json& slots, SkeletonData& d)
    {
        // The array's order is kept, and it is the order in which slots are drawn.
        for (std::size_t i = 0; i < slots.size(); ++i) {
            const std::string field = "slots[" + std::to_string(i) + "]";
            const Json& s = objectAt(slots[i], field);
            SlotData slot;
            slot.name = stringOr(s, "name", field);
            if (slot.name.empty() || d.findSlot(slot.name) >= 0)
                fail(field + ".name", "missing or repeated");
            // A missing "bone" gives an empty name, which no bone can have, so it ends in the same
            // error as an unknown one.
            slot.bone = d.findBone(stringOr(s, "bone", field));
            if (slot.bone < 0)
                fail(field + ".bone", "no such bone");
            if (const auto it = s.find("color"); it != s.end())
                slot.color = colorOf(*it, field + ".color");
            // The name is stored unchecked, because skins are read after slots.
            slot.attachment = stringOr(s, "attachment", field);
            d.m_slots.push_back(std::move(slot));
        }
    }

    static void readSkins(const Json& skins, SkeletonData& d)
    {
        for (const auto& [skinName, slots] : skins.items()) {
            Skin skin;
            skin.name = skinName;
            const std::string skinField = "skins." + skinName;
            for (const auto& [slotName, attachments] : objectAt(slots, skinField).items()) {
                const std::string slotField = skinField + "." + slotName;
                // Stored by index, so slots must be complete and keep their order from here on.
                const int slot = d.findSlot(slotName);
                if (slot < 0)
                    fail(slotField, "no such slot");
                for (const auto& [name, a] : objectAt(attachments, slotField).items()) {
                    const std::string field = slotField + "." + name;
                    objectAt(a, field);
                    RegionAttachment r;
                    r.name = name;
                    r.region = stringOr(a, "region", field);
                    // An attachment that names no region uses the region of its own name, the
                    // usual case when one image serves one attachment.
                    if (r.region.empty())
                        r.region = name;
                    r.x = numberOr(a, "x", 0.0f, field);
                    r.y = numberOr(a, "y", 0.0f, field);
                    r.rotation = numberOr(a, "rotation", 0.0f, field);
                    r.scaleX = numberOr(a, "scaleX", 1.0f, field);
                    r.scaleY = numberOr(a, "scaleY", 1.0f, field);
                    r.width = numberOr(a, "width", 0.0f, field);
                    r.height = numberOr(a, "height", 0.0f, field);
                    skin.attachments[{slot, name}] = std::move(r);
                }
            }
            d.m_skins.push_back(std::move(skin));
        }
    }

    static Animation readAnimation(const std::string& name, const Json& a, const SkeletonData& d)
    {
        Animation anim;
        anim.name = name;
        const std::string base = "animations." + name;
        // Latest key time over all timelines of this animation, collected by eachKey.
        float end = 0.0f;
        // Calls `read(key, time, field)` for each key of the timeline `owner[kind]`,
        // if there is one, and takes its last time into the animation's end.
        auto eachKey = [&](const Json& owner, const char* kind, const std::string& path, auto&& read) {
            const auto it = owner.find(kind);
            if (it == owner.end())
                return;
            const std::string field = path + "." + kind;
            const Json& k = arrayAt(*it, field, SkeletonData::kMaxKeys);
            float last = 0.0f;
            // keyTime runs before the body of `read`, so the callbacks can take for granted that
            // the key is a non-empty array with a valid time, and check only its remaining
            // entries.
            for (std::size_t i = 0; i < k.size(); ++i)
                read(k[i], keyTime(k[i], i, last, field), field);
            // An empty timeline leaves `last` at 0 and so changes nothing.
            end = std::max(end, last);
        };
        if (const auto it = a.find("bones"); it != a.end())
            for (const auto& [boneName, tl] : objectAt(*it, base + ".bones").items()) {
                const std::string field = base + ".bones." + boneName;
                Animation::BoneTimeline timeline;
                timeline.bone = d.findBone(boneName);
                if (timeline.bone < 0)
                    fail(field, "no such bone");
                objectAt(tl, field);
                eachKey(tl, "rotate", field, [&](const Json& key, float t, const std::string& kf) {
                    if (key.size() != 2)
                        fail(kf, "not [t, degrees]");
                    timeline.rotate.push_back({t, number(key[1], kf)});
                });
                for (const char* which : {"translate", "scale"}) {
                    // Both kinds have keys of the form [t, x, y], so one loop serves them and only
                    // the target differs. It is a reference into `timeline`, which is why the
                    // timeline is moved into the animation only after both passes.
                    auto& out = std::string_view(which) == "scale" ? timeline.scale : timeline.translate;
                    eachKey(tl, which, field, [&](const Json& key, float t, const std::string& kf) {
                        if (key.size() != 3)
                            fail(kf, "not [t, x, y]");
                        out.push_back({t, number(key[1], kf), number(key[2], kf)});
                    });
                }
                anim.bones.push_back(std::move(timeline));
            }
        if (const auto it = a.find("slots"); it != a.end())
            for (const auto& [slotName, tl] : objectAt(*it, base + ".slots").items()) {
                const std::string field = base + ".slots." + slotName;
                Animation::SlotTimeline timeline;
                timeline.slot = d.findSlot(slotName);
                if (timeline.slot < 0)
                    fail(field, "no such slot");
                objectAt(tl, field);
                eachKey(tl, "color", field, [&](const Json& key, float t, const std::string& kf) {
                    // The 1 skips the key's time; colorOf also checks the length, so no size test
                    // is needed here.
                    timeline.color.push_back({t, colorOf(key, kf, 1)});
                });
                eachKey(tl, "attachment", field, [&](const Json& key, float t, const std::string& kf) {
                    if (key.size() != 2 || !(key[1].is_string() || key[1].is_null()))
                        fail(kf, "not [t, name or null]");
                    // Null becomes the empty name, which a slot takes as showing nothing.
                    timeline.attachment.push_back({t, key[1].is_null() ? std::string() : key[1].get<std::string>()});
                });
                anim.slots.push_back(std::move(timeline));
            }
        // Unlike the other timelines, this one belongs to the animation as a whole, so it is
        // looked up directly on `a`.
        eachKey(a, "events", base, [&](const Json& key, float t, const std::string& field) {
            if (key.size() < 2 || key.size() > 3 || !key[1].is_string())
                fail(field, "not [t, name, integer]");
            const std::string eventName = key[1].get<std::string>();
            const auto e = std::find_if(d.m_events.begin(), d.m_events.end(),
                                        [&](const EventData& ed) { return ed.name == eventName; });
            if (e == d.m_events.end())
                fail(field, "no event \"" + eventName + "\"");
            // A key may override the event's own integer: with a default of 1, [0.5, "step"]
            // carries 1 and [0.5, "step", 3] carries 3.
            const int value = key.size() == 3 ? static_cast<int>(number(key[2], field)) : e->intValue;
            // The event is kept as an index into m_events, whose order must not change afterwards.
            anim.events.push_back({t, static_cast<int>(e - d.m_events.begin()), value});
        });
        // A declared duration can lengthen an animation but not cut off keys: with the last key at
        // 1.2, a duration of 2 gives 2 and a duration of 1 gives 1.2.
        anim.duration = std::max(end, numberOr(a, "duration", 0.0f, base));
        return anim;
    }
};

std::shared_ptr<SkeletonData> SkeletonData::parse(std::string_view text, std::string_view source, float scale,
                                                  std::string_view atlasText)
{
    // Written as a negated comparison so that NaN is refused too. A bad scale is the caller's
    // mistake and throws, whereas bad text is logged and gives null.
    if (!(scale > 0.0f) || !std::isfinite(scale))
        throw std::invalid_argument("SkeletonData::parse: scale " + std::to_string(scale));
    // The limit applies to each text separately and is tested before either is parsed.
    if (text.size() > kMaxTextBytes || atlasText.size() > kMaxTextBytes) {
        Log::error("Skeleton data \"" + std::string(source) + "\": larger than " + std::to_string(kMaxTextBytes) +
                   " bytes");
        return nullptr;
    }
    std::string error;
    const std::optional<Json> root = JsonText::Parse(text, error);
    if (!root) {
        Log::error("Skeleton data \"" + std::string(source) + "\": " + error);
        return nullptr;
    }
    std::optional<Json> atlas;
    // Empty atlas text means that there is no separate atlas, and the skeleton's own section stays
    // in force.
    if (!atlasText.empty()) {
        atlas = JsonText::Parse(atlasText, error);
        if (!atlas) {
            Log::error("Skeleton data \"" + std::string(source) + "\": atlas: " + error);
            return nullptr;
        }
    }
    auto data = std::make_shared<SkeletonData>();
    // FormatError comes from the checks above and Json::exception from the JSON library itself.
    // Other exceptions, such as a failed allocation, pass through to the caller.
    try {
        SkeletonDataReader::read(*root, *data);
        if (atlas)
            SkeletonDataReader::readAtlasOnly(*atlas, *data);
        SkeletonDataReader::scaleBy(*data, scale);
    } catch (const FormatError& e) {
        Log::error("Skeleton data \"" + std::string(source) + "\": " + e.what());
        return nullptr;
    } catch (const Json::exception& e) {
        Log::error("Skeleton data \"" + std::string(source) + "\": " + e.what());
        return nullptr;
    }
    return data;
}

std::shared_ptr<SkeletonData> SkeletonData::load(const std::filesystem::path& file, float scale)
{
    // Binary mode keeps the bytes as they are, without newline translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::error("Skeleton data \"" + file.string() + "\": cannot be read");
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The path serves as the source name in log messages, so syntax and field errors point to the
    // file.
    return parse(text.str(), file.string(), scale);
}

int SkeletonData::findBone(std::string_view name) const noexcept
{
    // A linear search over what has been stored so far, which readBones relies on while the list
    // is still growing. The index stays valid as long as no bone is removed or reordered.
    for (std::size_t i = 0; i < m_bones.size(); ++i)
        if (m_bones[i].name == name)
            return static_cast<int>(i);
    return -1;
}

int SkeletonData::findSlot(std::string_view name) const noexcept
{
    for (std::size_t i = 0; i < m_slots.size(); ++i)
        if (m_slots[i].name == name)
            return static_cast<int>(i);
    return -1;
}

const Skin* SkeletonData::findSkin(std::string_view name) const noexcept
{
    // The result points into m_skins, so it lives only as long as this data, and whoever keeps it
    // must keep the data alive as well.
    for (const Skin& s : m_skins)
        if (s.name == name)
            return &s;
    return nullptr;
}

const Animation* SkeletonData::findAnimation(std::string_view name) const noexcept
{
    for (const Animation& a : m_animations)
        if (a.name == name)
            return &a;
    return nullptr;
}

const AtlasRegion* SkeletonData::findRegion(const std::string& name) const noexcept
{
    // Null is an ordinary answer here: attachments' regions are not checked against the atlas
    // while reading, so a caller has to handle a missing one.
    const auto it = m_regions.find(name);
    return it == m_regions.end() ? nullptr : &it->second;
}

} // namespace Engine
