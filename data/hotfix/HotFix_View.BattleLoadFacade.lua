-- The loading screen of host BattleLoadUI: the shared loading screen.
local BattleLoadScreen = require("HotFix_View.BattleLoadScreen")
return hotfix.class("HotFix_View.BattleLoadFacade", BattleLoadScreen)
