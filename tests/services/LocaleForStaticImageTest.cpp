/*
 * Checks the widgets that swap an image's sprite for the same-named one in the current locale's
 * bundle. The sprite already on the image supplies the name, and a locale change, an awake with
 * reload switched on or a new name starts a load that finishes some frames later. The success
 * delegate counts applied sprites, while the sprite's width tells which locale's picture arrived.
 * Tests either step until that count moves or step a fixed number of frames to prove that nothing
 * happens.
 */
#include "LocaleWidgetFixture.h"

#include "engine/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "services/locale/LocaleForImageButton.h"
#include "services/locale/LocaleForStaticImage.h"

#include <gtest/gtest.h>

namespace {

// The shipped "btn_start" sprite of each locale's image bundle has its own
// size: zh-cn 36x18, en-us 40x20, es-es 44x20.
class LocaleForStaticImageTest : public ServicesTest::LocaleWidgetFixture {
protected:
    // An image showing an editor-placed "btn_start" of 10x10 pixels.
    Engine::Image* image(Engine::GameObject& o, const std::string& name = "btn_start")
    {
        o.addComponent<Engine::RectTransform>();
        auto* img = o.addComponent<Engine::Image>();
        // The 10-pixel size differs from the three shipped sizes, so a width of 10 means the
        // placed sprite is still there.
        auto texture = std::make_shared<Engine::Texture>(name, 10, 10);
        img->setSprite(Engine::Sprite::Create(texture));
        return img;
    }
    static Engine::Vector2 size(const Engine::Image& img) { return img.rectTransform()->sizeDelta(); }
    static std::string shown(const Engine::Image& img) { return img.sprite()->texture->name(); }
    static float width(const Engine::Image& img) { return img.sprite()->rect.width; }
};

TEST_F(LocaleForStaticImageTest, ButtonReloadsItsSpriteOnLocaleChange)
{
    Engine::GameObject* o = object("button");
    Engine::Image* img = image(*o);
    auto* widget = o->addComponent<LocaleForImageButton>();
    int loaded = 0;
    // Set before the first step, so a load triggered by the widget's start would be counted too;
    // the later wait for exactly 1 relies on there being none.
    widget->onImageLoadSuccessedDelegate = [&] { ++loaded; };
    engine.step(0.02);
    EXPECT_EQ(widget->imageName(), "btn_start");
    EXPECT_FLOAT_EQ(size(*img).x, 10.0f); // native size of the editor's sprite
    EXPECT_EQ(registered(), 1u);

    switchTo("en-us");
    ASSERT_TRUE(ServicesTest::stepUntil(engine, [&] { return loaded == 1; }));
    EXPECT_FLOAT_EQ(width(*img), 40.0f);
    EXPECT_FLOAT_EQ(size(*img).x, 40.0f);
    EXPECT_FLOAT_EQ(size(*img).y, 20.0f);

    o->destroy();
    engine.step(0.02);
    EXPECT_EQ(registered(), 0u);
}

TEST_F(LocaleForStaticImageTest, ReloadOnAwakeAndNativeSize)
{
    struct Case {
        const char* name;
        // When set, the rect keeps its size whatever sprite is applied.
        bool disableNativeSize;
        bool reloadOnAwake;
        float loadedWidth; // 0: nothing loaded
        float rectWidth;
    };
    // The helper never sets a rect size, so 100 is the untouched default: the second case loads
    // the 36-wide sprite and leaves the rect alone. The third loads nothing, yet its rect becomes
    // 10, because native sizing also applies to the sprite already placed.
    const std::vector<Case> cases = {
        {"reload on awake", false, true, 36.0f, 36.0f},
        {"reload on awake, size kept", true, true, 36.0f, 100.0f},
        {"no reload", false, false, 0.0f, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Created inactive so that the fields are in place before activation wakes the widget;
        // ReloadImageOnAwake would be read too late otherwise.
        Engine::GameObject* o = object("image", false);
        Engine::Image* img = image(*o);
        auto* widget = o->addComponent<LocaleForStaticImage>();
        widget->deserialize({{"DisableNativeSize", c.disableNativeSize}, {"ReloadImageOnAwake", c.reloadOnAwake}});
        int loaded = 0;
        widget->onImageLoadSuccessedDelegate = [&] { ++loaded; };
        o->setActive(true);
        // No step has run yet, so activation alone registers the widget.
        EXPECT_EQ(registered(), 1u);
        if (c.loadedWidth > 0) {
            ASSERT_TRUE(ServicesTest::stepUntil(engine, [&] { return loaded == 1; }));
            EXPECT_FLOAT_EQ(width(*img), c.loadedWidth);
        } else {
            // An absent load has no event to wait for, so a few frames pass before the count is
            // checked.
            engine.steps(5, 0.02);
            EXPECT_EQ(loaded, 0);
            EXPECT_FLOAT_EQ(width(*img), 10.0f);
        }
        EXPECT_FLOAT_EQ(size(*img).x, c.rectWidth);
        // Destruction takes effect with the next step; without both lines the next case would find
        // two listeners instead of one.
        o->destroy();
        engine.step(0.02);
    }
}

TEST_F(LocaleForStaticImageTest, UpdateImageNameAndTheNewestRequest)
{
    Engine::GameObject* o = object("image");
    Engine::Image* img = image(*o, "logo");
    auto* widget = o->addComponent<LocaleForStaticImage>();
    int loaded = 0;
    widget->onImageLoadSuccessedDelegate = [&] { ++loaded; };
    engine.step(0.02);
    EXPECT_EQ(widget->imageName(), "logo");

    // Two requests before either arrives: only the newest is applied.
    widget->UpdateImageName("logo-zh-cn");
    widget->UpdateImageName("btn_start");
    ASSERT_TRUE(ServicesTest::stepUntil(engine, [&] { return loaded >= 1; }));
    // Gives the superseded request time to arrive; if it were applied as well, the count would
    // reach 2.
    engine.steps(10, 0.02);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(shown(*img), "btn_start");
    EXPECT_EQ(widget->imageName(), "btn_start");

    // A sprite the bundle lacks is not applied and calls nothing.
    {
        Engine::LogCapture capture;
        widget->UpdateImageName("nothing");
        // The failure calls no delegate, so the logged error is the signal that the request has
        // finished.
        ASSERT_TRUE(ServicesTest::stepUntil(
            engine, [&] { return capture.count(Engine::LogLevel::Error, "texture nothing is null") == 1; }));
    }
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(shown(*img), "btn_start");

    // An image without a sprite ignores new names.
    Engine::GameObject* blank = object("blank");
    blank->addComponent<Engine::RectTransform>();
    blank->addComponent<Engine::Image>();
    auto* inert = blank->addComponent<LocaleForStaticImage>();
    inert->UpdateImageName("btn_start");
    engine.steps(5, 0.02);
    EXPECT_EQ(inert->imageName(), "");
    // The single registration belongs to the first widget; the one on the blank image never
    // joined.
    EXPECT_EQ(registered(), 1u);
}

TEST_F(LocaleForStaticImageTest, ADestroyedImageIsNotTouched)
{
    Engine::GameObject* o = object("image");
    image(*o);
    auto* widget = o->addComponent<LocaleForStaticImage>();
    int loaded = 0;
    widget->onImageLoadSuccessedDelegate = [&] { ++loaded; };
    engine.step(0.02);
    widget->UpdateImageName("btn_start");
    // The object goes away while its request is still pending. The 30 steps then leave time for
    // the load to finish and find its target gone.
    o->destroy();
    engine.steps(30, 0.02);
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(registered(), 0u);
}

} // namespace
