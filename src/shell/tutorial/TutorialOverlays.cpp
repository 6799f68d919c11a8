/*
 * Creates the tutorial's pointers on demand and keeps them in one State, which load callbacks
 * reach through weak pointers. A Show or Create call goes through State::Request, which keeps at
 * most one wanted load per pointer; the arrival is recorded there and then placed by the caller's
 * callback. Removing a pointer destroys what has arrived and disowns what has not. Finger, card
 * line and task update a living object in place, while the circle and the indicator ignore
 * repeated calls. Preload only reads templates ahead of time: the other methods do not wait for
 * Ready.
 */
#include "shell/tutorial/TutorialOverlays.h"

#include "shell/tutorial/ArrowRenderer.h"
#include "shell/tutorial/FingerUIAnimation.h"

#include "battle/core/GameData.h"
#include "battle/model/player/Player.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/view/BattleViews.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scene/hud/BattleHudIndicators.h"
#include "scene/hud/HandCardSlots.h"
#include "scene/text/FloatTextUtils.h"
#include "services/assets/ABManager.h"
#include "services/assets/SimpleLoader.h"
#include "services/util/EngineTools.h"

#include <functional>
#include <iterator>
#include <memory>
#include <utility>

namespace {

// One pointer: its object once arrived, and whether a request is on its way.
// A removal bumps the generation, so that an arrival asked for earlier is
// dropped.
struct Pointer {
    Engine::Handle<Engine::GameObject> object;
    bool pending = false;
    // Compared with the value captured when a request was made. A request at 0, a Remove and a
    // second request at 1 can leave two loads under way: the arrival carrying 0 is destroyed and
    // the one carrying 1 is kept.
    int generation = 0;

    // True again after a failed load, or when the object died without Remove, so that the next
    // request can make a new one.
    [[nodiscard]] bool Missing() const { return !pending && !object.alive(); }
    void Remove()
    {
        if (Engine::GameObject* made = object.get())
            made->destroy();
        object = nullptr;
        pending = false;
        ++generation;
    }
};

// Places a pointer object under `parent` (the top of the scene when none)
// at a local position, without rotation, at unit scale.
void PlaceUnder(Engine::GameObject& made, Engine::GameObject* parent, Engine::Vector3 at)
{
    // The parent comes first because the position, rotation and scale that follow are local to it.
    made.transform().setParent(parent ? &parent->transform() : nullptr, false);
    made.transform().setLocalPosition(at);
    made.transform().setLocalRotation(Engine::Quaternion::identity());
    made.transform().setLocalScale(Engine::Vector3::one());
}

} // namespace

// Owned by the view through a shared_ptr. Callbacks hold it weakly and lock it only while they
// run, so a late load neither keeps it alive nor touches it once it is gone.
struct TutorialOverlays::State : std::enable_shared_from_this<TutorialOverlays::State> {
    Pointer finger;
    Pointer circle;
    Pointer indicator;
    Pointer arrow;
    Pointer line;
    Pointer task;
    // Set when the finger arrives and cleared by RemoveFinger; PlaceFinger gives up without it.
    Engine::Handle<FingerUIAnimation> fingerAnimation;
    Engine::Handle<Engine::Text> taskText;
    // The newest text asked for, kept here so that a ShowTask made while the template loads still
    // decides what the arriving label shows.
    std::string taskString;
    int preloading = -1; // templates still on their way; -1 before Preload

