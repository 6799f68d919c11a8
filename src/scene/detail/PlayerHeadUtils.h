#pragma once
// Puts a player's head picture and its frame into a card: the head sprite by
// name and the frame "frame_" + number, both from the head images bundle
// ("images/head"), loaded asynchronously; a picture that arrives after its
// image is gone is dropped. The battle's panels, the loading and result cards
// and the hot-fix screens use it. Main thread.

#include <cstdint>
#include <optional>
#include <string>

namespace Engine {
class GameObject;
class Image;
} // namespace Engine

namespace HotFix_Common {

class PlayerHeadUtils {
public:
    PlayerHeadUtils() = delete;

    // The head into `head` (when given), the frame into its child "Image"
    // (when given; sized to the sprite and shown). `vip` takes no part.
    static void SetHead(Engine::Image* head, const std::optional<std::string>& headName,
                        const std::optional<std::string>& frame, std::int32_t vip);
    // The same into the descendants "imgHead" and "imgHead/Image" of `card`;
    // a head "0" is skipped, the frame is always loaded.
    static void Set(Engine::GameObject* card, const std::optional<std::string>& headName, const std::string& frame,
                    std::int32_t vip);

    // The ladder badge of a player card: the hot-fix class
    // "HotFix_Common.LadderAdUtils", its static "Set" of 4 parameters (badge,
    // arena ladder, adventure, arena level). Without a domain, the class or the
    // method the badge is skipped (the first two logged); a script error is logged.
    static void SetLadderBadge(Engine::GameObject* badge, std::int32_t arenaLadder, std::int32_t adventure,
                               std::int32_t arenaLevel);

    // The image's rectangle takes its sprite's size in pixels.
    static void SetNativeSize(Engine::Image& image);
};

} // namespace HotFix_Common
