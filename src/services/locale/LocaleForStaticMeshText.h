#pragma once
// Fills the mesh text label on its object with the text of table "system",
// catalog `Canvas`, id `ID`, at character spacing -8, when it starts and
// after every locale change. An object without a mesh label makes it inert.
// Template fields: "Canvas", "ID".

#include "services/locale/LocaleWidgetSupport.h"

#include "engine/Component.h"
#include "engine/Handle.h"

#include <string>

class LocaleForStaticMeshText : public Engine::Component {
public:
    static constexpr float kCharacterSpacing = -8.0f;

    std::string Canvas;
    std::string ID;

    void OnLocaleChange();
    void ChangeCharacterSpace();
    void deserialize(const nlohmann::json& fields) override;

protected:
    void start() override;
    void onDestroy() override;

private:
    Engine::Handle<Engine::MeshText> _text;
    ServicesDetail::LocaleRegistration m_registration;
};