    // Instantiates `name` of `bundle` into the pointer `member` when it is
    // missing; the arrival, while still wanted, goes to `arrived`.
    void Request(Pointer State::*member, const std::string& bundle, const std::string& name,
                 std::function<void(State&, Engine::GameObject&)> arrived)
    {
        // The callback captures the member pointer, not this reference, and looks the slot up
        // again in the State it managed to lock.
        Pointer& pointer = this->*member;
        if (!pointer.Missing())
            return;
        // Marked before the load starts: a loader that answered at once would otherwise find
        // nothing pending, and its object would be destroyed as unwanted.
        pointer.pending = true;
        const int generation = pointer.generation;
        SimpleLoader::InstantiateSceneObjectAsync(bundle, name,
                                                  [life = weak_from_this(), member, generation, name,
                                                   arrived = std::move(arrived)](Engine::GameObject* made) {
                                                      const std::shared_ptr<State> state = life.lock();
                                                      Pointer* slot = state ? &(state.get()->*member) : nullptr;
                                                      // Unwanted when the view is gone, when the pointer
                                                      // was removed since (even if it was asked for
                                                      // again), or when nothing is pending. A failed load
                                                      // can end up here as well, hence the null test
                                                      // before destroy.
                                                      if (!slot || slot->generation != generation || !slot->pending) {
                                                          if (made)
                                                              made->destroy();
                                                          return;
                                                      }
                                                      // Cleared ahead of the null check, so that after a
                                                      // failed load the pointer counts as missing and a
                                                      // later call tries again.
                                                      slot->pending = false;
                                                      if (!made) {
                                                          EngineTools::LogError("TutorialOverlays: the template \"" +
                                                                                name + "\" did not load");
                                                          return;
                                                      }
                                                      // Stored before the callback runs, because callbacks
                                                      // read it back: PlaceFinger takes the finger from
                                                      // the State, and the arrow's callback takes the
                                                      // indicator.
                                                      slot->object = made;
                                                      arrived(*state, *made);
                                                  });
    }

    // The arrived finger under `target` with its frame.
    void PlaceFinger(std::string_view target, const std::string& frame, float scale,
                     std::optional<Engine::Vector3> bounce)
    {
        Engine::GameObject* made = finger.object.get();
        FingerUIAnimation* animation = fingerAnimation.get();
        if (!made || !animation)
            return;
        Engine::GameObject* parent = FindPath(target);
        if (!parent)
            EngineTools::LogError("TutorialOverlays: no \"" + std::string(target) +
                                  "\" for the finger: it goes to the top of the scene");
        // Runs on every placement, so a finger already on screen changes target without another
        // load, and its offset starts over at 25 up from the new parent.
        PlaceUnder(*made, parent, {0.0F, 25.0F, 0.0F});
        animation->SetFrame(frame, scale);
        if (bounce)
            animation->SetFingerOffset(bounce->x, bounce->y, bounce->z);
    }
};

TutorialOverlays::TutorialOverlays() : m_state(std::make_shared<State>()) {}

void TutorialOverlays::Preload()
{
    // Lets only the first call through: the count is -1 until then, and 0 or more both during and
    // after the loading.
    if (m_state->preloading >= 0)
        return;
    const std::pair<const std::string*, const std::string*> templates[] = {
        {&ABManager::UiMainScenes, &kFingerTemplate}, {&ABManager::UiMainScenes, &kCircleTemplate},
        {&ABManager::UiMainScenes, &kArrowTemplate},  {&ABManager::TemplateBattle, &kIndicatorTemplate},
        {&ABManager::TemplateBattle, &kLineTemplate}, {&ABManager::BattleMap, &kTaskTemplate},
    };
    // Set to all six before the first load is asked for. Counting up one by one would let a quick
    // answer bring the count to 0, and Ready to true, with other templates still to be requested.
    m_state->preloading = static_cast<int>(std::size(templates));
    // Loads by bundle name wait for the bundle manifest; the battle scene
    // reads it when it starts, which is after this.
    ABManager& bundles = *ABManager::getInstance();
    if (!bundles.mainManifest)
        bundles.startRoutine(bundles.InitManifest());
    for (const auto& [bundle, name] : templates)
        bundles.LoadTemplateAsync(
            *bundle, *name, [life = std::weak_ptr<State>(m_state), name = *name](std::shared_ptr<ObjectTemplate> made) {
                const std::shared_ptr<State> state = life.lock();
                if (!state)
                    return;
                if (!made)
                    EngineTools::LogError("TutorialOverlays: the template \"" + name + "\" did not load");
                // Reached after a failure too, so a template that cannot load does not hold Ready
                // back for good.
                --state->preloading;
            });
}

// Tests for exactly 0: -1 means Preload was not called, and a positive count means that loads are
// outstanding.
bool TutorialOverlays::Ready() const noexcept { return m_state->preloading == 0; }

