/*
 * Checks the components that fit an effect to a size given at run time through SetSize. Each test
 * hangs particle systems under a root object, adds a modifier, fills its lists and scale, and
 * reads the changed values straight from the systems. SetSize acts at once, so those tests step no
 * frames; only InitScaleModify, which has no size call here, needs the runtime to step. The
 * central rule is that repeated sizes do not pile up: a pooled effect sized 3 and then 1 ends at
 * its authored values.
 */
#include "scene/effect/SizeModify.h"
#include "battle/core/GameData.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/testing/SteppedRuntime.h"

#include <gtest/gtest.h>

namespace {

using namespace HotFix_Common;
using Mode = Engine::MinMaxCurve::Mode;

class SizeModifyTest : public ::testing::Test {
protected:
    // Makes a child of `parent`, which is where JSCModify finds systems without being given a
    // list. A plain float passed as `size` converts to a constant curve.
    Engine::ParticleSystem* System(Engine::GameObject& parent, const std::string& name, Engine::MinMaxCurve size)
    {
        Engine::GameObject* o = engine.runtime.createObject(name, &parent.transform());
        auto* ps = o->addComponent<Engine::ParticleSystem>();
        ps->main.playOnAwake = false;
        ps->main.startSize = size;
        return ps;
    }
    Engine::SteppedRuntime engine;
};

// Sized again and again (a pooled effect), every modifier computes from the
// authored values: the last size alone decides.
TEST_F(SizeModifyTest, RepeatedSizesStartFromTheAuthoredValues)
{
    struct Case {
        const char* name;
        std::vector<float> sizes;
    };
    for (const Case& c : {Case{"once", {2.0F}}, Case{"twice", {2.0F, 2.0F}}, Case{"down again", {3.0F, 1.0F}},
                          Case{"many", {5.0F, 0.5F, 4.0F, 2.0F}}}) {
        SCOPED_TRACE(c.name);
        // Only this size may count. For "down again" the range 0.5 to 1.5 must come back
        // unchanged, where compounding would give 1.5 to 4.5.
        const float last = c.sizes.back();
        Engine::GameObject* root = engine.runtime.createObject("Fx");
        Engine::ParticleSystem* ranged = System(*root, "ranged", Engine::MinMaxCurve::between(0.5F, 1.5F));
        auto* ddlh = root->addComponent<DDLHModify>();
        ddlh->listPS = {ranged};
        Engine::GameObject* root2 = engine.runtime.createObject("Fx2");
        Engine::ParticleSystem* constant = System(*root2, "constant", 0.75F);
        auto* fssy = root2->addComponent<FSSYModify>();
        fssy->listPS = {constant};
        // Each modifier has a root of its own, so JSCModify, which searches below its object, does
        // not scale the systems of the other two.
        Engine::GameObject* root3 = engine.runtime.createObject("Fx3");
        Engine::ParticleSystem* jscPs = System(*root3, "ring", 2.0F);
        auto* jsc = root3->addComponent<JSCModify>();
        jsc->Scale = 1.5F;
        for (const float s : c.sizes) {
            ddlh->SetSize(s);
            fssy->SetSize(s);
            jsc->SetSize(s);
        }
        EXPECT_FLOAT_EQ(ranged->main.startSize.constantMin, 0.5F * last);
        EXPECT_FLOAT_EQ(ranged->main.startSize.constantMax, 1.5F * last);
        EXPECT_EQ(constant->main.startSize.mode, Mode::Constant);
        EXPECT_FLOAT_EQ(constant->main.startSize.constant, 0.75F * last);
        EXPECT_FLOAT_EQ(jscPs->main.startSize.constant, 2.0F * 1.5F * last);
        // The attack distance follows the size alone; the Scale of 1.5 does not enter.
        EXPECT_FLOAT_EQ(jsc->AttackDistance, static_cast<float>(GameData::g_nDistanceRatio) * last);
    }
}

// Size 3 times Scale 2 gives a factor of 6, applied to whichever fields the mode uses: the
// constant 2 becomes 12, the range 1 to 3 becomes 6 to 18, the curve's multiplier 4 becomes 24,
// and the separate axes 1, 2, 3 become 6, 12, 18.
TEST_F(SizeModifyTest, JscScalesEachStartSizeByItsMode)
{
    Engine::GameObject* root = engine.runtime.createObject("Fx");
    Engine::ParticleSystem* constant = System(*root, "a", 2.0F);
    Engine::ParticleSystem* two = System(*root, "b", Engine::MinMaxCurve::between(1.0F, 3.0F));
    Engine::ParticleSystem* curve = System(*root, "c", Engine::MinMaxCurve::ofCurve({}, 4.0F));
    Engine::ParticleSystem* axes = System(*root, "d", 1.0F);
    // Switches the system to separate sizes per axis, so the three axis values are the ones to
    // scale.
    axes->main.startSize3D = true;
    axes->main.startSizeX = 1.0F;
    axes->main.startSizeY = 2.0F;
    axes->main.startSizeZ = 3.0F;
    Engine::ParticleSystem* excluded = System(*root, "e", 5.0F);
    excluded->main.startSpeed = 10.0F;
    excluded->main.startLifetime = 2.0F;
    excluded->shape.radius = 4.0F;
    Engine::ParticleSystem* inactive = System(*root, "f", 6.0F);
    inactive->gameObject().setActive(false);
    Engine::GameObject* part = engine.runtime.createObject("part", &root->transform());
    part->transform().setLocalScale({1.0F, 2.0F, 1.0F});

    auto* jsc = root->addComponent<JSCModify>();
    jsc->Scale = 2.0F;
    // Exclusion covers the start size only. The same system stands in the speed, lifetime and
    // shape lists, and those still change it.
    jsc->listExclude = {excluded};
    jsc->listStartSpeed = {excluded};
    jsc->listLifetime = {excluded};
    jsc->listShapeCone = {excluded};
    jsc->listTransform = {&part->transform()};
    jsc->SetSize(3.0F);

    EXPECT_FLOAT_EQ(constant->main.startSize.constant, 12.0F);
    EXPECT_FLOAT_EQ(two->main.startSize.constantMin, 6.0F);
    EXPECT_FLOAT_EQ(two->main.startSize.constantMax, 18.0F);
    EXPECT_FLOAT_EQ(curve->main.startSize.curveMultiplier, 24.0F);
    EXPECT_FLOAT_EQ(axes->main.startSizeX.constant, 6.0F);
    EXPECT_FLOAT_EQ(axes->main.startSizeY.constant, 12.0F);
    EXPECT_FLOAT_EQ(axes->main.startSizeZ.constant, 18.0F);
    EXPECT_FLOAT_EQ(excluded->main.startSize.constant, 5.0F);   // left alone
    EXPECT_FLOAT_EQ(excluded->main.startSpeed.constant, 60.0F); // × size × Scale
    EXPECT_FLOAT_EQ(excluded->main.startLifetime.constant, 12.0F);
    EXPECT_FLOAT_EQ(excluded->shape.radius, 12.0F); // × size, without Scale
    EXPECT_FLOAT_EQ(part->transform().localScale().y, 12.0F);

    // Activated later, it was never recorded and is not scaled.
    inactive->gameObject().setActive(true);
    // Size 1 after size 3 gives 2 × 2 × 1 = 4. Starting from the 12 left by the first call would
    // give 24.
    jsc->SetSize(1.0F);
    EXPECT_FLOAT_EQ(inactive->main.startSize.constant, 6.0F);
    EXPECT_FLOAT_EQ(constant->main.startSize.constant, 4.0F); // authored × Scale
}

// Authored sizes are kept by object name, so two children called "spark" would share one entry.
// The second is renamed, and each keeps its own base: 1 and 2 become 2 and 4. The new name stays
// on the object, so a later lookup by the old name finds only the first.
TEST_F(SizeModifyTest, JscKeysTwinNamesApart)
{
    Engine::GameObject* root = engine.runtime.createObject("Fx");
    Engine::ParticleSystem* first = System(*root, "spark", 1.0F);
    Engine::ParticleSystem* second = System(*root, "spark", 2.0F);
    auto* jsc = root->addComponent<JSCModify>();
    jsc->SetSize(2.0F);
    EXPECT_EQ(first->gameObject().name(), "spark");
    EXPECT_EQ(second->gameObject().name(), "spark-[0]");
    EXPECT_FLOAT_EQ(first->main.startSize.constant, 2.0F);
    EXPECT_FLOAT_EQ(second->main.startSize.constant, 4.0F);
}

// Without a View the call leaves the particle system stopped. With one, the view's local scale
// becomes the size itself, 4 and not 4 × 0.5, and the system on the root starts playing.
TEST_F(SizeModifyTest, BaseScalesItsViewAndRestartsOnlyWithOne)
{
    Engine::GameObject* root = engine.runtime.createObject("Fx");
    auto* ps = root->addComponent<Engine::ParticleSystem>();
    ps->main.playOnAwake = false;
    auto* modify = root->addComponent<ModifyBase>();
    modify->Scale = 0.5F;
    modify->SetSize(4.0F);
    EXPECT_FALSE(ps->isPlaying());
    Engine::GameObject* view = engine.runtime.createObject("view", &root->transform());
    modify->View = &view->transform();
    modify->SetSize(4.0F);
    EXPECT_FLOAT_EQ(view->transform().localScale().x, 4.0F);
    EXPECT_TRUE(ps->isPlaying());
}

// All four modifiers work on one system in turn, so each check must follow its own SetSize before
// the next modifier writes.
TEST_F(SizeModifyTest, SmallModifiersSetTheirOneValue)
{
    Engine::GameObject* root = engine.runtime.createObject("Fx");
    Engine::ParticleSystem* ps = System(*root, "p", 1.0F);
    auto* cone = root->addComponent<ConeModify>();
    cone->m_psForSize = {ps};
    cone->SetSize(7.0F);
    EXPECT_FLOAT_EQ(ps->shape.radius, 7.0F);
    auto* ice = root->addComponent<IceModify>();
    ice->m_psForSize = ps;
    ice->SetSize(2.0F);
    EXPECT_FLOAT_EQ(ps->main.startSpeed.constant, 10.0F);
    auto* psm = root->addComponent<PSModify>();
    psm->Scale = 3.0F;
    psm->m_psForSize = ps;
    psm->SetSize(2.0F);
    // Scale 3 times size 2, set on the system's transform and not on its start size.
    EXPECT_FLOAT_EQ(ps->transform().localScale().z, 6.0F);
    auto* zlzh = root->addComponent<ZLZHController>();
    zlzh->listPS = {ps};
    zlzh->SetSize(9.0F);
    // The radius is replaced, not multiplied: ConeModify left it at 7, and the result is 9.
    EXPECT_FLOAT_EQ(ps->shape.radius, 9.0F);
}

// Scale and lists are filled in after addComponent, so the scaling has to wait for the first step.
// The second step proves that it happens once: applied again, the range would reach 4 to 8 and the
// constant 12.
TEST_F(SizeModifyTest, InitScaleAppliesItsScaleOnceAtTheFirstRun)
{
    Engine::GameObject* root = engine.runtime.createObject("Fx");
    Engine::ParticleSystem* ranged = System(*root, "r", Engine::MinMaxCurve::between(1.0F, 2.0F));
    Engine::ParticleSystem* constant = System(*root, "c", 3.0F);
    auto* init = root->addComponent<InitScaleModify>();
    init->Scale = 2.0F;
    init->listPSCurve = {ranged};
    init->listPSConstant = {constant};
    engine.step();
    engine.step();
    EXPECT_FLOAT_EQ(ranged->main.startSize.constantMin, 2.0F);
    EXPECT_FLOAT_EQ(ranged->main.startSize.constantMax, 4.0F);
    EXPECT_FLOAT_EQ(constant->main.startSize.constant, 6.0F);
}

} // namespace
