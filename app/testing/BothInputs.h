// The window's own input events, then a script's: lets the display tests
// play the mouse through the window's input while the window stays live.
#pragma once

#include "engine/input/InputSource.h"
#include "engine/testing/ScriptedInput.h"

#include <memory>
#include <utility>
#include <vector>

class BothInputs final : public Engine::InputSource {
public:
    BothInputs(std::shared_ptr<Engine::InputSource> window, std::shared_ptr<Engine::ScriptedInput> script)
        : m_window(std::move(window)), m_script(std::move(script))
    {}
    void poll(std::vector<Engine::InputEvent>& out) override
    {
        if (m_window)
            m_window->poll(out);
        m_script->poll(out);
    }

private:
    std::shared_ptr<Engine::InputSource> m_window;
    std::shared_ptr<Engine::ScriptedInput> m_script;
};
