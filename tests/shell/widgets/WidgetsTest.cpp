/*
 * Checks the shell's small widgets one by one, from canvas scaling, the prompt banner and fades to
 * a polygon-shaped button, locale logos and click sounds. A test usually builds its object tree,
 * sets fields or shared data, adds the widget and runs frames, because the widgets do their work
 * on being attached or in their first updates. Several of them read state that belongs to the
 * whole program, such as prompt data, preload counters, the locale and the clip loader, so those
 * tests put it back at their end. Formulas exposed as static functions are also checked directly
 * with plain numbers.
 */
#include "ShellTestSupport.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "hotfix/StartAppUI.h"
#include "services/assets/ABManager.h"
#include "services/locale/LocaleManager.h"
#include "services/media/AudioManager.h"
#include "services/sdk/SDKManager.h"
#include "shell/data/PromptData.h"
#include "shell/widgets/BtnIconTextChange.h"
#include "shell/widgets/ButtonView.h"
#include "shell/widgets/CanvasFixedWidth.h"
#include "shell/widgets/ImageFixedWidth.h"
#include "shell/widgets/NonRectangularButton.h"
#include "shell/widgets/PreloadBattleProgress.h"
#include "shell/widgets/PromptView.h"
#include "shell/widgets/ShaderRecover.h"
#include "shell/widgets/SplashLogoView.h"
#include "shell/widgets/TransitionManager.h"
#include "shell/widgets/VisibleForPlatform.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {

using ShellTest::ShellFixture;
using Widgets = ShellFixture;

