/*
 * Fills the engine's component registry with factories keyed by name, so that a name found in a
 * scene or template can be turned into a C++ component on an object. Widget methods are registered
 * first, then one factory for each screen host kind, all building the same ScreenHost type, then
 * the types that need nothing but their name. Names are plain strings next to the type, so
 * renaming a class does not change the name that scene data has to use.
 */
#include "shell/ShellComponents.h"

#include "shell/data/SelectTroopControl.h"
#include "shell/data/ShowVersion.h"
#include "shell/helpers/HeartBeat.h"
#include "shell/helpers/InstantCanvas.h"
#include "shell/helpers/LightmapAutoLoad.h"
#include "shell/helpers/ResetMainCamera.h"
#include "shell/hosts/BattleUI.h"
#include "shell/hosts/ScreenHost.h"
#include "shell/hosts/WidgetMethods.h"
#include "shell/intro/StartMovie0CameraMove.h"
#include "shell/intro/StartMovieShots.h"
#include "shell/tutorial/ArrowRenderer.h"
#include "shell/tutorial/FingerAnimation.h"
#include "shell/tutorial/FingerUIAnimation.h"
#include "shell/tutorial/HelpBuildingVisible.h"
#include "shell/tutorial/HelpLineVisible.h"
#include "shell/tutorial/HelpMainPanel.h"
#include "shell/tutorial/IndicatorAnimation.h"
#include "shell/views/AdventureTowerView.h"
#include "shell/views/AnimatorToImage.h"
#include "shell/views/ButtonShowOrHide.h"
#include "shell/views/FloatView.h"
#include "shell/views/FrameCircle.h"
#include "shell/views/RaceView.h"
#include "shell/views/SkillCheckOn.h"
#include "shell/views/WaveTextAnimation.h"
#include "shell/widgets/BattleGetItemView.h"
#include "shell/widgets/BtnIconTextChange.h"
#include "shell/widgets/ButtonView.h"
#include "shell/widgets/CanvasFixedWidth.h"
#include "shell/widgets/CardJumpOut.h"
#include "shell/widgets/ImageFixedWidth.h"
#include "shell/widgets/ItemGetAnimation.h"
#include "shell/widgets/LabelNumberAnimation.h"
#include "shell/widgets/NonRectangularButton.h"
#include "shell/widgets/PreloadBattleProgress.h"
#include "shell/widgets/PromptView.h"
#include "shell/widgets/RadioButton.h"
#include "shell/widgets/ShaderRecover.h"
#include "shell/widgets/SplashLogoView.h"
#include "shell/widgets/TabGroupSelectedLine.h"
#include "shell/widgets/TopPanelManager.h"
#include "shell/widgets/TransitionManager.h"
#include "shell/widgets/VisibleForPlatform.h"
#include "shell/widgets/WXFontChange.h"

#include "engine/ComponentRegistry.h"
#include "services/ui/SliderView.h"

#include <string>

void RegisterShellComponents(Engine::ComponentRegistry& registry)
{
    ShellWidgetMethods::Register();
    // One C++ type serves every kind: the loop registers ScreenHost again under each kind's name,
    // and the factory hands the kind to the new component. A further entry in Kinds() is
    // registered here without a new line.
    for (const ScreenHostKind& kind : ScreenHost::Kinds())
        registry.add(std::string(kind.name), [&kind](Engine::GameObject& object) -> Engine::Component* {
            // The kind is captured by reference, so the entries behind Kinds() have to stay in
            // place for as long as the registry may call this factory; a table rebuilt or moved
            // later would leave it reading a dead entry.
            return object.addComponent<ScreenHost>(kind);
        });
    // From here on the type is the template argument and the string is the lookup name. The two
    // are spelled alike but nothing ties them together, so a wrong string still compiles and only
    // shows when a scene asks for the name.
    registry.add<BattleUI>("BattleUI");

    registry.add<SelectTroopControl>("SelectTroopControl");
    registry.add<ShowVersion>("ShowVersion");

    registry.add<HeartBeat>("HeartBeat");
    registry.add<InstantCanvas>("InstantCanvas");
    registry.add<LightmapAutoLoad>("LightmapAutoLoad");
    registry.add<ResetMainCamera>("ResetMainCamera");

    registry.add<PreloadBattleProgress>("PreloadBattleProgress");
    registry.add<PromptView>("PromptView");
    registry.add<SplashLogoView>("SplashLogoView");
    registry.add<TransitionManager>("TransitionManager");
    registry.add<CanvasFixedWidth>("CanvasFixedWidth");
    registry.add<ImageFixedWidth>("ImageFixedWidth");
    registry.add<BtnIconTextChange>("BtnIconTextChange");
    registry.add<NonRectangularButton>("NonRectangularButton");
    registry.add<ButtonView>("ButtonView");
    registry.add<VisibleForPlatform>("VisibleForPlatform");
    registry.add<WXFontChange>("WXFontChange");
    registry.add<ShaderRecover>("ShaderRecover");

    registry.add<CardJumpOut>("CardJumpOut");
    registry.add<CardJumpEvent>("CardJumpEvent");
    registry.add<RadioButton>("RadioButton");
    registry.add<RadioButtonGroup>("RadioButtonGroup");
    registry.add<TabGroupSelectedLine>("TabGroupSelectedLine");
    // SliderView comes from the services layer, whose header is included apart from the shell's
    // own; it is registered here with the widgets.
    registry.add<SliderView>("SliderView");
    registry.add<BattleGetItemView>("BattleGetItemView");
    registry.add<ItemGetAnimation>("ItemGetAnimation");
    registry.add<LabelNumberAnimation>("LabelNumberAnimation");
    registry.add<TopInfoRightView>("TopInfoRightView");

    registry.add<AdventureTowerView>("AdventureTowerView");
    registry.add<RaceView>("RaceView");
    registry.add<WaveTextAnimation>("WaveTextAnimation");
    registry.add<FloatView>("FloatView");
    registry.add<FrameCircle>("FrameCircle");
    registry.add<AnimatorToImage>("AnimatorToImage");
    registry.add<ButtonShowOrHide>("ButtonShowOrHide");
    registry.add<SkillCheckOn>("SkillCheckOn");

    registry.add<ArrowRenderer>("ArrowRenderer");
    registry.add<FingerUIAnimation>("FingerUIAnimation");
    registry.add<IndicatorAnimation>("IndicatorAnimation");
    registry.add<FingerAnimation>("FingerAnimation");
    registry.add<HelpMainPanel>("HelpMainPanel");
    registry.add<HelpLineVisible>("HelpLineVisible");
    registry.add<HelpBuildingVisible>("HelpBuildingVisible");

    registry.add<StartMovie0CameraMove>("StartMovie0CameraMove");
    // The four shots have a type each, unlike the screen hosts, so a further shot needs its own
    // line here.
    registry.add<StartMovie1Script>("StartMovie1Script");
    registry.add<StartMovie2Script>("StartMovie2Script");
    registry.add<StartMovie3Script>("StartMovie3Script");
    registry.add<StartMovie4Script>("StartMovie4Script");
}
