/*
 * Binds a screen to its script facade, guided by a table of kinds. awake() fills type, facade and
 * methodUpdate; update() and lateUpdate() both lead to FrameCall(), and since each checks for a
 * different drive, only one of them gets through for a given host. OnDestroy() makes the closing
 * call. An empty facade marks an unbound host, which is why FrameCall() and OnDestroy() test it
 * before anything else.
 */
#include "shell/hosts/ScreenHost.h"

#include "engine/GameObject.h"
#include "services/media/AudioManager.h"

#include <array>

namespace {

// These three helpers leave both flags false, so a kind that needs a flag is written out in full
// in the table, as for MainUI, RoomUI and LoginUI.
constexpr ScreenHostKind every(std::string_view name) { return {name, HostDrive::EveryFrame, false, false}; }
constexpr ScreenHostKind late(std::string_view name) { return {name, HostDrive::AfterUpdates, false, false}; }
constexpr ScreenHostKind never(std::string_view name) { return {name, HostDrive::Never, false, false}; }

// The size is part of the type: an entry beyond 58 does not compile, while removing one without
// lowering the number leaves a kind with an empty name at the end.
constexpr std::array<ScreenHostKind, 58> kKinds = {
    // "OnUpdate" every rendered frame.
    every("Battle1V1LoadUI"),
    every("Battle2V2LoadUI"),
    every("Battle3V3LoadUI"),
    every("BattleLoadUI"),
    every("BattleNetworkErrorUI"),
    every("BattleTdResultUI"),
    every("BattleWaitUI"),
    every("ChatroomUI"),
    every("InnUI"),
    every("LoadingGameUI"),
    every("MainChallengeUI"),
    ScreenHostKind{"MainUI", HostDrive::EveryFrame, false, true},
    every("MapSelectTroopUI"),
    every("ServerLinkUI"),
    // After every rendered frame's updates.
    late("ActivityUI"),
    late("AdventureMapUI"),
    late("ArenaUI"),
    late("MultiplayerUI"),
    late("NoviceQuestUI"),
    late("QuestUI"),
    late("RaceUI"),
    ScreenHostKind{"RoomUI", HostDrive::AfterUpdates, false, true},
    late("ShopUI"),
    late("TroopUI"),
    // Never.
    never("AlertUI"),
    never("ArenaRecordUI"),
    never("Battle3V3ResultUI"),
    never("BattleHelpUI"),
    never("BattleLoadingUI"),
    never("BattleLogCUI"),
    never("BattleLogResultUI"),
    never("BattleLogUI"),
    never("BattleLoseUI"),
    never("BattleWinUI"),
    never("CardGroupUI"),
    never("CardInfoUI"),
    never("CardMakeUI"),
    never("CardUI"),
    never("CdkUI"),
    never("CertificationUI"),
    never("ChaosUI"),
    never("CreateRoleUI"),
    never("DebugUI"),
    never("FriendUI"),
    never("GetItemUI"),
    never("LadderUI"),
    ScreenHostKind{"LoginUI", HostDrive::Never, true, false},
    never("LootRewardOddsUI"),
    never("MailUI"),
    never("NavHelpUI"),
    never("NoticeUI"),
    never("PlayerInfoUI"),
    never("PrviateChatUI"),
    never("RealmUI"),
    never("RegisterGameUI"),
    never("SetupUI"),
    never("ShopItemUI"),
    never("TipsUI"),
};

} // namespace

std::span<const ScreenHostKind> ScreenHost::Kinds() noexcept { return kKinds; }

const ScreenHostKind* ScreenHost::Kind(std::string_view name) noexcept
{
    // The match is exact and case-sensitive. The pointer leads into the constexpr table, so a host
    // can keep it in m_kind for its whole life.
    for (const ScreenHostKind& kind : kKinds)
        if (kind.name == name)
            return &kind;
    return nullptr;
}

std::string ScreenHost::FacadeNameOf(std::string_view hostName)
{
    // "MainUI" becomes "HotFix_View.MainFacade"; a name without the ending is used whole.
    std::string_view screen = hostName;
    if (screen.ends_with("UI"))
        screen.remove_suffix(2);
    return "HotFix_View." + std::string(screen) + "Facade";
}

ScreenHost::ScreenHost(const ScreenHostKind& kind, std::shared_ptr<InterpreterDomain> domain)
    : m_kind(&kind), m_domain(std::move(domain))
{}

void ScreenHost::awake()
{
    // A domain passed to the constructor wins; the shared one is fetched only now, so it may be
    // set up after the host is constructed.
    if (!m_domain)
        m_domain = InterpreterDomain::sharedPtr();
    if (!m_domain) {
        if (m_kind->inertWithoutDomain)
            return;
        // The other hosts do not expect a missing domain; they report it
        // once, where they would have dereferenced it, and stay inert.
        throw ScriptError(std::string(m_kind->name) + ": no hot-fix domain, " + facadeName() + " is not created");
    }
    const std::string name = facadeName();
    const InterpreterType& found = m_domain->getType(name);
    const ScriptValue args[] = {ScriptValue(&gameObject())};
    std::shared_ptr<ScriptObject> made = m_domain->instantiate(name, args);
    if (!made)
        throw ScriptError(std::string(m_kind->name) + ": " + name + " was not created");
    // The members are set only after instantiate() has delivered, so an exception or a null result
    // above leaves the host unbound.
    type = &found;
    facade = std::move(made);
    if (m_kind->drive != HostDrive::Never)
        methodUpdate = m_domain->getMethod(*type, "OnUpdate", 0);
    if (m_kind->playsMainMusic) {
        if (AudioManager* audio = AudioManager::Am.get())
            audio->PlayMusic(std::string(kMainMusic), true);
    }
}

void ScreenHost::update()
{
    if (m_kind->drive == HostDrive::EveryFrame)
        FrameCall();
}

void ScreenHost::lateUpdate()
{
    if (m_kind->drive == HostDrive::AfterUpdates)
        FrameCall();
}

void ScreenHost::FrameCall()
{
    if (!facade)
        return;
    if (!methodUpdate) {
        // Reported once: the lookup was made at creation and cannot change,
        // and a line every frame would bury the rest of the log.
        if (m_missingUpdateReported)
            return;
        // Set before the throw, since nothing after it runs and the next frame would report again.
        m_missingUpdateReported = true;
        throw ScriptError(facadeName() + " has no OnUpdate with 0 parameters");
    }
    m_domain->invoke(*methodUpdate, ScriptValue(facade));
}

void ScreenHost::OnDestroy()
{
    if (!facade)
        return;
    // awake() fills facade only with a domain at hand and after setting type, so both can be used
    // here without a test.
    const InterpreterMethod* onRemove = m_domain->getMethod(*type, "OnRemove", 0);
    if (!onRemove)
        throw ScriptError(facadeName() + " has no OnRemove with 0 parameters");
    m_domain->invoke(*onRemove, ScriptValue(facade));
}
