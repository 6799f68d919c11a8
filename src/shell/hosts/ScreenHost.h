#pragma once
// The host of one menu or lobby screen: a component on the screen's root
// canvas that binds it to the hot-fix facade "HotFix_View.<Screen>Facade"
// of host "<Screen>UI". One type stands for every named host: its kind says
// the name, when "OnUpdate" runs (every frame, after every frame's updates,
// or never) and what it does besides. When created it instantiates the
// facade through the interpreter domain with the canvas object as the only
// argument and looks "OnUpdate" up once; when destroyed it looks "OnRemove"
// up and invokes it. Main thread only.
//
// Without a domain (the assembly failed to load) the host stays inert:
// LoginUI silently, every other host with one error line at creation, and
// nothing afterwards. An unknown facade type leaves it inert the same way.
// An error raised inside "OnUpdate" or "OnRemove" reaches the engine, which
// logs it; the host stays bound. A driven facade without "OnUpdate" is
// reported once, at the first frame call, and skipped afterwards.

#include "engine/Component.h"
#include "services/update/InterpreterDomain.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>

enum class HostDrive { EveryFrame, AfterUpdates, Never };

struct ScreenHostKind {
    std::string_view name; // "MainUI"
    HostDrive drive = HostDrive::Never;
    bool inertWithoutDomain = false; // LoginUI: no domain is no error
    bool playsMainMusic = false;     // MainUI, RoomUI: "main.wav" once bound
};

class ScreenHost final : public Engine::Component {
public:
    static constexpr std::string_view kMainMusic = "main.wav";

    // The hosts of every screen, in the order of their drives.
    [[nodiscard]] static std::span<const ScreenHostKind> Kinds() noexcept;
    // The kind of that name, or null.
    [[nodiscard]] static const ScreenHostKind* Kind(std::string_view name) noexcept;
    // "HotFix_View." + the host name without its "UI" + "Facade".
    [[nodiscard]] static std::string FacadeNameOf(std::string_view hostName);

    // `domain` empty: the shared one (StartAppUI::appdomain) when created.
    explicit ScreenHost(const ScreenHostKind& kind, std::shared_ptr<InterpreterDomain> domain = {});

    [[nodiscard]] const ScreenHostKind& kind() const noexcept { return *m_kind; }
    [[nodiscard]] std::string facadeName() const { return FacadeNameOf(m_kind->name); }
    [[nodiscard]] bool bound() const noexcept { return facade != nullptr; }

    std::shared_ptr<ScriptObject> facade;            // empty until created
    const InterpreterType* type = nullptr;           // the facade's type
    const InterpreterMethod* methodUpdate = nullptr; // driven hosts: "OnUpdate" with 0 parameters

    virtual void OnDestroy();

protected:
    void awake() override;
    void update() override;
    void lateUpdate() override;
    void onDestroy() override { OnDestroy(); }

private:
    void FrameCall();

    const ScreenHostKind* m_kind;
    std::shared_ptr<InterpreterDomain> m_domain; // keeps the type and methods alive
    bool m_missingUpdateReported = false;        // the missing "OnUpdate" was logged
};
