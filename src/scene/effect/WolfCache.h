#pragma once
// The two skeletons of a transforming unit, kept on its skeletal-animation
// object across pooled reuse: `orignal`, the unit's own, and `plus`, the
// transformed one ("Wolf_plus"), loaded once per view object by the wolf
// skill controller. The soldier view puts `orignal` back when it reuses
// the view. Main thread.

#include "engine/Component.h"
#include "services/media/SkeletonAnimUtils.h"

#include <memory>

namespace HotFix_Common {

class WolfCache : public Engine::Component {
public:
    std::shared_ptr<SkeletonDataAsset> orignal;
    std::shared_ptr<SkeletonDataAsset> plus;
};

} // namespace HotFix_Common