// The State holds only handles to the scene objects, so they would outlive it unless removed here.
// Requests still under way are disowned by the same loop.
TutorialOverlays::~TutorialOverlays()
{
    for (Pointer* p :
         {&m_state->finger, &m_state->circle, &m_state->indicator, &m_state->arrow, &m_state->line, &m_state->task})
        p->Remove();
}

Engine::GameObject* TutorialOverlays::FindPath(std::string_view path)
{
    Engine::Runtime* runtime = Engine::Runtime::current();
    if (!runtime || path.empty())
        return nullptr;
    // For "Canvas/gameTime" the slash is at 6, which gives "Canvas" and then "gameTime". Without a
    // slash, substr takes the whole path and the top object itself is the result.
    const std::size_t slash = path.find('/');
    // The first name is a top object: a "Canvas" deeper down (a unit's
    // world-space bar) is no HUD. Active top objects first, in scene order.
    const std::string_view first = path.substr(0, slash);
    Engine::GameObject* top = nullptr;
    Engine::SceneManager& scenes = runtime->scenes();
    // Goes one step past the scene count on purpose: with two scenes, i takes 0, 1 and 2, and 2
    // stands for the persistent scene. A null scene is skipped by the inner condition, and the
    // first match ends both loops.
    for (std::size_t i = 0; i <= scenes.sceneCount() && !top; ++i) {
        const Engine::Scene* scene = i < scenes.sceneCount() ? scenes.sceneAt(i) : &scenes.persistentScene();
        for (std::size_t k = 0; scene && k < scene->rootCount() && !top; ++k)
            if (Engine::GameObject* root = scene->root(k); root->name() == first && root->activeInHierarchy())
                top = root;
    }
    if (!top || slash == std::string_view::npos)
        return top;
    Engine::Transform* below = top->transform().find(path.substr(slash + 1));
    return below ? &below->gameObject() : nullptr;
}

// The target and frame are views, so they are copied into the callback: the caller's text may be
// gone by the time the template arrives.
void TutorialOverlays::ShowFinger(std::string_view target, std::string_view frame, float scale,
                                  std::optional<Engine::Vector3> bounce)
{
    State& state = *m_state;
    // A living finger is moved at once. While one is still loading, Request drops the call, so the
    // finger arrives with the arguments of the call that started the load.
    if (state.finger.object.alive()) {
        state.PlaceFinger(target, std::string(frame), scale, bounce);
        return;
    }
    // Moving a finger that has not arrived yet does nothing.
    state.Request(&State::finger, ABManager::UiMainScenes, kFingerTemplate,
                  [target = std::string(target), frame = std::string(frame), scale, bounce](State& live,
                                                                                            Engine::GameObject& made) {
                      // Uses the component the template carries or adds one, then looks up by
                      // child name only those parts that are not set yet.
                      auto* animation = made.getComponent<FingerUIAnimation>();
                      if (!animation)
                          animation = made.addComponent<FingerUIAnimation>();
                      if (!animation->Finger)
                          animation->Finger = made.transform().findChild("Finger");
                      if (!animation->Frame)
                          animation->Frame = made.transform().findChild("Frame");
                      // The finger's picture: a sprite of the UI images.
                      if (Engine::Transform* hand = animation->Finger.get())
                          if (auto* image = hand->gameObject().getComponent<Engine::Image>()) {
                              // The image may be destroyed during the load, so it is held by
                              // handle. This target hides the captured path of the same name
                              // inside this block only; the PlaceFinger call further down uses the
                              // path again.
                              const Engine::Handle<Engine::Image> target(image);
                              SimpleLoader::LoadSpriteAsync(
                                  ABManager::ImagesUi, kFingerSprite, Engine::Handle<Engine::Object>(image),
                                  [target](std::shared_ptr<Engine::Sprite> sprite) {
                                      Engine::Image* live = target.get();
                                      if (!live || !sprite)
                                          return;
                                      // The rect takes the sprite's own width and height, so that
                                      // the picture is not stretched to the size the template had.
                                      if (auto* rect = live->gameObject().getComponent<Engine::RectTransform>())
                                          rect->setSizeDelta({sprite->rect.width, sprite->rect.height});
                                      live->setSprite(std::move(sprite));
                                  },
                                  ".png");
                          }
                      // Must come before PlaceFinger, which reads the animation from the State.
                      // Placing does not wait for the sprite, which may arrive later.
                      live.fingerAnimation = animation;
                      live.PlaceFinger(target, frame, scale, bounce);
                  });
}

