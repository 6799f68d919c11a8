#pragma once
// The SDK object of the mini-game build: its platform is fixed at
// construction; Init only logs, and login, payment and sharing do nothing.

#include "services/sdk/SDKBase.h"

#include <string>

class SDKForWXMinigame final : public SDKBase {
public:
    static inline const std::string PlatformName = "WXMinigame";

    SDKForWXMinigame();

    void Init() override;
    void Login(const std::string& /*data*/) override {}
    void Pay(const std::string& /*data*/) override {}
    std::string GetToken() override { return "{}"; }
    void Share(const std::string& /*title*/, const std::string& /*desc*/) override {}
};
