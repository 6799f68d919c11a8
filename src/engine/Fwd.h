#pragma once
// Forward declarations of the engine layer.

namespace Engine {

class AsyncOperation;
class Clock;
class Component;
class ComponentRegistry;
class Font;
class GameObject;
class Gizmos;
class MainThreadDispatcher;
class ManualClock;
class MemorySceneLoader;
class Object;
class ObjectTemplates;
class PreferenceStore;
class Renderer;
class Routine;
class RoutineHandle;
class RoutineScheduler;
class Runtime;
class Scene;
class SceneLoader;
class SceneManager;
class Slider;
class Text;
class ThreadPool;
class Transform;
struct Color;
struct Color32;
struct FrameTime;
struct Matrix4x4;
struct Quaternion;
struct Rect;
struct RuntimeConfig;
struct Vector3;
template <class T>
class Handle;
enum class LoadSceneMode;
enum class LogLevel;

} // namespace Engine