void TutorialOverlays::RemoveFinger()
{
    m_state->finger.Remove();
    // Cleared along with the object, so that Finger() gives null from here on.
    m_state->fingerAnimation = nullptr;
}

void TutorialOverlays::ShowJoystickCircle()
{
    // Does nothing while a circle is loading or alive, so a finger hidden by
    // HideJoystickCircleFinger is not shown again by this call. The parent is looked up on
    // arrival, which also finds a joystick made during the load.
    m_state->Request(&State::circle, ABManager::UiMainScenes, kCircleTemplate, [](State&, Engine::GameObject& made) {
        Engine::GameObject* parent = FindPath(kCircleParent);
        if (!parent)
            EngineTools::LogError("TutorialOverlays: no \"" + kCircleParent +
                                  "\" for the joystick highlight: it goes to the top of the scene");
        PlaceUnder(made, parent, {});
    });
}

// Hides only the "Finger" child and leaves the rest of the highlight as it is. Without an arrived
// circle, or without that child, nothing happens.
void TutorialOverlays::HideJoystickCircleFinger()
{
    if (Engine::GameObject* circle = m_state->circle.object.get())
        if (Engine::Transform* finger = circle->transform().findChild("Finger"))
            finger->gameObject().setActive(false);
}

void TutorialOverlays::RemoveJoystickCircle() { m_state->circle.Remove(); }

void TutorialOverlays::CreateIndicator(const Engine::Vector3& position)
{
    State& state = *m_state;
    // A repeated call with another position is ignored until RemoveIndicator: an existing
    // indicator is not moved.
    if (!state.indicator.Missing())
        return;
    state.Request(&State::indicator, ABManager::TemplateBattle, kIndicatorTemplate,
                  [position](State& live, Engine::GameObject& made) {
                      made.transform().setParent(nullptr, false);
                      // A world position, unlike the local ones PlaceUnder sets.
                      made.transform().setPosition(position);
                      made.setName("indicator");
                      // Asked for inside the indicator's arrival, so that the route has an object
                      // to end at. A removal before this point means the arrow is never requested;
                      // a later one drops it by its generation.
                      live.Request(
                          &State::arrow, ABManager::UiMainScenes, kArrowTemplate,
                          [](State& arrived, Engine::GameObject& arrow) {
                              arrow.setName("Arrow1");
                              auto* route = arrow.getComponent<ArrowRenderer>();
                              if (!route)
                                  route = arrow.addComponent<ArrowRenderer>();
                              const HotFix_Common::Player* local = HotFix_Common::GameData::g_troopManager->LocalPlayer;
                              // A missing player, hero or scene object ends the chain in null, and
                              // SetPositions then gets no start. The indicator's end is handled
                              // alike.
                              const HotFix_Common::UnitHero* hero = local ? local->m_hero.get() : nullptr;
                              Engine::GameObject* from = hero ? hero->sceneObject() : nullptr;
                              Engine::GameObject* to = arrived.indicator.object.get();
                              route->SetPositions(from ? &from->transform() : nullptr, to ? &to->transform() : nullptr);
                          });
                  });
}

void TutorialOverlays::RemoveIndicator()
{
    // The arrow goes with the indicator because it ends there; each Remove also covers a request
    // still under way.
    m_state->arrow.Remove();
    m_state->indicator.Remove();
}

