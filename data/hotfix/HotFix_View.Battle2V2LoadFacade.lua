-- The loading screen of host Battle2V2LoadUI: the shared loading screen.
local BattleLoadScreen = require("HotFix_View.BattleLoadScreen")
return hotfix.class("HotFix_View.Battle2V2LoadFacade", BattleLoadScreen)
