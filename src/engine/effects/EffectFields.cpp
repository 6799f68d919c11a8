/*
 * Converts template JSON into vectors, colours, curves and gradients, checking shape before
 * reading elements. The min-max readers accept a short form or an object and build on the simpler
 * readers, through readField() for optional parts. Errors leave as exceptions, and since results
 * are built in locals, a failed read returns no half-filled value.
 */
#include "engine/effects/EffectFields.h"

#include <stdexcept>
#include <string>

namespace Engine {

namespace {

// Runs before any key is read, so an oversized array is refused without copying: 256 keys pass,
// 257 throw. An empty array passes and yields the keyless default.
void checkKeys(const nlohmann::json& j, const char* what)
{
    if (!j.is_array())
        throw std::invalid_argument(std::string(what) + ": not an array of keys");
    if (j.size() > kMaxCurveKeys)
        throw std::invalid_argument(std::string(what) + ": more than " + std::to_string(kMaxCurveKeys) + " keys");
}

} // namespace

Vector3 readVector3(const nlohmann::json& j)
{
    // The size must be checked first, because indexing a const JSON array past its end is
    // undefined rather than an exception.
    if (!j.is_array() || j.size() != 3)
        throw std::invalid_argument("not a vector [x, y, z]");
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

Color readColor(const nlohmann::json& j)
{
    if (!j.is_array() || j.size() != 4)
        throw std::invalid_argument("not a colour [r, g, b, a]");
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
}

AnimationCurve readAnimationCurve(const nlohmann::json& j)
{
    checkKeys(j, "curve");
    AnimationCurve c;
    float last = -1.0e30f;
    for (const auto& k : j) {
        if (!k.is_array() || k.size() != 2)
            throw std::invalid_argument("curve: a key is not [t, v]");
        const float t = k[0].get<float>();
        // Equal times pass and form a step; only a smaller time throws. evaluate() relies on this
        // order for its binary search.
        if (t < last)
            throw std::invalid_argument("curve: key times go back");
        last = t;
        c.keys.push_back({t, k[1].get<float>()});
    }
    return c;
}

MinMaxCurve readMinMaxCurve(const nlohmann::json& j)
{
    if (j.is_number())
        return MinMaxCurve(j.get<float>());
    if (!j.is_object())
        throw std::invalid_argument("curve: not a number or an object");
    MinMaxCurve c;
    const int mode = j.value("mode", 0);
    // Checked before the cast, so no value outside the enum reaches evaluate() from a template.
    if (mode < 0 || mode > 3)
        throw std::invalid_argument("curve: mode " + std::to_string(mode));
    c.mode = static_cast<MinMaxCurve::Mode>(mode);
    // Absent fields keep the struct's defaults: {"mode": 3, "max": 5} ranges from 0 to 5.
    c.constant = j.value("constant", c.constant);
    c.constantMin = j.value("min", c.constantMin);
    c.constantMax = j.value("max", c.constantMax);
    c.curveMultiplier = j.value("multiplier", c.curveMultiplier);
    // A missing curve stays without keys and evaluates to 1, so mode 1 with only a multiplier of 2
    // gives 2 throughout.
    readField(j, "curve", c.curve, readAnimationCurve);
    readField(j, "curveMin", c.curveMin, readAnimationCurve);
    return c;
}

Gradient readGradient(const nlohmann::json& j)
{
    checkKeys(j, "gradient");
    Gradient g;
    float last = -1.0e30f;
    for (const auto& k : j) {
        if (!k.is_array() || k.size() != 5)
            throw std::invalid_argument("gradient: a key is not [t, r, g, b, a]");
        const float t = k[0].get<float>();
        if (t < last)
            throw std::invalid_argument("gradient: key times go back");
        last = t;
        g.keys.push_back({t, {k[1].get<float>(), k[2].get<float>(), k[3].get<float>(), k[4].get<float>()}});
    }
    return g;
}

MinMaxGradient readMinMaxGradient(const nlohmann::json& j)
{
    // A bare array is read as one colour, so gradient keys must come wrapped in an object.
    if (j.is_array())
        return MinMaxGradient(readColor(j));
    if (!j.is_object())
        throw std::invalid_argument("colours: not a colour or an object");
    // Takes precedence: "min" and "max" are ignored when a gradient is present.
    if (const auto it = j.find("gradient"); it != j.end())
        return MinMaxGradient(readGradient(*it));
    // An end that is absent stays white.
    MinMaxGradient g;
    g.mode = MinMaxGradient::Mode::TwoColors;
    readField(j, "min", g.colorMin, readColor);
    readField(j, "max", g.color, readColor);
    return g;
}

} // namespace Engine
