/*
 * Sets its platform id on construction; Init only logs.
 */
#include "services/SDKForWXMinigame.h"

#include "services/EngineTools.h"

SDKForWXMinigame::SDKForWXMinigame() { SetPlatformId(PlatformName); }

void SDKForWXMinigame::Init() { EngineTools::Log("SDKForWXMinigame Init"); }
