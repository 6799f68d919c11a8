#pragma once
// OnGraphicQualityChanged as the scene data places it on heroes' shadow objects.

#include "services/media/OnGraphicQualityChanged.h"

class OnGraphicQualityChanged_HeroShadow final : public OnGraphicQualityChanged {};
