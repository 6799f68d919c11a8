-- The loading screen of host Battle3V3LoadUI: the shared loading screen.
local BattleLoadScreen = require("HotFix_View.BattleLoadScreen")
return hotfix.class("HotFix_View.Battle3V3LoadFacade", BattleLoadScreen)
