// sim-float: buff views are made with a view scale
// Buff views: one view shared by several holders (buffs, halo records, stored
// effects) counts each holder once and loses each holder's reference when the
// holder ends, moves out of a halo's reach or its unit dies; only named skins
// of kind Buff make a view, at the row's height times the carrier's scale.

#include "BuffViewsDouble.h"
#include "SkillTestWorld.h"

#include "battle/model/buff/Buff.h"
#include "battle/model/buff/Halo.h"
#include "battle/model/buff/HaloManager.h"
#include "battle/model/skill/HitSkin.h"
#include "battle/model/unit/UnitBase.h"

namespace SkillTest {
namespace {

using SkillRows::Effects;
using SkillRows::Node;
using SkillRows::Skill;

// The time passed to one update, 273/4096 or about 1/15 of a second.
const Fix64 kFrame = Fix64::FromRaw(273);

// Takes raw fixed-point units, 4096 to 1: AtX(4096) is x = 1 and AtX(40960) is x = 10.
FixVector3 AtX(std::int64_t raw) { return FixVector3(Fix64::FromRaw(raw), Fix64::Zero, Fix64::Zero); }

class BuffViewTest : public ::testing::Test {
protected:
    // A unit whose normal attack is a buff node (effect 10 = 20) and whose
    // second skill is a friend-side halo node of reach 2 (effect 3 = 5).
    BattleUnitObject& unit(const char* name, FixVector3 at)
    {
        UnitSetup setup = NamedUnit(name);
        setup.type = CardType::Building;
        // The order matters: the first skill becomes the normal attack read by buffNode, and the
        // second is the entry at index 1 read by haloNode.
        setup.skills = {Skill(80, json::array({Node({{0, 2}, {5, Effects({{10, 20}})}, {22, 3}})})),
                        Skill(81, json::array({Node({{0, 3}, {1, 1}, {5, Effects({{3, 5}})}, {11, 150}})}))};
        return world.unit(world.team1(), at, setup);
    }
    static SkillTargetData& buffNode(BattleUnitObject& u) { return *u.m_normalAttack->getMainTarget(); }
    static SkillTargetData& haloNode(BattleUnitObject& u) { return *u.m_listSkills[1]->getMainTarget(); }
    // Making a halo does not by itself give the tests a record to read; they run this update
    // first, and it hands records to the units in reach.
    static void pass() { GameData::g_troopManager->m_haloManager->updateLogic(kFrame); }
    World world;
};

TEST_F(BuffViewTest, ASharedViewCountsEachHolderOnceUntilEveryHolderLetsGo)
{
    BattleUnitObject& a = unit("a", AtX(0));
    // One unit from a and thus inside the halo's reach of 2, so the pass below gives b a record.
    BattleUnitObject& b = unit("b", AtX(4096));
    a.addBuff(buffNode(a));
    b.addBuff(buffNode(b));
    a.MakeHalo(haloNode(a));
    pass();
    ASSERT_EQ(b.m_listHalo.size(), 1u);
    Buff& buffA = *a.m_listBuff[0];
    Buff& buffB = *b.m_listBuff[0];
    // Valid only while b stays in reach. The steps use it before b moves away and not afterwards.
    HaloOnUnit& record = *b.m_listHalo[0];
    // A stored effect that belongs to no unit, so its reference can be added and cleared by hand,
    // apart from unit logic.
    SkillEffectData entry(Fix64(3), nullptr);
    CountingBuffView view;
    // The steps build on one another and each count is the running total, so reordering or
    // removing one changes the numbers after it. No halo pass follows b's move to x = 10, which
    // shows that setting the position drops the record at once.
    const struct {
        const char* name;
        std::function<void()> step;
        std::int32_t count;
    } steps[]{
        {"a's buff binds it", [&] { buffA.AddView(&view); }, 1},
        {"bound again: counted once", [&] { buffA.AddView(&view); }, 1},
        {"b's buff shares it", [&] { buffB.AddView(&view); }, 2},
        {"a halo record shares it", [&] { record.SetView(&view); }, 3},
        {"a stored effect shares it",
         [&] {
             // Setting the field alone does not count as a reference. The holder is registered by
             // the call after it, and Clear later undoes both.
             entry.View = &view;
             view.AddRefrence(entry);
         },
         4},
        {"a's buff ends", [&] { buffA.Stop(); }, 3},
        {"the stored effect is cleared", [&] { entry.Clear(); }, 2},
        {"cleared again: nothing more", [&] { entry.Clear(); }, 2},
        {"b moves out of the halo's reach", [&] { b.SetLogicPosition(AtX(40960), false); }, 1},
        {"b's buff lets go of its views", [&] { buffB.RemoveView(); }, 0},
        {"a holder not listed changes nothing", [&] { view.Remove(buffA); }, 0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        s.step();
        EXPECT_EQ(view.ReferenceCount(), s.count);
    }
    // Letting go works in both directions: the view forgets the holder and the holder forgets the
    // view, so no pointer to the local view is left behind here.
    EXPECT_TRUE(buffA.View().empty());
    EXPECT_TRUE(buffB.View().empty());
    EXPECT_EQ(entry.View, nullptr);
}

TEST_F(BuffViewTest, ARecordBoundToAnotherViewLetsTheEarlierOneGo)
{
    BattleUnitObject& a = unit("a", AtX(0));
    a.MakeHalo(haloNode(a));
    pass();
    // The halo reaches its own maker too, so one unit is enough to obtain a record.
    ASSERT_EQ(a.m_listHalo.size(), 1u);
    HaloOnUnit& record = *a.m_listHalo[0];
    CountingBuffView first;
    CountingBuffView second;
    record.SetView(&first);
    record.SetView(&second);
    // A record holds one view at a time. Binding the second releases the first, while binding the
    // same view again below leaves its count at 1.
    EXPECT_EQ(first.ReferenceCount(), 0);
    EXPECT_EQ(second.ReferenceCount(), 1);
    record.SetView(&second);
    EXPECT_EQ(second.ReferenceCount(), 1);
    EXPECT_EQ(record.View(), &second);
}

TEST_F(BuffViewTest, ADeathDropsEveryReferenceItsUnitHeld)
{
    BattleUnitObject& a = unit("a", AtX(0));
    BattleUnitObject& b = unit("b", AtX(4096));
    b.addBuff(buffNode(b));
    a.MakeHalo(haloNode(a));
    pass();
    CountingBuffView view;
    b.m_listBuff[0]->AddView(&view);
    b.m_listHalo[0]->SetView(&view);
    // Takes a reference to the effect inside the unit's own map, because the death has to find it
    // there to release it.
    auto& entry = b.m_dicEffects.emplace(7, SkillEffectData(Fix64(2), nullptr)).first->second;
    entry.View = &view;
    view.AddRefrence(entry);
    // One reference for each kind of holder: buff, halo record and stored effect. A zero after the
    // death then covers all three ways of letting go.
    ASSERT_EQ(view.ReferenceCount(), 3);
    b.killSelf();
    EXPECT_EQ(view.ReferenceCount(), 0);
}

TEST_F(BuffViewTest, OnlyNamedBuffSkinsMakeAViewAtTheRowHeightTimesTheCarriersScale)
{
    RecordingBuffViews views;
    // The recorder is registered through this object, which must stay in scope while views are
    // created. The next test installs nothing and gets no view.
    const TestCommon::InstalledViews installed({.buffs = &views});
    BattleUnitObject& a = unit("a", AtX(0));
    // The unit exposes its row as const, so the cast is needed to set a height. With height 2 and
    // scale 1.5 the carrier's view gets 2 * 1.5 = 3.
    const_cast<UnitBase&>(*a.m_unitBase).m_unitHeight = Fix64(2);
    a.m_fScale = 1.5F;
    a.addBuff(buffNode(a));
    Buff& buff = *a.m_listBuff[0];
    Halo& halo = *a.MakeHalo(haloNode(a));
    HitSkin hit(HitSkin::HitType::Hit);
    hit.Create("spark");
    HitSkin unnamed(HitSkin::HitType::Buff);
    HitSkin aura(HitSkin::HitType::Buff);
    aura.Create("aura");
    // The halo is passed the same unit but has no carrier, so the scale of 1.5 is left out and the
    // height 2 remains. The first two rows each miss one condition: the kind, then the name.
    const struct {
        const char* name;
        Buff* holder;
        const HitSkin* skin;
        bool made;
        float scale;
    } cases[]{{"a hit skin", &buff, &hit, false, 0.0F},
              {"a buff skin without name", &buff, &unnamed, false, 0.0F},
              {"a named buff skin on a carrier", &buff, &aura, true, 3.0F},
              {"a named buff skin of a halo (no carrier)", &halo, &aura, true, 2.0F}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = views.made.size();
        BuffView* made = c.holder->CreateView(*c.skin, a);
        EXPECT_EQ(made != nullptr, c.made);
        // The number of recorded views is compared as well as the pointer, so a view that was made
        // but not returned would be noticed.
        ASSERT_EQ(views.made.size(), before + (c.made ? 1u : 0u));
        if (c.made) {
            EXPECT_EQ(views.made.back().skin, "aura");
            EXPECT_FLOAT_EQ(views.made.back().scale, c.scale);
            EXPECT_EQ(made->ReferenceCount(), 0) << "not bound by being made";
        }
    }
}

TEST_F(BuffViewTest, WithoutRegisteredViewsNoneIsMade)
{
    BattleUnitObject& a = unit("a", AtX(0));
    a.addBuff(buffNode(a));
    HitSkin aura(HitSkin::HitType::Buff);
    aura.Create("aura");
    // The same kind of named skin makes a view in the test above, so the null here comes from
    // having no views registered.
    EXPECT_EQ(a.m_listBuff[0]->CreateView(aura, a), nullptr);
}

TEST_F(BuffViewTest, AStoredEffectAdvancesItsViewWhenItsValueChanges)
{
    const struct {
        const char* name;
        int overlay;
        bool bySetEffect;
        int updates;
    } cases[]{{"set again", 0, true, 1},
              {"a hit of a row that does not stack", 0, false, 0},
              {"a hit of a row that stacks", 1, false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world per case keeps the stored effect and its view from carrying over to the
        // next.
        World fresh;
        UnitSetup setup = NamedUnit("u");
        setup.skills = {Skill(80, json::array({Node({{17, c.overlay}})}))};
        BattleUnitObject& u = fresh.unit(fresh.team1(), AtX(0), setup);
        CountingBuffView view;
        // The effect starts at 5 and both routes bring 5 again, so the update count follows from
        // the route and the row's overlay cell, not from a different number.
        auto& entry = u.m_dicEffects.emplace(18, SkillEffectData(Fix64(5), nullptr)).first->second;
        entry.View = &view;
        if (c.bySetEffect)
            u.setEffect(HitEffect(18, Fix64(5)));
        else
            u.reckonEffect(HitEffect(18, Fix64(5)), *u.m_normalAttack->getMainTarget());
        EXPECT_EQ(view.updates, c.updates);
        // The view is declared after the world and is destroyed first, so the stored effect must
        // drop its pointer before the scope ends.
        u.m_dicEffects.at(18).View = nullptr;
    }
}

} // namespace
} // namespace SkillTest
