#pragma once
// A panel that slides in and out on a button that is its child: it starts
// hidden, moved down by the button's local y, and each click moves it by that
// much up (shown) or down (hidden) over 0.5 s with a bouncing ease-out.

#include "engine/Component.h"

class ButtonShowOrHide final : public Engine::Component {
public:
    bool m_bShow = false; // the panel is shown

    // What a click on the button does.
    void OnClick();

protected:
    void start() override;

private:
    // Moves the panel by `dy` in world y over `seconds`.
    void slide(float dy, float seconds, bool bounce);
};
