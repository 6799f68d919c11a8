#pragma once
// Components that record what the runtime calls on them, for the engine tests.

#include "engine/Component.h"
#include "engine/GameObject.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <vector>

namespace EngineTest {

// Appends "<tag>.<hook>" to a shared journal for every hook called.
class Recorder : public Engine::Component {
public:
    Recorder(std::vector<std::string>& journal, std::string tag) : m_journal(&journal), m_tag(std::move(tag)) {}

    bool throwInUpdate = false;

protected:
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void update() override
    {
        note("update");
        if (throwInUpdate)
            throw std::runtime_error("boom");
    }
    void lateUpdate() override { note("lateUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

private:
    void note(const char* hook) { m_journal->push_back(m_tag + "." + hook); }
    std::vector<std::string>* m_journal;
    std::string m_tag;
};

// Counts updates; takes "count" and "label" fields from templates.
class Counter : public Engine::Component {
public:
    int updates = 0;
    int awakes = 0;
    int count = 0;
    std::string label;
    bool childExistedAtAwake = false;

    void deserialize(const nlohmann::json& fields) override
    {
        count = fields.value("count", count);
        label = fields.value("label", label);
    }

protected:
    void awake() override
    {
        ++awakes;
        childExistedAtAwake = gameObject().childCount() > 0;
    }
    void update() override { ++updates; }
};

} // namespace EngineTest
