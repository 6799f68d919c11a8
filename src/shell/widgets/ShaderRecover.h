#pragma once
// Binds the materials of loaded objects to this build's shaders again, by
// shader name: every rendered frame until done, it walks its object and all
// below it (inactive ones too) and gives each UI image's material, and each
// mesh renderer's material whose name does not contain "Default", a copy
// bound to the shader registered under its shader's name. A renderer
// without a material is skipped and the walk goes on.

#include "engine/Component.h"

class ShaderRecover final : public Engine::Component {
public:
    bool m_bIsRecovered = false;

    // Does the walk on `root` and below.
    static void Recover(Engine::GameObject& root);

protected:
    void update() override;
};