TEST_F(Widgets, TheCanvasMatchesHeightOnlyAboveTheWideRatio)
{
    struct Case {
        int width, height;
        float match;
    };
    // The limit lies between 1775 / 1000 = 1.775, which still matches width, and 1920 / 1080 =
    // 1.778, which matches height. The remaining ratios are 2.167, 1.6 and 1.333.
    const Case cases[] = {
        {2340, 1080, 1.0f}, {1920, 1080, 1.0f}, {1280, 800, 0.0f}, {2048, 1536, 0.0f}, {1775, 1000, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        runtime().screen().setSize(c.width, c.height);
        Engine::GameObject* canvas = runtime().createObject("Canvas");
        auto* scaler = canvas->addComponent<Engine::CanvasScaler>();
        // 0.5 is not an expected result, so a scaler left alone fails in every case. The screen
        // size is set first because the component sets the match on being added, with no frame in
        // between.
        scaler->setMatchWidthOrHeight(0.5f);
        canvas->addComponent<CanvasFixedWidth>();
        EXPECT_EQ(scaler->matchWidthOrHeight(), c.match);
        EXPECT_EQ(StartAppUI::CanvasMatchFor(c.width, c.height), c.match);
    }
}

TEST_F(Widgets, BackgroundImagesKeepTheFirstScalersValues)
{
    // The reference values are static and last beyond a test; without this reset an earlier
    // background could already have fixed them.
    ImageFixedWidth::ResetForTests();
    runtime().screen().setSize(1600, 900);
    auto background = [&](float refX, float refY, float match) {
        Engine::GameObject* canvas = runtime().createObject("Canvas");
        auto* scaler = canvas->addComponent<Engine::CanvasScaler>();
        scaler->setReferenceResolution({refX, refY});
        scaler->setMatchWidthOrHeight(match);
        Engine::GameObject* image = runtime().createObject("bg", &canvas->transform());
        image->addComponent<ImageFixedWidth>();
        return image;
    };
    Engine::GameObject* first = background(1280.0f, 720.0f, 0.0f);
    Engine::GameObject* second = background(800.0f, 600.0f, 1.0f);
    frames(1);
    // Match width: 1280 / 1600 * 900 / 720 + 0.002 = 1.002.
    EXPECT_NEAR(first->transform().localScale().x, 1.002f, 1e-5f);
    EXPECT_EQ(first->transform().localScale().z, 1.0f);
    // The second image's own values would give 600 / 900 x 1600 / 800 + 0.002 = 1.335; equality
    // shows that it took the first scaler's 1280 x 720 and match 0 instead.
    EXPECT_EQ(second->transform().localScale().x, first->transform().localScale().x);
    EXPECT_EQ(ImageFixedWidth::csReferenceResolutionX, 1280.0f);
    // Match height: 720 / 900 * 1600 / 1280 + 0.002.
    EXPECT_NEAR(ImageFixedWidth::ScaleFor(1.0f, 1280.0f, 720.0f, 1600, 900), 1.002f, 1e-5f);
    EXPECT_NEAR(ImageFixedWidth::ScaleFor(0.0f, 1280.0f, 720.0f, 2340, 1080), 0.8225f, 1e-4f);
    ImageFixedWidth::ResetForTests();
}

TEST_F(Widgets, ThePreloadBarShowsTheBytesFetched)
{
    ABManager* manager = ABManager::getInstance();
    struct Case {
        const char* name;
        std::int64_t total, downloaded;
        bool done;
        bool active;
        float size;
    };
    // In the first case there is no total to divide by, and the bar goes away full. In the last,
    // the done flag outweighs the bytes: 1000 of 4000 would be 0.25, yet the size is 1 and the bar
    // is hidden.
    const Case cases[] = {
        {"nothing to fetch", 0, 0, false, false, 1.0f},
        {"a quarter", 4000, 1000, false, true, 0.25f},
        {"done", 4000, 1000, true, false, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager->lPreloadBattleBytes = c.total;
        manager->lDownloadBattleBytes = c.downloaded;
        manager->bBattleInitSuccessed = c.done;
        Engine::GameObject* bar = runtime().createObject("bar");
        auto* scrollbar = bar->addComponent<Engine::Scrollbar>();
        // Starts at a size that no case expects, so a bar that was never updated is noticed.
        scrollbar->setSize(0.5f);
        bar->addComponent<PreloadBattleProgress>();
        frames(1);
        EXPECT_EQ(bar->activeSelf(), c.active);
        EXPECT_FLOAT_EQ(scrollbar->size(), c.size);
    }
    // The manager is shared by the whole program, so its counters go back to zero for later tests.
    manager->lPreloadBattleBytes = 0;
    manager->lDownloadBattleBytes = 0;
    manager->bBattleInitSuccessed = false;
    EXPECT_FLOAT_EQ(PreloadBattleProgress::SizeFor(300, 1200), 0.25f);
}

TEST_F(Widgets, ThePromptBannerFitsItsText)
{
    // The text's height plus 20; a picture raises a lower result to 65, so 50 becomes 65 while 60
    // + 20 = 80 stays.
    EXPECT_EQ(PromptView::BannerHeight(30.0f, false), 50.0f);
    EXPECT_EQ(PromptView::BannerHeight(30.0f, true), 65.0f);
    EXPECT_EQ(PromptView::BannerHeight(60.0f, true), 80.0f);

    PromptData::ResetForTests();
    PromptData::Instance()->setData({}, "Two players joined", "");
    Engine::GameObject* root = runtime().createObject("Prompt");
    Engine::GameObject* back = runtime().createObject("promptBg", &root->transform());
    auto* backRect = back->addComponent<Engine::RectTransform>();
    backRect->setSizeDelta({420.0f, 10.0f});
    Engine::GameObject* label = runtime().createObject("t_text", &back->transform());
    auto* labelRect = label->addComponent<Engine::RectTransform>();
    labelRect->setSizeDelta({100.0f, 0.0f});
    auto* text = label->addComponent<Engine::Text>();
    text->setFontSize(30);
    // The label starts with height 0 and the fitter raises it to the text's height, which the view
    // needs before it can size the banner.
    label->addComponent<Engine::ContentSizeFitter>()->verticalFit = Engine::ContentSizeFitter::FitMode::PreferredSize;
    Engine::GameObject* picture = runtime().createObject("t_img", &back->transform());
    picture->addComponent<Engine::RectTransform>();
    picture->addComponent<Engine::Image>();
    // The view is given no references; it finds the background, label and picture in the tree
    // below it.
    root->addComponent<PromptView>();
    frames(1);
    EXPECT_EQ(text->text(), "Two players joined");
    EXPECT_FALSE(picture->activeSelf());
    EXPECT_EQ(label->transform().localPosition().x, 205.0f);
    EXPECT_EQ(labelRect->sizeDelta().x, 390.0f);
    EXPECT_TRUE(back->activeSelf());
    // One line of 30 (no font: the size is the line height), plus 20.
    EXPECT_EQ(labelRect->sizeDelta().y, 30.0f);
    EXPECT_EQ(backRect->sizeDelta().y, 50.0f);
    EXPECT_EQ(backRect->sizeDelta().x, 420.0f);
    PromptData::ResetForTests();
}

// The banner waits for its text's height; when its parts go meanwhile (the
// screen closing them) it stops waiting and touches none of them.
TEST_F(Widgets, ThePromptBannerLetsGoOfPartsThatWereDestroyed)
{
    PromptData::ResetForTests();
    PromptData::Instance()->setData({}, "Two players joined", "");
    Engine::GameObject* root = runtime().createObject("Prompt");
    Engine::GameObject* back = runtime().createObject("promptBg", &root->transform());
    back->addComponent<Engine::RectTransform>();
    Engine::GameObject* label = runtime().createObject("t_text", &back->transform());
    label->addComponent<Engine::RectTransform>()->setSizeDelta({100.0f, 0.0f});
    label->addComponent<Engine::Text>();
    Engine::GameObject* picture = runtime().createObject("t_img", &back->transform());
    picture->addComponent<Engine::Image>();
    // The view sits on the root, so it outlives the background that is destroyed below, together
    // with the label and picture under it.
    auto* view = root->addComponent<PromptView>();
    frames(2);
    // Stopping here matters: unless the view is still waiting, destroying its parts would prove
    // nothing.
    ASSERT_TRUE(view->bshow) << "no fitter: the text's height stays 0 and the banner waits";
    back->destroy();
    frames(2);
    EXPECT_FALSE(view->bshow);
    EXPECT_FALSE(view->t.alive());
    PromptData::ResetForTests();
}

TEST_F(Widgets, FadesRunOverTheirDurationOnTheOneFader)
{
    struct Case {
        float start, target, t, alpha;
    };
    // Time counts as a share of the 0.2 s duration: 0.05 / 0.2 = 0.25 going up, and 1 - 0.15 / 0.2
    // = 0.25 going down. From 0.2 s on the target is held, so a late frame can't overshoot.
    const Case cases[] = {{0, 1, 0, 0},    {0, 1, 0.05f, 0.25f}, {0, 1, 0.1f, 0.5f}, {1, 0, 0.15f, 0.25f},
                          {0, 1, 0.2f, 1}, {0, 1, 0.5f, 1},      {1, 0, 0.3f, 0}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(TransitionManager::FadeAlpha(c.start, c.target, c.t, 0.2f), c.alpha) << c.t;

    TransitionManager* fader = TransitionManager::Instance();
    ASSERT_NE(fader, nullptr);
    EXPECT_EQ(TransitionManager::Instance(), fader);
    EXPECT_EQ(fader->gameObject().name(), "TransitionManager");
    EXPECT_EQ(fader->fadeDuration, 0.2f);

    // A second fader in a scene destroys its own object.
    Engine::GameObject* extra = runtime().createObject("SceneFader");
    extra->addComponent<TransitionManager>();
    Engine::Handle<Engine::GameObject> extraHandle(extra);
    frames(1);
    EXPECT_FALSE(extraHandle.alive());
    EXPECT_EQ(TransitionManager::Instance(), fader);

    // Starts from a deactivated fader to show that FadeIn switches the object on by itself and
    // begins at alpha 0.
    fader->HideTransition();
    frames(1, 0.05); // the fade's first step counts this frame's time
    fader->FadeIn();
    EXPECT_TRUE(fader->gameObject().activeSelf());
    EXPECT_EQ(fader->Group().alpha, 0.0f);
    frames(1, 0.05);
    EXPECT_NEAR(fader->Group().alpha, 0.25f, 1e-5f);
    frames(10, 0.05);
    EXPECT_EQ(fader->Group().alpha, 1.0f);

    fader->FadeOut();
    frames(10, 0.05);
    EXPECT_EQ(fader->Group().alpha, 0.0f);
    EXPECT_TRUE(fader->gameObject().activeSelf()); // only HideTransition deactivates it
    fader->HideTransition();
    EXPECT_FALSE(fader->gameObject().activeSelf());
    fader->ShowTransition();
    EXPECT_TRUE(fader->gameObject().activeSelf());
}

TEST_F(Widgets, TheShaderWalkSkipsARendererWithoutMaterialsAndGoesOn)
{
    Engine::GameObject* root = runtime().createObject("Loaded");
    auto renderer = [&](const char* name, const char* material, Engine::Transform* parent) {
        auto* r = runtime().createObject(name, parent)->addComponent<Engine::MeshRenderer>();
        if (material) {
            auto m = std::make_shared<Engine::Material>("Unlit/Texture");
            m->setName(material);
            r->setMaterial(m);
        }
        return r;
    };
    auto* first = renderer("first", "ground", &root->transform());
    // Placed between first and the others, so a walk that ended here would leave the later
    // renderers with their old materials.
    auto* bare = renderer("bare", nullptr, &root->transform());
    auto* hidden = renderer("hidden", "rock", &root->transform());
    // The walk must also cover inactive objects and their children, which deeper, below hidden,
    // checks.
    hidden->gameObject().setActive(false);
    auto* deeper = renderer("deeper", "tree", &hidden->transform());
    auto* kept = renderer("kept", "Default-Material", &root->transform());
    auto* image = runtime().createObject("icon", &root->transform())->addComponent<Engine::Image>();
    // Default stands in this material's shader name, while kept has it in the material's own name.
    // Only the latter is a reason to skip, so this one gets replaced.
    image->setMaterial(std::make_shared<Engine::Material>("UI/Default"));

    // These addresses serve only to tell a replaced material from the same one later. They are
    // compared, not followed, since the old materials may be gone by then.
    const auto before = [](const Engine::RenderComponent* r) { return r->material().get(); };
    const Engine::Material* firstBefore = before(first);
    const Engine::Material* hiddenBefore = before(hidden);
    const Engine::Material* deeperBefore = before(deeper);
    const Engine::Material* keptBefore = before(kept);
    const Engine::Material* imageBefore = image->material().get();

    // Added once the tree is complete, since the walk runs a single time.
    auto* recover = root->addComponent<ShaderRecover>();
    frames(1);
    EXPECT_TRUE(recover->m_bIsRecovered);
    EXPECT_EQ(bare->material(), nullptr);
    for (const auto* r : {first, hidden, deeper}) {
        SCOPED_TRACE(r->gameObject().name());
        // The replacement is a new object with the same shader name and the shader found under
        // that name. The check on hidden further down shows that the material's own name is
        // carried over too.
        EXPECT_NE(r->material().get(), r == first ? firstBefore : (r == hidden ? hiddenBefore : deeperBefore));
        EXPECT_EQ(r->material()->shaderName(), "Unlit/Texture");
        EXPECT_EQ(r->material()->shader(), Engine::Shader::Find("Unlit/Texture"));
    }
    EXPECT_EQ(hidden->material()->name(), "rock");
    EXPECT_EQ(kept->material().get(), keptBefore); // "Default" keeps its shader
    EXPECT_NE(image->material().get(), imageBefore);
    EXPECT_EQ(image->material()->shaderName(), "UI/Default");

    // Once done it does not walk again.
    const Engine::Material* settled = first->material().get();
    frames(2);
    EXPECT_EQ(first->material().get(), settled);
}

// The button accepts a point only inside its polygon, which is given in the rectangle's own units,
// so a screen point first has to be taken back through the camera.
TEST_F(Widgets, TheNonRectangularButtonTestsThePointThroughTheEventCamera)
{
    runtime().screen().setSize(1600, 900);
    auto* camera = runtime().createObject("camera")->addComponent<Engine::Camera>();
    camera->setOrthographic(true);
    // The size is half the view's height, so 100 pixels make one unit and the 1600 pixels of width
    // make 16.
    camera->setOrthographicSize(4.5f); // 9 units over 900 pixels
    Engine::GameObject* root = runtime().createObject("canvas");
    root->addComponent<Engine::RectTransform>();
    auto* canvas = root->addComponent<Engine::Canvas>();
    canvas->setRenderMode(Engine::RenderMode::ScreenSpaceCamera);
    canvas->setWorldCamera(camera);
    canvas->setPlaneDistance(10.0f);
    Engine::GameObject* object = runtime().createObject("button", &root->transform());
    auto* rect = object->addComponent<Engine::RectTransform>();
    rect->setAnchors({0, 0}, {0, 0});
    rect->setPivot({0, 0});
    rect->setSizeDelta({100, 100});
    rect->setAnchoredPosition({200, 100}); // screen pixels 200..300, 100..200
    auto* button = object->addComponent<NonRectangularButton>();
    // A right triangle over the lower left half of the rectangle; on screen its corners are (200,
    // 100), (300, 100) and (200, 200).
    button->deserialize(nlohmann::json::parse(R"({"points": [[0, 0], [100, 0], [0, 100]]})"));
    ASSERT_EQ(button->_polygonCollider.size(), 3u);
    // No frame runs in this test, so the layout is applied by hand before the points are tested.
    canvas->updateLayout();

    struct Case {
        float x, y;
        bool hit;
    };
    // Taken unchanged as a world point, every screen point here lies far
    // outside the collider (the canvas spans -8..8 by -4.5..4.5 units).
    const Case cases[] = {{220, 120, true}, {260, 130, true}, {290, 190, false}, {150, 150, false}, {205, 190, true}};
    // Measured from the corner (200, 100), a point is inside when x and y are positive and x + y
    // stays below 100. (260, 130) gives 60 + 30 = 90, a hit; (290, 190) gives 90 + 90 = 180,
    // inside the rectangle but past the slanted side; (150, 150) gives x = -50, outside both.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(button->IsRaycastLocationValid({c.x, c.y}, camera), c.hit);
        EXPECT_EQ(button->raycast({c.x, c.y}, camera), c.hit);
    }
}

TEST_F(Widgets, PlatformObjectsAndSplashLogosWaitForTheSdkManager)
{
    const std::string oldLocale = LocaleManager::CurrentLocale;
    LocaleManager::CurrentLocale = "en";
    Engine::GameObject* ad = runtime().createObject("ad");
    ad->addComponent<VisibleForPlatform>();
    Engine::GameObject* splash = runtime().createObject("splash");
    auto* logos = splash->addComponent<SplashLogoView>();
    std::vector<Engine::GameObject*> logoObjects;
    // logo-en-x begins like logo-en, so comparing only the beginning of the name would show it as
    // well.
    for (const char* name : {"logo-zh", "logo-en", "logo-en-x"}) {
        Engine::GameObject* logo = runtime().createObject(name, &splash->transform());
        logos->LogoList.push_back(logo->addComponent<Engine::Image>());
        logoObjects.push_back(logo);
    }
    // Without an SDK manager both widgets must leave their objects as they are. The logos have to
    // keep trying, since they settle in the first frame after the manager appears.
    frames(2);
    EXPECT_TRUE(ad->activeSelf()); // no SDK manager: no platform to hide for
    EXPECT_FALSE(logos->m_inited);
    for (Engine::GameObject* logo : logoObjects)
        EXPECT_TRUE(logo->activeSelf());

    SDKManager* sdk = runtime().createObject("SDKManager")->addComponent<SDKManager>();
    frames(1);
    EXPECT_TRUE(logos->m_inited);
    EXPECT_EQ(
        (std::vector<bool>{logoObjects[0]->activeSelf(), logoObjects[1]->activeSelf(), logoObjects[2]->activeSelf()}),
        (std::vector<bool>{false, true, false}));

    struct Case {
        const char* platform;
        bool visible;
    };
    for (const Case& c : {Case{"Xiaomi", true}, Case{"Google", false}}) {
        SCOPED_TRACE(c.platform);
        // The platform is set before the object is made, and each pass makes a new one, so its
        // first frame already sees the platform under test.
        sdk->OnSDKInit(c.platform);
        Engine::GameObject* object = runtime().createObject("store-only");
        object->addComponent<VisibleForPlatform>();
        frames(1);
        EXPECT_EQ(object->activeSelf(), c.visible);
    }
    LocaleManager::CurrentLocale = oldLocale;
}

// A scene names the logos by their paths below the view; a path to no image is reported.
TEST_F(Widgets, ASplashTakesItsLogosFromTheScene)
{
    const std::string oldLocale = LocaleManager::CurrentLocale;
    LocaleManager::CurrentLocale = "es-es";
    runtime().createObject("SDKManager")->addComponent<SDKManager>();
    // The scene gives the two logos the opposite of the expected states, en-us on and es-es off,
    // so the view has to switch both.
    ASSERT_TRUE(runtime().templates().add("Splash", nlohmann::json::parse(R"({"name": "Splash",
        "components": [{"type": "SplashLogoView",
                        "fields": {"LogoList": ["Logos/logo-en-us", "Logos/logo-es-es", "Logos/none"]}}],
        "children": [{"name": "Logos", "children": [
            {"name": "logo-en-us", "components": [{"type": "Engine.Image"}]},
            {"name": "logo-es-es", "active": false, "components": [{"type": "Engine.Image"}]}]}]})")));
    Engine::GameObject* splash = runtime().templates().instantiate("Splash");
    ASSERT_NE(splash, nullptr);
    frames(1);
    const auto* view = splash->getComponent<SplashLogoView>();
    // Three paths were given; the one with no object behind it is dropped, not kept as a null
    // entry, and reported once.
    EXPECT_EQ(view->LogoList.size(), 2U);
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "Logos/none"), 1);
    EXPECT_FALSE(splash->transform().find("Logos/logo-en-us")->gameObject().activeSelf());
    EXPECT_TRUE(splash->transform().find("Logos/logo-es-es")->gameObject().activeSelf());
    LocaleManager::CurrentLocale = oldLocale;
}

TEST_F(Widgets, TheLabelSitsBesideItsIcon)
{
    Engine::GameObject* button = runtime().createObject("btnBuy");
    button->setActive(false); // its fields are set before it is created, as a scene sets them
    Engine::GameObject* iconObject = runtime().createObject("icon", &button->transform());
    auto* iconRect = iconObject->addComponent<Engine::RectTransform>();
    iconRect->setSizeDelta({30.0f, 30.0f});
    auto* icon = iconObject->addComponent<Engine::Image>();
    auto sprite = std::make_shared<Engine::Sprite>();
    // The sprite is 24 wide while the rectangle is 30, so the results show which width a method
    // uses: updateIconText takes the rectangle's 30, updateIconRight the sprite's 24.
    sprite->rect = {0, 0, 24, 24};
    icon->setSprite(sprite);
    iconObject->transform().setLocalScale({2.0f, 2.0f, 1.0f});
    // Only x may change; the uneven y values 7 and -3 must come through unaltered.
    iconObject->transform().setLocalPosition({0.0f, 7.0f, 0.0f});
    Engine::GameObject* labelObject = runtime().createObject("label", &button->transform());
    labelObject->addComponent<Engine::RectTransform>();
    auto* label = labelObject->addComponent<Engine::Text>();
    label->setFont(std::make_shared<Engine::FixedAdvanceFont>()); // 10 pixels a character at 20
    label->setFontSize(20);
    labelObject->transform().setLocalScale({1.5f, 1.5f, 1.0f});
    labelObject->transform().setLocalPosition({0.0f, -3.0f, 0.0f});
    auto* pair = button->addComponent<BtnIconTextChange>();
    pair->imgIcon = icon;
    pair->lblVal = label;
    // Activation creates the component, and it adds the fitter that the label did not have until
    // now.
    button->setActive(true);
    auto* fitter = labelObject->getComponent<Engine::ContentSizeFitter>();
    ASSERT_NE(fitter, nullptr);
    EXPECT_EQ(fitter->horizontalFit, Engine::ContentSizeFitter::FitMode::PreferredSize);

    pair->updateIconText("1234");
    EXPECT_EQ(label->text(), "1234");
    // 4 characters of 10 pixels, without the label's scale of 1.5.
    EXPECT_EQ(pair->totalLength, 40);
    // Label: 30 x 2 x 0.5 + 2; icon: -0.5 x 40 x 1.5 - 2.
    EXPECT_EQ(labelObject->transform().localPosition(), (Engine::Vector3{32.0f, -3.0f, 0.0f}));
    EXPECT_EQ(iconObject->transform().localPosition(), (Engine::Vector3{-32.0f, 7.0f, 0.0f}));

    // Icon right of "12": 32 + 20 + 24 x 2 x 0.5 + 5.
    pair->updateIconRight("12");
    EXPECT_EQ(iconObject->transform().localPosition(), (Engine::Vector3{81.0f, 7.0f, 0.0f}));
    EXPECT_EQ(labelObject->transform().localPosition().x, 32.0f);
}

TEST_F(Widgets, ButtonsClickWithTheirSound)
{
    std::vector<std::string> loads;
    // Records which clip was asked for instead of loading it. The loader is static and refers to
    // the local vector, so it has to be cleared before the test returns.
    AudioManager::SetClipLoader(
        [&](const std::string& bundle, const std::string& name, auto, auto) { loads.push_back(bundle + "/" + name); });
    runtime().createObject("AudioManager")->addComponent<AudioManager>();
    Engine::GameObject* object = runtime().createObject("btn");
    auto* button = object->addComponent<Engine::Button>();
    object->addComponent<ButtonView>();
    button->press();
    EXPECT_TRUE(loads.empty()); // it listens from its first update on
    frames(1);
    button->press();
    // A single entry: the press before the first update was dropped, not played late.
    EXPECT_EQ(loads, (std::vector<std::string>{"music/effects/btn_clicked"}));
    AudioManager::SetClipLoader({});
}

} // namespace
