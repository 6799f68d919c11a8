/*
 * Looks up the Text on its object at each update and writes the joined version strings; without a
 * Text nothing happens.
 */
#include "shell/data/ShowVersion.h"

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "services/update/VersionConfig.h"

std::string ShowVersion::VersionText() { return VersionConfig::app_version + " build " + VersionConfig::res_version; }

void ShowVersion::update()
{
    if (auto* label = gameObject().getComponent<Engine::Text>())
        label->setText(VersionText());
}
