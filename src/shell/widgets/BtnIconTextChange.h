#pragma once
// A label placed beside its icon, called by the hot-fix screens:
// updateIconText centres the pair with the icon left of the label,
// updateIconRight puts the icon right of the label. When created it gives
// the label a content-size fitter of preferred width when it has none.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

class BtnIconTextChange final : public Engine::Component {
public:
    void updateIconText(const std::string& str);
    void updateIconRight(const std::string& str);

    Engine::Handle<Engine::Image> imgIcon;
    Engine::Handle<Engine::Text> lblVal;
    int totalLength = 0; // pixels of the label's text

protected:
    void awake() override;
};
