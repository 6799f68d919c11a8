#pragma once
// The bindings of the two requests a screen of the assembly answers: the
// alert (`Alert`) and the battle's network error (`NetError`).
//   Alert.Request(): {text, cancel (whether there is a cancel button),
//     closeWindow} of the last AlertRequest::show;
//   Alert.Ok(), Alert.Cancel(): the request's callback, run once: a second
//     press of either is nothing. The alert screen closes after Cancel, and
//     after Ok when the request asks to close (closeWindow);
//   Alert.Close(): unloads the alert's scene ("AlertScene");
//   NetError.IsOn(): whether the error view is asked for;
//   NetError.Hide(): the error view is no longer asked for, and its scene
//     ("BattleNetworkErrorScene") is unloaded.
// Main thread.

#include "hotfix/Fwd.h"

namespace AlertBindings {

void Register(LuaInterpreterDomain& domain);

} // namespace AlertBindings
