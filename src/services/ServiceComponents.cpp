/*
 * Fills a component registry with the service types that scenes and templates may place by name.
 * Each entry goes through one helper, which derives the name from the type, so name and class
 * can't drift apart.
 */
#include "services/ServiceComponents.h"

#include "services/locale/LocaleForCardName.h"
#include "services/locale/LocaleForImageButton.h"
#include "services/locale/LocaleForStaticImage.h"
#include "services/locale/LocaleForStaticMeshText.h"
#include "services/locale/LocaleForStaticText.h"
#include "services/locale/LocaleForText.h"
#include "services/media/AudioManager.h"
#include "services/media/GraphicsPipelineSetting.h"
#include "services/media/OnGraphicQualityChanged.h"
#include "services/media/OnGraphicQualityChanged_HeroShadow.h"
#include "services/sdk/SDKStatus.h"

#include "engine/ComponentRegistry.h"
#include "engine/TypeName.h"

namespace {

// Needs the complete type, hence the includes above.
template <class T>
void add(Engine::ComponentRegistry& registry)
{
    registry.add<T>(Engine::typeName<T>());
}

} // namespace

// A new service component needs its include and a line here before templates can refer to it;
// renaming a class changes the name they must use.
void ServiceComponents::Register(Engine::ComponentRegistry& registry)
{
    add<AudioManager>(registry);
    add<OnGraphicQualityChanged>(registry);
    add<OnGraphicQualityChanged_HeroShadow>(registry);
    add<GraphicsPipelineSetting>(registry);
    add<LocaleForStaticText>(registry);
    add<LocaleForStaticMeshText>(registry);
    add<LocaleForText>(registry);
    add<LocaleForCardName>(registry);
    add<LocaleForImageButton>(registry);
    add<LocaleForStaticImage>(registry);
    add<SDKStatus>(registry);
}
