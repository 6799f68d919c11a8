#include "services/sdk/SDKForWXMinigame.h"

#include "services/util/EngineTools.h"

SDKForWXMinigame::SDKForWXMinigame() { SetPlatformId(PlatformName); }

void SDKForWXMinigame::Init() { EngineTools::Log("SDKForWXMinigame Init"); }