void TutorialOverlays::ShowCardLine(std::int32_t slot, HotFix_Common::BattleUnitObject& unit, float endOffset)
{
    Engine::GameObject* target = unit.sceneObject();
    // The callback keeps a handle to the scene object and not the unit reference, since the unit
    // may be gone when the line arrives. The line then gets a null end.
    const Engine::Handle<Engine::GameObject> end(target);
    const std::string start = "Canvas/LocalPlayerInfo/cardList/" + HotFix_Common::HandCardSlots::SlotName(slot);
    // Shared by both paths: a living line is bound to the new slot and unit at once, a new one on
    // arrival. The slot is searched for when this runs, not when ShowCardLine is called, and all
    // captures are copies because the call has returned by then.
    const auto bind = [start, end, endOffset](Engine::GameObject& made) {
        auto* line = made.getComponent<HotFix_Common::BattleIndicatorLine>();
        if (!line)
            return;
        Engine::GameObject* from = FindPath(start);
        if (!from)
            EngineTools::LogError("TutorialOverlays: no hand slot \"" + start + "\" for the card line");
        line->SetStart(from ? &from->transform() : nullptr);
        Engine::GameObject* to = end.get();
        line->SetEnd(to ? &to->transform() : nullptr, Engine::Vector3{endOffset, 0.0F, 0.0F});
    };
    if (Engine::GameObject* made = m_state->line.object.get()) {
        bind(*made);
        return;
    }
    m_state->Request(&State::line, ABManager::TemplateBattle, kLineTemplate, [bind](State&, Engine::GameObject& made) {
        made.transform().setParent(nullptr, false);
        bind(made);
    });
}

void TutorialOverlays::RemoveCardLine() { m_state->line.Remove(); }

void TutorialOverlays::ShowTask(const std::string& text)
{
    State& state = *m_state;
    // Stored before anything else, even while the template loads: the arrival reads it from the
    // State, so the last of several calls wins, unlike the finger's captured arguments.
    state.taskString = text;
    if (Engine::GameObject* task = state.task.object.get()) {
        // An empty text leaves the label alone, so ShowTask("") after HideTask brings back the
        // line with its earlier text.
        if (Engine::Text* label = state.taskText.get(); label && !text.empty())
            label->setText(text);
        task->setActive(true);
        return;
    }
    state.Request(&State::task, ABManager::BattleMap, kTaskTemplate, [](State& live, Engine::GameObject& made) {
        Engine::GameObject* parent = FindPath(kTaskParent);
        PlaceUnder(made, parent, {0.0F, -200.0F, 0.0F});
        // Must follow PlaceUnder, which resets the scale to one.
        made.transform().setLocalScale({1.5F, 1.5F, 1.5F});
        if (Engine::Transform* text = made.transform().findChild("Text"))
            live.taskText = text->gameObject().getComponent<Engine::Text>();
        if (Engine::Text* label = live.taskText.get(); label && !live.taskString.empty())
            label->setText(live.taskString);
        made.setActive(true);
    });
}

void TutorialOverlays::HideTask()
{
    // Hidden and not removed, so the next ShowTask needs no load. The object is destroyed with the
    // view.
    if (Engine::GameObject* task = m_state->task.object.get())
        task->setActive(false);
}

void TutorialOverlays::ShowImageTips(std::string_view name)
{
    HotFix_Common::FloatTextUtils::ShowImageTips(std::string(name));
}

void TutorialOverlays::SetJoystickEnabled(bool enabled)
{
    HotFix_Common::BattleViews::LocalPlayer().SetJoystickActive(enabled);
}

// This getter and those below only read handles: they give null before the arrival and after a
// removal, and asking never starts a load.
FingerUIAnimation* TutorialOverlays::Finger() const noexcept { return m_state->fingerAnimation.get(); }
Engine::GameObject* TutorialOverlays::Circle() const noexcept { return m_state->circle.object.get(); }
Engine::GameObject* TutorialOverlays::Indicator() const noexcept { return m_state->indicator.object.get(); }
Engine::GameObject* TutorialOverlays::RouteArrow() const noexcept { return m_state->arrow.object.get(); }
Engine::GameObject* TutorialOverlays::CardLine() const noexcept { return m_state->line.object.get(); }
Engine::GameObject* TutorialOverlays::Task() const noexcept { return m_state->task.object.get(); }
