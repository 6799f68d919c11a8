#pragma once
// The immediate-mode widgets the developer panels draw with: windows of text
// lines, sliders, buttons, combo boxes, text fields and check boxes, called
// once per frame. The engine only declares them; the window's backend draws
// them (Platform::DebugPanels), and a headless caller or a test records
// them. Every widget returns whether the person changed or pressed it this
// frame. Main thread only.

#include "engine/Color.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Where a window first appears (pixels from the top left) and whether it
// starts open; afterwards the person moves, sizes and folds it.
struct DebugWindowPlace {
    float x = 20.0F;
    float y = 20.0F;
    float width = 360.0F;
    bool open = true;
};

class DebugUi {
public:
    virtual ~DebugUi() = default;

    // A window of `title`; false when it is collapsed (its widgets are then
    // skipped). end() follows every begin(), whatever it returned.
    virtual bool begin(std::string_view title, const DebugWindowPlace& place) = 0;
    virtual void end() = 0;

    virtual void text(std::string_view line, const Color& color) = 0;
    // In black, the panels' plain colour.
    void text(std::string_view line) { text(line, Color{0.0F, 0.0F, 0.0F, 1.0F}); }
    // The next widget on the same line as the last one.
    virtual void sameLine() = 0;
    virtual bool button(std::string_view label) = 0;
    virtual bool slider(std::string_view label, float& value, float min, float max) = 0;
    virtual bool combo(std::string_view label, int& index, const std::vector<std::string>& items) = 0;
    virtual bool inputText(std::string_view label, std::string& text) = 0;
    virtual bool checkbox(std::string_view label, bool& value) = 0;
};

} // namespace Engine
