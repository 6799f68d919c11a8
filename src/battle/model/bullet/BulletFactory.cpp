// sim-float: the skin's vertical view offset (a table float) raises fanned shots
#include "battle/model/bullet/BulletFactory.h"

#include "battle/core/GameData.h"
#include "battle/detail/BlockPool.h"
#include "battle/model/bullet/BulletObject.h"
#include "battle/model/bullet/LineBulletObject.h"
#include "battle/model/player/Player.h"
#include "battle/model/skill/HurtObject.h"
#include "battle/model/skill/SkillTargetBase.h"
#include "battle/model/skill/SkillTargetData.h"
#include "battle/model/skill/TargetObject.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/view/BattleViews.h"

#include "lockstep/QuaternionUtils.h"

#include <algorithm>
#include <span>
#include <vector>

namespace HotFix_Common {

using LockStep::Fix64;
using LockStep::FixVector3;

detail::PoolList<std::shared_ptr<BulletObject>> BulletFactory::g_listBullets;

namespace {

// Split shots start half a unit above the landing point.
constexpr Fix64 kSplitLift = Fix64::FromRaw(2048);

FixVector3 Rotated(FixVector3 direction, std::int32_t degrees)
{
    return QuaternionUtils::AngleAxisByUp(Fix64(degrees)) * direction;
}

// The start of fanned shots and of the hero's shot without target: the
// maker's ground point raised by the skin's vertical offset at the maker's
// scale. The simulation reads no view: the logic height stands in for the
// height of the maker's displayed scene object, and the scale is the one the
// unit was made with (its params times its row), not the render scale that
// hits on a loaded view change.
FixVector3 ShotStart(const BattleUnitObject& maker, const BulletSkin& skin)
{
    const float scale = maker.m_fBaseScale * (maker.m_unitBase ? maker.m_unitBase->m_unitScale : 1.0F);
    const FixVector3 p = maker.m_fixv3LogicPosition;
    return FixVector3(p.x, p.y + Fix64(skin.GetOffset().y * scale), p.z);
}

HurtObject Scaled(const HurtObject& hurtObject, Fix64 factor)
{
    HurtObject copy(hurtObject);
    copy.Damage(copy.Damage() * factor);
    return copy;
}

// A bullet that finished earlier in this pass and starts again keeps its one
// entry, so it advances once per pass.
void Listed(BulletObject& bullet)
{
    auto& list = BulletFactory::g_listBullets;
    if (std::none_of(list.begin(), list.end(), [&](const auto& b) { return b.get() == &bullet; }))
        list.push_back(bullet.shared_from_this());
}

} // namespace

BulletObject& BulletFactory::SingleBullet(SkillTargetData& node)
{
    BulletObject* bullet = node.GetFreeBullet();
    if (!bullet) {
        auto made = std::allocate_shared<BulletObject>(detail::PoolAllocator<BulletObject>());
        bullet = made.get();
        node.CacheBullet(std::move(made));
    }
    Listed(*bullet);
    return *bullet;
}

LineBulletObject& BulletFactory::LineBullet(SkillTargetData& node)
{
    LineBulletObject* bullet = node.GetFreeLineBullet();
    if (!bullet) {
        auto made = std::allocate_shared<LineBulletObject>(detail::PoolAllocator<LineBulletObject>());
        bullet = made.get();
        node.CacheBullet(std::move(made));
    }
    Listed(*bullet);
    return *bullet;
}

void BulletFactory::updateLogic(Fix64 dt)
{
    // Index loop: hit splits append during the pass; the shared entries keep
    // each bullet where it is when the vector reallocates.
    for (std::size_t i = 0; i < g_listBullets.size(); ++i) {
        const std::shared_ptr<BulletObject> bullet = g_listBullets[i];
        bullet->OnLogic(dt);
    }
    for (std::size_t i = g_listBullets.size(); i-- > 0;)
        if (g_listBullets[i]->m_bKilled)
            g_listBullets.erase(g_listBullets.begin() + static_cast<std::ptrdiff_t>(i));
}

void BulletFactory::Clear()
{
    for (const auto& bullet : g_listBullets)
        bullet->DestroyView();
    BattleViews::Bullets().Clear();
    g_listBullets.clear();
}

void BulletFactory::CreateBullet(SkillTargetData& skillTarget, BattleUnitObject* maker,
                                 std::span<const TargetObject> list, const HurtObject& hurtObject)
{
    if (!maker)
        return;
    const Fix64 speed = skillTarget.skillTargetBase().stBulletSpeed();
    const BulletSkin& skin = skillTarget.BulletSkin();
    if (!list.empty()) {
        if (skin.Type() == BulletSkin::BulletType::SPLIT) {
            const BattleUnitObject* first = list.front().m_target;
            const FixVector3 aim = first ? first->m_fixv3LogicPosition : list.front().m_targetPosition;
            const FixVector3 start = ShotStart(*maker, skin);
            const FixVector3 base = (aim - maker->m_fixv3LogicPosition).GetNormalized();
            if (skin.Split())
                for (const std::int32_t angle : *skin.Split())
                    LineBullet(skillTarget)
                        .Create(skillTarget, maker, start, Rotated(base, angle), speed, &hurtObject, {});
            return;
        }
        for (const TargetObject& target : list) {
            if (!target.m_target || target.m_target->m_bKilled)
                continue;
            BulletObject& bullet = SingleBullet(skillTarget);
            bullet.Create(skillTarget, maker, target, speed, hurtObject);
            bullet.Splited(false);
            target.m_target->addAttackMeBulletObj(&bullet);
        }
        return;
    }
    if (maker->m_type == CardType::Hero) {
        FixVector3 facing = maker->m_v3CurrentFaceDirection;
        if (facing == FixVector3::Zero)
            facing = FixVector3::right;
        LineBullet(skillTarget).Create(skillTarget, maker, ShotStart(*maker, skin), facing, speed, nullptr, {});
    }
}

void BulletFactory::CreateHitSplitBullet(SkillTargetData& skillTargetData, FixVector3 position, FixVector3 direction,
                                         Fix64 speed, BattleUnitObject* maker, const HurtObject& hurtObject,
                                         BattleUnitObject* excludeUnit)
{
    const BulletSkin& skin = skillTargetData.BulletSkin();
    if (!skin.HitSplit())
        return;
    const FixVector3 start(position.x, position.y + kSplitLift, position.z);
    BattleUnitObject* const excluded[1] = {excludeUnit};
    const std::span<BattleUnitObject* const> exclude(excluded, excludeUnit ? 1 : 0);
    // Held: a restarted bullet of this node may be the one reading the skin.
    const detail::SharedPiece<std::vector<std::int32_t>> held = skin.HitSplitAngles();
    for (const std::int32_t angle : *held.get()) {
        if (!maker || maker->m_bKilled)
            break;
        const HurtObject hurt = Scaled(hurtObject, skin.HitSplitHurt());
        LineBulletObject& bullet = LineBullet(skillTargetData);
        bullet.Create(skillTargetData, maker, start, Rotated(direction, angle), speed, &hurt, exclude);
        bullet.Splited(true);
    }
}

void BulletFactory::CreateNearestHitSplitBullet(SkillTargetData& skillTargetData, FixVector3 position,
                                                FixVector3 direction, Fix64 speed, BattleUnitObject* maker,
                                                const HurtObject& hurtObject, BattleUnitObject* excludeUnit)
{
    const BulletSkin& skin = skillTargetData.BulletSkin();
    if (!skin.HitSplit() || skin.HitSplit()->empty() || !maker || !maker->m_player || !maker->m_player->m_troop)
        return;
    const FixVector3 start(position.x, position.y + kSplitLift, position.z);
    const SkillTargetBase& row = skillTargetData.skillTargetBase();
    BattleUnitObject* const hit[1] = {hurtObject.Target()};
    const std::span<BattleUnitObject* const> left(hit, hurtObject.Target() ? 1 : 0);
    // Recycled-block lists: every landing of such a bullet makes them again.
    detail::PoolList<TargetObject> targets;
    const bool antiStealth = maker->m_unitBase && maker->m_unitBase->m_unitAntiStealth;
    GameData::g_troopManager->getTargetsInRange(*maker, *maker->m_player->m_troop, position, row.target(),
                                                skillTargetData.AttackDistance(), row.stTargetArmor(),
                                                row.stTargetRace(), antiStealth, left, targets);
    // Nearest first, the scan's order among equal distances: an insertion
    // sort, which is stable and, unlike std::stable_sort, takes no buffer.
    if (targets.size() > 2)
        for (std::size_t i = 1; i < targets.size(); ++i)
            for (std::size_t j = i; j > 0 && targets[j].m_distance < targets[j - 1].m_distance; --j)
                std::swap(targets[j], targets[j - 1]);
    detail::PoolList<BattleUnitObject*> exclude;
    if (excludeUnit)
        exclude.push_back(excludeUnit);
    const detail::SharedPiece<std::vector<std::int32_t>> held = skin.HitSplitAngles();
    const std::vector<std::int32_t>& angles = *held.get();
    const Fix64 factor = skin.HitSplitHurt();
    for (std::size_t i = 0; i < angles.size(); ++i) {
        if (maker->m_bKilled)
            break;
        const HurtObject hurt = Scaled(hurtObject, factor);
        if (i < targets.size()) {
            BulletObject& bullet = SingleBullet(skillTargetData);
            bullet.Create(skillTargetData, maker, start, targets[i], speed, hurt);
            bullet.Splited(true);
            if (targets[i].m_target)
                targets[i].m_target->addAttackMeBulletObj(&bullet);
            exclude.push_back(targets[i].m_target);
        } else {
            LineBulletObject& bullet = LineBullet(skillTargetData);
            bullet.Create(skillTargetData, maker, start, Rotated(direction, -angles[i]), speed, &hurt, exclude);
            bullet.Splited(true);
        }
    }
}

} // namespace HotFix_Common
