/*
 * Compares the active scene's name with kStartScene and starts the load on a mismatch; having no
 * active scene counts as a mismatch.
 */
#include "shell/helpers/StartScene.h"

#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "services/assets/SimpleLoader.h"

#include <string>

bool StartScene::Initialize(Engine::Runtime& runtime)
{
    const Engine::Scene* active = runtime.scenes().activeScene();
    if (active && active->name() == kStartScene)
        return false;
    SimpleLoader::LoadScene(std::string(kStartScene), Engine::LoadSceneMode::Single);
    return true;
}
