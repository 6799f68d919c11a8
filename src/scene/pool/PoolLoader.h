#pragma once
// Where the battle object pool gets its pieces: object templates of a bundle
// and skeletal animations. The default reads them from the shipped bundles
// (synchronously, as headless battles read their maps); tests give their
// own, made in memory, which may call back in a later frame.
// A loader calls back with the new object, or with none when the piece does
// not exist; a callback that is dropped without a call counts as a failed
// load too. Main thread.

#include <functional>
#include <memory>
#include <string>

namespace Engine {
class GameObject;
}

namespace HotFix_Common {

class PoolLoader {
public:
    using Callback = std::function<void(Engine::GameObject*)>;
    virtual ~PoolLoader() = default;
    // A new instance of template `name` of `bundle`.
    virtual void Instantiate(const std::string& bundle, const std::string& name, Callback callback) = 0;
    // The bundle has template `name` (a model the pool may instead make of
    // the skeleton of that name; the default: it has).
    [[nodiscard]] virtual bool HasTemplate(const std::string& bundle, const std::string& name)
    {
        (void)bundle;
        (void)name;
        return true;
    }
    // A new object carrying the skeletal animation `name` of `bundle`.
    virtual void CreateSkeleton(const std::string& bundle, const std::string& name, Callback callback) = 0;

    // The shipped bundles; a missing piece is logged once per name.
    [[nodiscard]] static std::shared_ptr<PoolLoader> Bundles();
};

} // namespace HotFix_Common
