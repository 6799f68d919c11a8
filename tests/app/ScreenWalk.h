// The fixture of the tests that walk the client's own screens through the
// engine's input on the stepped clock, as a person would with the mouse and
// the keyboard: the clock, the scripted input, the runtime the screens run
// in, the battles they start, and what a walk does and reads (a click, a
// typed line, a text, whether an object shows). A walk whose frames also run
// the battles the screens ask for overrides `Frame`; the battles' own frames
// always go through `Step`.
#pragma once

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/testing/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/MeshText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hotfix/BattleLauncher.h"
#include "hotfix/StartAppUI.h"
#include "runner/ScreenBattles.h"
#include "services/config/DownloadConfig.h"
#include "services/config/XMLManage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>

class ScreenWalk : public ::testing::Test {
protected:
    // Generous for a busy machine: the waits end as soon as their event comes.
    static constexpr std::chrono::seconds kBound{60};

    // The runtime on the fixture's clock and input, and the battles its
    // screens start, installed as the launcher's.
    void StartScreens(ClientScreens::ScreenBattles::Config battles = {})
    {
        Engine::RuntimeConfig config;
        config.clock = m_clock;
        config.input = m_input;
        m_runtime = std::make_unique<Engine::Runtime>(std::move(config));
        m_battles = std::make_shared<ClientScreens::ScreenBattles>(*m_runtime, battles, [this](Engine::Runtime&) {
            Step();
            return true;
        });
        BattleLauncher::Install(m_battles);
    }
    void StopScreens()
    {
        BattleLauncher::Install({});
        m_battles.reset();
        m_runtime.reset();
    }

    // One rendered frame of the runtime, a sixtieth of a second on.
    void Step()
    {
        m_clock->advance(1.0 / 60.0);
        m_runtime->frame();
    }
    // One frame of the walk.
    virtual void Frame() { Step(); }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    void Run(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
    // Frames until `done` holds, within the wall-time bound; whether it held.
    bool FramesUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + kBound;
        while (!done() && std::chrono::steady_clock::now() < deadline)
            Frame();
        return done();
    }

    // The start scene, its frames until the assembly is read (off the main
    // thread, so bounded in wall time) and two more; it must be running.
    // Then, unless `pastIntro` is false, the intro is skipped with a click
    // and the splash logo runs out: the start screen's button shows.
    void BootStartScene(bool pastIntro = true)
    {
        StartAppUI& start = ClientScreens::BuildStartScene(*m_runtime);
        ASSERT_TRUE(FramesUntil([&] {
            return start.state() != StartAppUI::State::Booting && start.state() != StartAppUI::State::Reading;
        }));
        ASSERT_EQ(start.state(), StartAppUI::State::Running);
        Frames(2);
        if (!pastIntro)
            return;
        if (Shown("IntroSkip")) {
            ASSERT_NO_FATAL_FAILURE(Click("IntroSkip"));
        }
        ASSERT_TRUE(FramesUntil([&] { return Shown("StartButton"); })) << "no start screen after the intro";
    }

    // The pointer down and up at the fraction (fx, fy) of the object's rectangle.
    void ClickAt(const std::string& name, float fx = 0.5F, float fy = 0.5F)
    {
        Engine::GameObject* target = m_runtime->findObject(name);
        ASSERT_NE(target, nullptr) << name;
        const auto* rect = target->getComponent<Engine::RectTransform>();
        ASSERT_NE(rect, nullptr) << name;
        const auto corners = rect->worldCorners();
        const float x = corners[0].x + (corners[2].x - corners[0].x) * fx;
        const float y = corners[0].y + (corners[2].y - corners[0].y) * fy;
        m_input->pointerDown(Engine::kMousePointerId, x, y);
        Frame();
        m_input->pointerUp(Engine::kMousePointerId, x, y);
        Frame();
    }
    // A press and release of the mouse in the middle of the object's rectangle.
    void Click(const std::string& name) { ClickAt(name); }
    // A click into the field, the text typed and Return.
    void Type(const std::string& field, const std::string& text)
    {
        ASSERT_NO_FATAL_FAILURE(Click(field));
        m_input->text(text);
        Frame();
        m_input->keyDown(Engine::KeyCode::Return);
        Frame();
        m_input->keyUp(Engine::KeyCode::Return);
        Frame();
    }

