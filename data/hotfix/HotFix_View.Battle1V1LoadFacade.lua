-- The loading screen of host Battle1V1LoadUI: the shared loading screen.
local BattleLoadScreen = require("HotFix_View.BattleLoadScreen")
return hotfix.class("HotFix_View.Battle1V1LoadFacade", BattleLoadScreen)
