#pragma once
// The SDK object of an iOS build: the base behaviour throughout.

#include "services/sdk/SDKBase.h"

class SDKForIphone final : public SDKBase {};
