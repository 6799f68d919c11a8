/*
 * Names engine types without defining them, so a header that only holds pointers or references to
 * them can include this one instead of their full headers, and two such headers need not include
 * each other. Creating an object, reaching a member or deriving from a class still needs the full
 * definition.
 */
#pragma once
// Forward declarations of the engine layer.

#include <cstdint>

namespace Engine {

class AsyncOperation;
class Button;
class Camera;
class Canvas;
class CharacterController;
class CanvasGroup;
class CanvasScaler;
class Clock;
class Component;
class ComponentRegistry;
class Dropdown;
class DropdownItem;
class EventSystem;
class Font;
class GameObject;
class Gizmos;
class Graphic;
class Image;
class Input;
class InputField;
class InputSource;
class Joystick;
class Light;
class MainThreadDispatcher;
class ManualClock;
class Material;
class MemorySceneLoader;
class MeshRenderer;
class Object;
class ObjectTemplates;
class PreferenceStore;
class PresentationRandom;
class PropertyBlock;
class RawImage;
class RectTransform;
class RenderComponent;
class RenderRegistry;
class Renderer;
class RenderSettings;
class Routine;
class RoutineHandle;
class RoutineScheduler;
class Runtime;
class Scene;
class SceneLoader;
class SceneManager;
class Screen;
class ScriptedInput;
class Scrollbar;
class Slider;
class SpriteRenderer;
class Text;
class Texture;
class ThreadPool;
class Toggle;
class ToggleGroup;
class Transform;
struct Bounds;
struct Color;
struct Color32;
struct DrawItem;
struct DrawList;
struct FrameTime;
struct Glyph;
struct GlyphQuad;
struct InputEvent;
struct Matrix4x4;
struct Mesh;
struct Pointer;
struct PointerEventData;
struct Quaternion;
struct Ray;
struct Rect;
struct RenderTexture;
struct RuntimeConfig;
struct Sprite;
struct TextLayoutSettings;
struct TextRun;
struct Vector2;
struct Vector3;
template <class T>
class Handle;
// A scoped enum with no stated base is an int, so values can be stored and passed from this
// declaration alone.
enum class LoadSceneMode;
enum class LogLevel;
// The base must be the same as in the definition, or the two declarations conflict.
enum class TextAnchor : std::uint8_t;

} // namespace Engine
