/*
 * Turns an indented outline into a list of JSON object trees. ObjectsFromOutline reads the lines
 * in order, has Node build one object from each line's words, and hangs the result under the
 * parent given by the indentation. Node works in two passes: it first collects the settings into
 * separate JSON buckets, then builds components from them, so the order of words on a line seldom
 * matters. Values are checked while they are read, and a fault ends the whole run with an
 * exception.
 */
#include "KitObjects.h"

#include "KitText.h"

#include <cmath>
#include <set>

namespace Kit {

namespace {

// A component without settings still carries an empty "fields" object, which Node can fill later
// from Owner.field=value words.
nlohmann::json Component(const std::string& type, nlohmann::json fields = nlohmann::json::object())
{
    return {{"type", type}, {"fields", std::move(fields)}};
}

// Scales bytes to 0 to 1 with three decimals: 58, 210, 74 become 0.227, 0.824, 0.29.
nlohmann::json Floats(const std::array<std::uint8_t, 4>& rgba)
{
    nlohmann::json colour = nlohmann::json::array();
    for (const std::uint8_t c : rgba)
        colour.push_back(std::round(static_cast<double>(c) / 255.0 * 1000.0) / 1000.0);
    return colour;
}

// Reads exactly three numbers, so 0,1,0 passes while 0,1 and 0,1,0,2 both fail.
nlohmann::json Triple(const Line& line, const std::string& value)
{
    nlohmann::json out = nlohmann::json::array();
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        const std::size_t comma = value.find(',', start);
        // The first two numbers must be followed by a comma and the third must not; one comparison
        // covers too few and too many values.
        if ((i < 2) == (comma == std::string::npos))
            Fail(line, "\"" + value + "\" is not x,y,z");
        out.push_back(
            Number(line, value.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        // After the third number comma is npos and this wraps to 0, which does no harm because the
        // loop ends there.
        start = comma + 1;
    }
    return out;
}

// A field's value: true or false, a number, a list of numbers "a,b,c", else text.
nlohmann::json FieldValue(const Line& line, const std::string& v)
{
    // The text alone decides the type: "true" becomes a boolean, "1.5" a number, "1,2,3" a list,
    // and anything else, the empty value included, stays a string.
    if (v == "true" || v == "false")
        return v == "true";
    // Only these characters make a number, so 1e5 stays text. Conversely, text made up solely of
    // them goes to Number and cannot be kept as a string.
    if (!v.empty() && v.find_first_not_of("-+.0123456789,") == std::string::npos) {
        if (v.find(',') == std::string::npos)
            return Number(line, v);
        nlohmann::json list = nlohmann::json::array();
        std::size_t start = 0;
        // Runs once more after the last comma, so a trailing comma passes an empty piece to
        // Number.
        while (true) {
            const std::size_t comma = v.find(',', start);
            list.push_back(
                Number(line, v.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
        return list;
    }
    return v;
}

// Builds one object without its outline children; the only child made here is a slider's Fill. An
// unknown word, or one that does not suit the kind, falls through the chain of cases to the
// failure at its end.
nlohmann::json Node(const Line& line)
{
    if (line.words.empty())
        Fail(line, "an object needs a name");
    static const std::set<std::string> uiKinds = {"canvas", "panel", "image", "text", "slider", "joystick"};
    const std::string& name = line.words[0];
    std::size_t first = 1;
    std::string kind;
    // The second word is a kind only if it is in the set; otherwise it is read as a setting. An
    // empty kind marks a plain scene object from here on.
    if (line.words.size() > 1 && uiKinds.count(line.words[1]) != 0) {
        kind = line.words[1];
        first = 2;
    }
    nlohmann::json node = {{"name", name}};
    nlohmann::json components = nlohmann::json::array();
    // Buckets filled by the word loop and turned into components after it. The colour waits in
    // graphic because its owner, a mesh, image, text, slider fill, decal, line or burst, is known
    // only once the whole line is read.
    nlohmann::json rect = nlohmann::json::object();
    nlohmann::json mesh = nlohmann::json::object();
    nlohmann::json graphic = nlohmann::json::object();
    nlohmann::json value = nlohmann::json::object();
    // This value and the other undecided ones (stroke, sparks, burst, plays) start as null, which
    // later means that the setting was not given.
    nlohmann::json decal;
    nlohmann::json stroke;
    std::vector<std::string> scripts;
    nlohmann::json sparks;
    struct Field {
        std::string owner;
        std::string name;
        nlohmann::json value;
    };
    std::vector<Field> fields;
    nlohmann::json burst;
    nlohmann::json plays;
    for (std::size_t i = first; i < line.words.size(); ++i) {
        const std::string& word = line.words[i];
        // The split is at the first '=', so a value may itself contain one. A word without '=' is
        // bare, which keeps "hidden" apart from "hidden=".
        const std::size_t eq = word.find('=');
        const std::string key = word.substr(0, eq);
        const std::string v = eq == std::string::npos ? std::string() : word.substr(eq + 1);
        const bool bare = eq == std::string::npos;
        if (key == "at" && !bare) {
            node["position"] = Triple(line, v);
        } else if (key == "scale" && !bare) {
            node["scale"] = Triple(line, v);
        } else if (key == "layer" && !bare) {
            const int layer = WholeNumber(line, v);
            if (layer < 0 || layer > 31)
                Fail(line, "layer=" + v + " is not 0 to 31");
            node["layer"] = layer;
        } else if (key == "hidden" && bare) {
            node["active"] = false;
        } else if (key == "body" && bare) {
            // A kinematic body: the scene's scripts release it (floating numbers jump).
            components.push_back(Component("Engine.Rigidbody", {{"isKinematic", true}}));
        } else if (key == "mesh" && !bare && kind.empty()) {
            if (v != "Quad" && v != "Plane" && v != "Cube")
                Fail(line, "mesh=" + v + " is not Quad, Plane or Cube");
            mesh["mesh"] = v;
        } else if (key == "color" && !bare) {
            graphic["color"] = Floats(Colour(line, v));
        } else if (key == "order" && !bare && kind.empty()) {
            mesh["sortingOrder"] = WholeNumber(line, v);
        } else if (key == "size" && !bare && !kind.empty()) {
            const auto p = Pair(line, v);
            rect["sizeDelta"] = {p[0], p[1]};
        } else if (key == "anchor" && !bare && !kind.empty()) {
            const auto p = Pair(line, v);
            // One point goes to both anchors and the pivot: anchor=0,1 writes [0, 1] three times.
            rect["anchorMin"] = rect["anchorMax"] = rect["pivot"] = {p[0], p[1]};
        } else if (key == "text" && !bare && kind == "text") {
            value["text"] = v;
        } else if (key == "fontSize" && !bare && kind == "text") {
            value["fontSize"] = WholeNumber(line, v);
        } else if (key == "value" && !bare && kind == "slider") {
            value["value"] = Number(line, v);
        } else if (key == "burst" && !bare && kind.empty()) {
            // count,lifetime,speed,size[,radius]: one burst of particles that fade out.
            std::vector<double> n;
            // The bound is <= so that a trailing comma gives one more, empty piece to Number. For
            // 12,0.4,2,0.15 the pieces start at 0, 3, 7 and 9.
            for (std::size_t at = 0; at <= v.size();) {
                const std::size_t comma = std::min(v.find(',', at), v.size());
                n.push_back(Number(line, v.substr(at, comma - at)));
                at = comma + 1;
            }
            if (n.size() != 4 && n.size() != 5)
                Fail(line, "burst=" + v + " is not count,lifetime,speed,size[,radius]");
            // The count is later cut to a whole number, so 12.7 gives 12 particles; the lower
            // bound of 1 keeps that from reaching 0. The speed has no limit here.
            if (n[0] < 1 || n[0] > 200 || n[1] <= 0 || n[1] > 10 || n[3] <= 0)
                Fail(line, "burst=" + v + ": 1 to 200 particles living up to 10 s, of a size above 0");
            burst = {{"main",
                      {{"duration", n[1]},
                       {"loop", false},
                       {"playOnAwake", false},
                       {"startLifetime", n[1]},
                       {"startSpeed", n[2]},
                       {"startSize", n[3]}}},
                     {"emission", {{"rateOverTime", 0}, {"bursts", {{0, static_cast<int>(n[0])}}}}},
                     {"shape", {{"enabled", true}, {"shape", "circle"}, {"radius", n.size() == 5 ? n[4] : 0.1}}},
                     {"renderMode", "billboard"}};
        } else if (key == "plays" && !bare) {
            // The particle systems (child paths, "." for this object) an AnimationPlay plays.
            plays = nlohmann::json::array();
            for (std::size_t at = 0; at <= v.size();) {
                const std::size_t comma = std::min(v.find(',', at), v.size());
                // Catches plays= without a value, doubled commas and a trailing comma, as each
                // leaves a piece of no length.
                if (comma == at)
                    Fail(line, "plays=" + v + " has an empty path");
                plays.push_back(v.substr(at, comma - at));
                at = comma + 1;
            }
        } else if (key == "decal" && !bare && kind.empty()) {
            const auto p = Pair(line, v);
            decal = {{"size", {p[0], p[1]}}};
        } else if (key == "line" && !bare && kind.empty()) {
            const double width = Number(line, v);
            stroke = {{"startWidth", width}, {"endWidth", width}, {"useWorldSpace", true}};
        } else if (key == "sparks" && !bare && kind.empty()) {
            // A burst of sparks that plays when started and puts its object
            // away when the last spark has died.
            sparks = Floats(Colour(line, v));
        } else if (const std::size_t dot = key.find('.'); dot != std::string::npos && !bare) {
            // The first dot splits the key, so Name.a.b=1 sets the field "a.b" of Name. The field
            // is kept for later, as its script= word may stand further right on the line.
            fields.push_back({key.substr(0, dot), key.substr(dot + 1), FieldValue(line, v)});
        } else if (key == "script" && !bare) {
            if (v.empty() ||
                v.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_") !=
                    std::string::npos)
                Fail(line, "script=" + v + " is no component name");
            scripts.push_back("HotFix_Common." + v);
        } else if (key == "component" && !bare) {
            // A component by its registered name as it stands (the shell's, the engine's).
            if (v.empty() ||
                v.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_.") !=
                    std::string::npos)
                Fail(line, "component=" + v + " is no component name");
            scripts.push_back(v);
        } else {
            Fail(line, "\"" + word + "\" is no setting of " + (kind.empty() ? "an object" : "a " + kind));
        }
    }
    if (!burst.is_null()) {
        if (graphic.contains("color")) {
            const nlohmann::json c = graphic["color"];
            burst["main"]["startColor"] = c;
            // Each gradient key is a time from 0 to 1 followed by red, green, blue and alpha. The
            // keys stay white and lower only the alpha, 1 to 0.8 to 0, so the hue comes from
            // startColor.
            burst["colorOverLifetime"] = {
                {"enabled", true}, {"color", {{"gradient", {{0, 1, 1, 1, 1}, {0.6, 1, 1, 1, 0.8}, {1, 1, 1, 1, 0}}}}}};
            // The burst has used up the colour. If it stayed, the mesh branch below would take it
            // as a request for a renderer and fail for want of mesh=. With a mesh on the same
            // line, both use the colour.
            if (mesh.empty())
                graphic.erase("color");
        }
        components.push_back(Component("Engine.ParticleSystem", burst));
    }
    if (!plays.is_null())
        components.push_back(Component("HotFix_Common.AnimationPlay", {{"particleSystems", plays}}));
    if (!decal.is_null() || !stroke.is_null()) {
        // A ground decal or a line takes the object's colour instead of a mesh.
        if (mesh.contains("mesh"))
            Fail(line, "decal= and line= go without mesh=");
        // Without color= a decal or line is opaque white.
        const nlohmann::json colour = graphic.contains("color") ? graphic["color"] : nlohmann::json{1, 1, 1, 1};
        if (!decal.is_null()) {
            decal["color"] = colour;
            components.push_back(Component("Engine.DecalProjector", decal));
        }
        if (!stroke.is_null()) {
            // order= is stored in the mesh bucket whatever the object turns out to be, so a line
            // has to fetch it from there.
            if (mesh.contains("sortingOrder"))
                stroke["sortingOrder"] = mesh["sortingOrder"];
            nlohmann::json key = {0};
            for (const auto& c : colour)
                key.push_back(c);
            // The single key is time 0 followed by the colour, so the line has one colour along
            // its length. array() makes the outer list explicit, since compilers differ on whether
            // braces round one JSON value make a list or a copy.
            stroke["colorGradient"] = nlohmann::json::array({key});
            components.push_back(Component("Engine.LineRenderer", stroke));
        }
    } else if (!mesh.empty() || (kind.empty() && graphic.contains("color"))) {
        // The branch is also reached with order= or color= alone, where there is no mesh to draw.
        if (!mesh.contains("mesh"))
            Fail(line, "color= on an object needs mesh=");
        if (graphic.contains("color"))
            mesh["color"] = graphic["color"];
        components.push_back(Component("Engine.MeshRenderer", mesh));
    }
    if (!kind.empty()) {
        // A layer= on the line wins over the UI default of 5.
        node["layer"] = node.value("layer", 5);
        components.push_back(Component("Engine.RectTransform", rect));
        if (kind == "canvas") {
            components.push_back(Component("Engine.Canvas", {{"renderMode", 2}}));
        } else if (kind == "joystick") {
            // Half the width is the radius: size=300,300 gives 150, and no size gives 100.
            const double side = rect.contains("sizeDelta") ? rect["sizeDelta"][0].get<double>() : 200.0;
            components.push_back(Component("Engine.Joystick", {{"radius", side / 2}}));
        } else if (kind == "image") {
            components.push_back(Component("Engine.Image", graphic));
        } else if (kind == "text") {
            // For a text the colour belongs beside the string and font size in one component, so
            // it is copied across.
            for (const auto& [k, x] : graphic.items())
                value[k] = x;
            if (!value.contains("text"))
                value["text"] = "";
            components.push_back(Component("Engine.Text", value));
        } else if (kind == "slider") {
            components.push_back(Component("Engine.Slider", value));
            // The filled part, stretched over the bar; the scene sizes it by the value.
            nlohmann::json fill = graphic.contains("color") ? graphic : nlohmann::json{{"color", {1, 1, 1, 1}}};
            // Keeps the fill from catching pointer rays, as it lies over the bar.
            fill["raycastTarget"] = false;
            // The child takes the slider's final layer, so the default has to be set first and a
            // layer= reaches both objects.
            node["children"] = nlohmann::json::array(
                {{{"name", "Fill"},
                  {"layer", node["layer"]},
                  {"components",
                   {Component(
                        "Engine.RectTransform",
                        {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"pivot", {0, 0.5}}, {"sizeDelta", {0, 0}}}),
                    Component("Engine.Image", fill)}}}});
        }
    }
    // A steady rate of 0 leaves the ten sparks at time 0 as the sole emission. They live 0.35 s,
    // as long as the system runs. Their colour comes from sparks= itself and not from color=.
    if (!sparks.is_null())
        components.push_back(Component("Engine.ParticleSystem",
                                       {{"main",
                                         {{"duration", 0.35},
                                          {"loop", false},
                                          {"playOnAwake", false},
                                          {"startLifetime", 0.35},
                                          {"startSpeed", 3.0},
                                          {"startSize", 0.12},
                                          {"startColor", sparks},
                                          {"stopAction", "disable"}}},
                                        {"emission", {{"rateOverTime", 0}, {"bursts", {{0.0, 10}}}}},
                                        {"shape", {{"shape", "sphere"}, {"radius", 0.1}}}}));
    // Scripts follow the built-in components, in the order of the line.
    for (const std::string& script : scripts)
        components.push_back(Component(script));
    // Owner.field=value: a field of the body ("body") or of a script named on the line.
    for (const Field& f : fields) {
        // A script=Foo is stored as "HotFix_Common.Foo" and a component=Foo as "Foo", so the
        // search tries both forms for the owner Foo.
        const std::string type = f.owner == "body" ? "Engine.Rigidbody" : "HotFix_Common." + f.owner;
        nlohmann::json* target = nullptr;
        // This must run once all components are in place: an earlier search would miss some, and a
        // later push_back could leave the pointer dangling. Where two components match, the later
        // one gets the field.
        for (nlohmann::json& c : components)
            if (c["type"] == type || c["type"] == f.owner)
                target = &c;
        if (!target)
            Fail(line, f.owner + "." + f.name + "= names no body or script of this object");
        (*target)["fields"][f.name] = f.value;
    }
    // An object such as "HitPoint at=0,0.6,0" gets no "components" key at all.
    if (!components.empty())
        node["components"] = std::move(components);
    return node;
}

} // namespace

// Keeps a stack of the objects on the path to the latest line. Entry d, for d of 1 or more, points
// to the latest object at depth d.
std::vector<nlohmann::json> ObjectsFromOutline(const std::string& text, const std::string& file)
{
    std::vector<nlohmann::json> tops;
    std::set<std::string> names;
    // The chain of open objects, as indices of children from the current top.
    std::vector<nlohmann::json*> open;
    for (const Line& line : ReadLines(text, file)) {
        // A depth equal to the stack's size means a child of the previous line; anything more
        // skips a level. The stack starts empty, so the first line must be at depth 0.
        if (line.depth > static_cast<int>(open.size()))
            Fail(line, "indented deeper than one step below its parent");
        nlohmann::json node = Node(line);
        if (line.depth == 0) {
            // insert reports whether the name was new. The node is moved only afterwards, so the
            // message can still read its name.
            if (!names.insert(node["name"].get<std::string>()).second)
                Fail(line, "a second template \"" + node["name"].get<std::string>() + "\"");
            tops.push_back(std::move(node));
            // Entry 0 is a mere placeholder: top objects are reached through tops.back(), because
            // growing tops can move them.
            open.assign(1, nullptr);
            continue;
        }
        // Drops the previous sibling and all below it before the parent's child list grows, which
        // could move those objects. The remaining pointers are ancestors, outside that list, and
        // stay valid.
        open.resize(static_cast<std::size_t>(line.depth));
        // In the outline unit, Canvas, pnlSliderList, sliderHp, MiniMapBox, the last line has
        // depth 1: the stack shrinks from four entries to one and the parent is unit again.
        nlohmann::json& parent = line.depth == 1 ? tops.back() : *open.back();
        open.push_back(&AddChild(line, parent, std::move(node)));
    }
    return tops;
}

} // namespace Kit
