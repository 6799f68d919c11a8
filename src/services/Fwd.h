/*
 * Lets headers name service types by pointer or reference without including their definitions;
 * code that uses their members or size needs the full header.
 */
#pragma once
// Forward declarations of the services layer (global namespace).

class AlertRequest;
class ColorUtils;
class ConfigDataUtils;
class ConfigValue;
class DateFormatUtils;
class DialogUtils;
class EngineTools;
class FrameRateCounter;
class GameConfig;
class GameUtility;
class GetItemManager;
class GizmosUtils;
class InterpreterDomain;
class InterpreterMethod;
class InterpreterType;
class LoadingManager;
class Loom;
class MapSelectCardsUtils;
class ModalViewUI;
class NotificationConfig;
class RoutineManager;
class RoutineManagerHost;
class SDKProductItem;
class ScriptObject;
class ScriptValue;
class SliderView;
class StringUtils;
class UiRequestLoader;
struct DateTime;
struct MapSelectCard;
// Redeclarations of this template must keep its single type parameter.
template <class T>
class SingletonAutoComponent;
