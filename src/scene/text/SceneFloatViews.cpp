/*
 * Forwards the battle core's calls to the static pools, copying the tip's name into a string
 * because ShowImageTips takes one.
 */
#include "scene/text/SceneFloatViews.h"

#include "scene/text/FloatAnimationUtils.h"
#include "scene/text/FloatTextUtils.h"

#include <string>

namespace HotFix_Common {

void SceneFloatViews::ClearFloatTexts() { FloatTextUtils::Clear(); }

void SceneFloatViews::ClearFloatAnimations() { FloatAnimationUtils::Clear(); }

void SceneFloatViews::ShowImageTips(std::string_view name) { FloatTextUtils::ShowImageTips(std::string(name)); }

} // namespace HotFix_Common
