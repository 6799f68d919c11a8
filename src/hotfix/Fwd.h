/*
 * Declares the hot-fix classes by name, so that headers using only pointers or references to them
 * need no full definitions.
 */
#pragma once
// Forward declarations of the hot-fix host.

class CrossBindingAdaptor;
class FacadeAdapter;
class IEnumeratorAdapter;
class IEquatableAdapter;
class LuaInterpreterDomain;
class LuaMethod;
class LuaObject;
class LuaType;
class MediatorAdapter;
class ProxyAdapter;
class SceneScriptAdapter;
class ScriptEnumerator;
class StartAppUI;
class WireMessageAdapter;
class EventTriggerAdapter;
