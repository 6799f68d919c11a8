#pragma once
// Fills the plain text label on its object with the text of table "system",
// catalog `Canvas`, id `ID` when it starts and after every locale change. An
// object without a plain label makes it inert. Template fields: "Canvas", "ID".

#include "services/locale/LocaleWidgetSupport.h"

#include "engine/Component.h"
#include "engine/Handle.h"

#include <string>

class LocaleForStaticText : public Engine::Component {
public:
    std::string Canvas;
    std::string ID;

    void OnLocaleChange();
    void deserialize(const nlohmann::json& fields) override;

protected:
    void start() override;
    void onDestroy() override;

private:
    Engine::Handle<Engine::Text> _text;
    ServicesDetail::LocaleRegistration m_registration;
};
