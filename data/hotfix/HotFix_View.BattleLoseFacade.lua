-- The result screen of host BattleLoseUI: the shared result screen.
local BattleResultScreen = require("HotFix_View.BattleResultScreen")
return hotfix.class("HotFix_View.BattleLoseFacade", BattleResultScreen)
