#pragma once
// Fills the label on its object with what the owner's function returns, when
// it starts and after every locale change: the plain label when there is
// one, else the mesh label (set to character spacing -8 at start). The owner
// sets `getTextMethodDelegate` before the component starts; without it the
// label is emptied.

#include "services/locale/LocaleWidgetSupport.h"

#include "engine/Component.h"
#include "engine/Handle.h"

#include <functional>
#include <string>

class LocaleForText : public Engine::Component {
public:
    using GetTextMethod = std::function<std::string()>;
    static constexpr float kCharacterSpacing = -8.0f;

    GetTextMethod getTextMethodDelegate;

    void OnLocaleChange();

protected:
    void start() override;
    void onDestroy() override;

private:
    [[nodiscard]] std::string textNow() const;

    Engine::Handle<Engine::Text> _text;
    Engine::Handle<Engine::MeshText> _tmpText;
    ServicesDetail::LocaleRegistration m_registration;
};
