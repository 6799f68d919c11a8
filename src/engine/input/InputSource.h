#pragma once
// The device seam of input: the runtime asks its source for the events since
// the previous frame, as the frame's first step. The platform pumps a window's
// events through one; ScriptedInput feeds tests; NullInput reports nothing.

#include "engine/input/InputEvent.h"

#include <vector>

namespace Engine {

class InputSource {
public:
    virtual ~InputSource() = default;
    // Appends the events that arrived since the previous call, oldest first.
    virtual void poll(std::vector<InputEvent>& out) = 0;
};

class NullInput final : public InputSource {
public:
    void poll(std::vector<InputEvent>&) override {}
};

} // namespace Engine
