-- The result screen of host BattleTdResultUI: the shared result screen.
local BattleResultScreen = require("HotFix_View.BattleResultScreen")
return hotfix.class("HotFix_View.BattleTdResultFacade", BattleResultScreen)
