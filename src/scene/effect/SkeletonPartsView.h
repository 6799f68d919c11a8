#pragma once
// Settings of a separately drawn skeleton part (Engine::SkeletonPartsRenderer
// on its object): when it starts, the part casts and receives shadows
// exactly when CastShadow is set; every rendered frame while BindLayerOrder
// is set, the part draws at the sorting order of the skeleton on the parent
// object, so that it moves with its figure's draw order. Main thread.

#include "engine/Component.h"

namespace HotFix_Common {

class SkeletonPartsView : public Engine::Component {
public:
    // Template fields: "CastShadow", "BindLayerOrder".
    void deserialize(const nlohmann::json& fields) override;

    bool CastShadow = false;
    bool BindLayerOrder = false;

protected:
    void start() override;
    // After the figure's view has set its order in update.
    void lateUpdate() override;
};

} // namespace HotFix_Common