    // The object at `path`: a name, or a name and a child path after the
    // first slash ("Card_1001/lblVal"); null when there is none.
    Engine::GameObject* Find(const std::string& path) const
    {
        const std::size_t slash = path.find('/');
        Engine::GameObject* found = m_runtime->findObject(path.substr(0, slash));
        if (found && slash != std::string::npos) {
            Engine::Transform* child = found->transform().find(path.substr(slash + 1));
            found = child ? &child->gameObject() : nullptr;
        }
        return found;
    }
    // The text (plain or mesh) of the object at `path`.
    std::string TextOf(const std::string& path) const
    {
        Engine::GameObject* found = Find(path);
        if (const auto* text = found ? found->getComponent<Engine::Text>() : nullptr)
            return text->text();
        if (const auto* mesh = found ? found->getComponent<Engine::MeshText>() : nullptr)
            return mesh->text();
        return "(no text " + path + ")";
    }
    // The text of the button's child "Label".
    std::string LabelOf(const std::string& button) const
    {
        Engine::GameObject* found = m_runtime->findObject(button);
        if (found == nullptr)
            return "(no button " + button + ")";
        for (std::size_t i = 0; i < found->childCount(); ++i)
            if (found->child(i)->name() == "Label")
                if (const auto* text = found->child(i)->getComponent<Engine::Text>())
                    return text->text();
        return "(no label on " + button + ")";
    }
    bool Shown(const std::string& object) const
    {
        Engine::GameObject* found = m_runtime->findObject(object);
        return found != nullptr && found->activeInHierarchy();
    }
    bool Interactable(const std::string& button) const
    {
        Engine::GameObject* found = m_runtime->findObject(button);
        const auto* b = found ? found->getComponent<Engine::Button>() : nullptr;
        return b != nullptr && b->interactable();
    }

    // The settings file of a folder of the test's own, in English: the tests
    // and tools of other processes change the shared file's choices (the
    // locale among them) while a walk reads them. DropOwnSettings removes it.
    void UseOwnSettings()
    {
        const std::string shared = DownloadConfig::downLoadPath;
        m_settingsFolder = std::filesystem::temp_directory_path() /
            ("client-walk-" + std::to_string(std::random_device{}()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_settingsFolder);
        DownloadConfig::downLoadPath = m_settingsFolder.string();
        XMLManage::ResetInstance();
        ASSERT_TRUE(XMLManage::Instance().filePath().starts_with(m_settingsFolder.string()));
        DownloadConfig::downLoadPath = shared;
        ASSERT_TRUE(ClientScreens::UseLocale("en-us"));
    }
    void DropOwnSettings()
    {
        if (m_settingsFolder.empty())
            return;
        EXPECT_TRUE(XMLManage::Instance().filePath().starts_with(m_settingsFolder.string()));
        XMLManage::ResetInstance();
        ClientScreens::UseStoredLocale();
        std::error_code ignored;
        std::filesystem::remove_all(m_settingsFolder, ignored);
        m_settingsFolder.clear();
    }

    std::filesystem::path m_settingsFolder;
    std::shared_ptr<Engine::ManualClock> m_clock = std::make_shared<Engine::ManualClock>();
    std::shared_ptr<Engine::ScriptedInput> m_input = std::make_shared<Engine::ScriptedInput>();
    std::unique_ptr<Engine::Runtime> m_runtime;
    std::shared_ptr<ClientScreens::ScreenBattles> m_battles;
};
