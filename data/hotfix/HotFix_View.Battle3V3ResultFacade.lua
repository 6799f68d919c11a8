-- The result screen of host Battle3V3ResultUI: the shared result screen.
local BattleResultScreen = require("HotFix_View.BattleResultScreen")
return hotfix.class("HotFix_View.Battle3V3ResultFacade", BattleResultScreen)
