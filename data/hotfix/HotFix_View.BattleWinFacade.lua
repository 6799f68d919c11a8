-- The result screen of host BattleWinUI: the shared result screen.
local BattleResultScreen = require("HotFix_View.BattleResultScreen")
return hotfix.class("HotFix_View.BattleWinFacade", BattleResultScreen)
