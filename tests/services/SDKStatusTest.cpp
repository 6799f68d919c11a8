#include "ServicesTestSupport.h"

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "services/sdk/SDKBase.h"
#include "services/sdk/SDKManager.h"
#include "services/sdk/SDKStatus.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class SDKStatusTest : public ServicesTest::EngineFixture {};

TEST_F(SDKStatusTest, ShowsThePlatformStatusWhileAManagerExists)
{
    struct Case {
        const char* name;
        bool manager;
        bool sdk;
        std::string status;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"no manager: the label is left alone", false, false, "", "before"},
        {"manager with an SDK object", true, true, "login ok", "login ok"},
        {"manager without an SDK object", true, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::GameObject* managerObject = nullptr;
        if (c.manager) {
            managerObject = runtime().createObject("SDKManager");
            auto* manager = managerObject->addComponent<SDKManager>();
            auto sdk = std::make_unique<SDKBase>();
            sdk->platformStatus = c.status;
            manager->SetSDK(std::move(sdk));
        }
        Engine::GameObject* label = runtime().createObject("status");
        auto* text = label->addComponent<Engine::Text>();
        text->setText("before");
        label->addComponent<SDKStatus>();
        step();
        if (c.manager && !c.sdk)
            SDKManager::Instance()->SetSDK(nullptr);
        step();
        EXPECT_EQ(text->text(), c.shown);
        if (c.manager && c.sdk) {
            SDKManager::Instance()->OnSDKStatusChange("paying");
            step();
            EXPECT_EQ(text->text(), "paying");
        }
        label->destroy();
        if (managerObject != nullptr)
            managerObject->destroy();
        step();
    }
}

} // namespace
