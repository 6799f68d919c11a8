#pragma once
// The SDK object of an iOS build: the base behaviour throughout.

#include "services/SDKBase.h"

class SDKForIphone final : public SDKBase {};
