/*
 * Builds a nested JSON template of interface objects from an indented outline. CanvasFromOutline
 * reads the lines and follows their depth to find each object's parent; Node turns one line into
 * an object with its components, and Component and Floats shape the pieces. Node knows nothing of
 * the tree, so the rules about nesting are kept in CanvasFromOutline alone. The first fault
 * throws, so no partial template is returned.
 */
#include "KitCanvas.h"

#include "KitText.h"

#include <cmath>
#include <vector>

namespace Kit {

namespace {

nlohmann::json Component(const char* type, nlohmann::json fields = nlohmann::json::object())
{
    return {{"type", type}, {"fields", std::move(fields)}};
}

// Maps bytes to 0..1, rounded to three decimals: 30 becomes 0.118 and 204 becomes 0.8.
nlohmann::json Floats(const std::array<std::uint8_t, 4>& rgba)
{
    nlohmann::json colour = nlohmann::json::array();
    for (const std::uint8_t c : rgba)
        colour.push_back(std::round(static_cast<double>(c) / 255.0 * 1000.0) / 1000.0);
    return colour;
}

// Settings are sorted into one object per component (rect, graphic, text, slider) while the words
// are read, and become components only afterwards. A repeated setting overwrites the earlier one.
// An unknown kind is reported last, so a setting it does not accept is reported before it.
nlohmann::json Node(const Line& line, const std::set<std::string>& icons)
{
    if (line.words.size() < 2)
        Fail(line, "an object needs a name and a kind");
    const std::string& name = line.words[0];
    const std::string& kind = line.words[1];
    nlohmann::json node = {{"name", name}, {"layer", 5}};
    nlohmann::json rect = nlohmann::json::object();
    nlohmann::json graphic = nlohmann::json::object();
    nlohmann::json text = nlohmann::json::object();
    nlohmann::json slider = nlohmann::json::object();
    std::string icon;
    bool plain = false; // a button without an icon, its children drawn over its plate
    for (std::size_t i = 2; i < line.words.size(); ++i) {
        const std::string& word = line.words[i];
        const std::size_t eq = word.find('=');
        // Without an "=", eq is npos and substr gives the whole word as the key. Flags such as
        // "stretch" also test eq, so "stretch=1" falls through to the error at the end.
        const std::string key = word.substr(0, eq);
        const std::string value = eq == std::string::npos ? std::string() : word.substr(eq + 1);
        const auto pair = [&] {
            const auto p = Pair(line, value);
            return nlohmann::json::array({p[0], p[1]});
        };
        if (key == "anchor") {
            rect["anchorMin"] = rect["anchorMax"] = rect["pivot"] = pair();
        } else if (key == "stretch" && eq == std::string::npos) {
            rect["anchorMin"] = {0, 0};
            rect["anchorMax"] = {1, 1};
            rect["pivot"] = {0.5, 0.5};
            // Zero means no difference from the parent's size; a later size= on the line
            // overwrites it.
            rect["sizeDelta"] = {0, 0};
        } else if (key == "at") {
            rect["anchoredPosition"] = pair();
        } else if (key == "size") {
            rect["sizeDelta"] = pair();
        } else if (key == "color") {
            graphic["color"] = Floats(Colour(line, value));
        } else if (key == "hidden" && eq == std::string::npos) {
            node["active"] = false;
        } else if (key == "layer") {
            const int layer = WholeNumber(line, value);
            if (layer < 0 || layer > 31)
                Fail(line, "layer=" + value + " is not 0 to 31");
            node["layer"] = layer;
        } else if (key == "text" && (kind == "text" || kind == "meshtext")) {
            text["text"] = value;
        } else if (key == "fontSize" && (kind == "text" || kind == "meshtext")) {
            text["fontSize"] = WholeNumber(line, value);
        } else if (key == "align" && (kind == "text" || kind == "meshtext")) {
            const int align = WholeNumber(line, value);
            if (align < 0 || align > 8)
                Fail(line, "align=" + value + " is not 0 to 8");
            text["alignment"] = align;
        } else if ((key == "fill" || key == "fillv") && kind == "image") {
            // A filled image (a bar or a timer), across or upward.
            graphic["type"] = 3;
            graphic["fillAmount"] = Number(line, value);
            graphic["fillMethod"] = key == "fillv" ? 1 : 0;
        } else if (key == "value" && kind == "slider") {
            slider["value"] = Number(line, value);
        } else if (key == "plain" && eq == std::string::npos && kind == "button") {
            plain = true;
        } else if (key == "icon" && kind == "button") {
            if (icons.count(value) == 0)
                Fail(line, "icon \"" + value + "\" is not among the kit's icons");
            icon = value;
        } else {
            Fail(line, "\"" + word + "\" is no setting of a " + kind);
        }
    }
    nlohmann::json components = nlohmann::json::array({Component("Engine.RectTransform", rect)});
    if (kind == "canvas") {
        components.push_back(Component("Engine.Canvas", {{"renderMode", 0}}));
        components.push_back(
            Component("Engine.CanvasScaler",
                      {{"uiScaleMode", 1}, {"referenceResolution", {1920, 1080}}, {"matchWidthOrHeight", 0}}));
    } else if (kind == "panel") {
    } else if (kind == "image") {
        components.push_back(Component("Engine.Image", graphic));
    } else if (kind == "button") {
        // Checked after the loop, since plain or icon= may stand anywhere among the settings.
        if (icon.empty() && !plain)
            Fail(line, "button \"" + name + "\" names no icon=");
        // A plate without its own color= gets a dark translucent one, [0.118, 0.165, 0.227, 0.8].
        if (!graphic.contains("color"))
            graphic["color"] = Floats({30, 42, 58, 204});
        components.push_back(Component("Engine.Image", graphic));
        components.push_back(Component("Engine.Button"));
        // The child for the icon fills the plate less 12 units each way, so 6 are left on every
        // side: a 72 by 72 button has a 60 by 60 icon. It is no raycast target, which leaves the
        // pointer to the plate.
        if (!plain)
            node["children"] = nlohmann::json::array(
                {{{"name", "Image"},
                  {"layer", 5},
                  {"components",
                   {Component("Engine.RectTransform",
                              {{"anchorMin", {0, 0}},
                               {"anchorMax", {1, 1}},
                               {"pivot", {0.5, 0.5}},
                               {"sizeDelta", {-12, -12}}}),
                    Component("Engine.Image", {{"color", {1, 1, 1, 1}}, {"raycastTarget", false}})}}}});
    } else if (kind == "text" || kind == "meshtext") {
        // Settings gathered in graphic, such as color=, are carried over, since a text gets no
        // separate graphic component.
        for (const auto& [key, value] : graphic.items())
            text[key] = value;
        if (!text.contains("text"))
            text["text"] = "";
        components.push_back(Component(kind == "text" ? "Engine.Text" : "Engine.MeshText", text));
    } else if (kind == "slider") {
        components.push_back(Component("Engine.Slider", slider));
    } else if (kind == "rawimage") {
        components.push_back(Component("Engine.RawImage", graphic));
    } else {
        Fail(line,
             "\"" + kind + "\" is no kind of object (canvas, panel, image, button, text, meshtext, slider, rawimage)");
    }
    node["components"] = std::move(components);
    return node;
}

} // namespace

nlohmann::json CanvasFromOutline(const std::string& text, const std::string& file, const std::string& name,
                                 const std::set<std::string>& icons)
{
    const std::vector<Line> lines = ReadLines(text, file);
    if (lines.empty())
        throw KitError(file + ": no objects");
    if (lines[0].depth != 0 || lines[0].words.empty() || lines[0].words[0] != name)
        Fail(lines[0], "the top object must be \"" + name + "\", at no indentation");
    nlohmann::json root;
    // The chain of open objects, as paths into `root`.
    std::vector<nlohmann::json*> open;
    for (const Line& line : lines) {
        if (line.depth == 0 && !open.empty())
            Fail(line, "a second top object");
        // A depth equal to the size of open means a child of the last object, a smaller one a step
        // back out. With three open objects, depth 3 is allowed and depth 4 is refused.
        if (line.depth > static_cast<int>(open.size()))
            Fail(line, "indented deeper than one step below its parent");
        // Drops the previous sibling and whatever was open below it. This must come before
        // AddChild: a new child can move its parent's array, and with it the siblings, but the
        // ancestors still in the chain stay where they are.
        open.resize(static_cast<std::size_t>(line.depth));
        nlohmann::json node = Node(line, icons);
        if (open.empty()) {
            root = std::move(node);
            // Points into root, which must therefore not be assigned or moved while lines remain;
            // a second top object is refused above.
            open.push_back(&root);
            continue;
        }
        nlohmann::json& parent = *open.back();
        open.push_back(&AddChild(line, parent, std::move(node)));
    }
    return root;
}

} // namespace Kit
