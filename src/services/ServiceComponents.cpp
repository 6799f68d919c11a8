#include "services/ServiceComponents.h"

#include "services/AudioManager.h"
#include "services/GraphicsPipelineSetting.h"
#include "services/LocaleForCardName.h"
#include "services/LocaleForImageButton.h"
#include "services/LocaleForStaticImage.h"
#include "services/LocaleForStaticMeshText.h"
#include "services/LocaleForStaticText.h"
#include "services/LocaleForText.h"
#include "services/OnGraphicQualityChanged.h"
#include "services/OnGraphicQualityChanged_HeroShadow.h"
#include "services/SDKStatus.h"

#include "engine/ComponentRegistry.h"
#include "engine/TypeName.h"

namespace {

template <class T>
void add(Engine::ComponentRegistry& registry)
{
    registry.add<T>(Engine::typeName<T>());
}

} // namespace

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
