-- The result screen after a battle, shared by the result hosts of every
-- mode (BattleWinUI, BattleLoseUI, Battle3V3ResultUI, BattleTdResultUI):
-- the outcome for the local player, the battle time and a button back to
-- the main screen, which lies under it.
local Parts = require("HotFix_View.ScreenParts")
local BattleResultScreen = hotfix.class("HotFix_View.BattleResultScreen", "Facade")

function BattleResultScreen:__init(canvas)
    self.canvas = canvas
    local outcome = Battle.LastOutcome() or {mode = "", ended = false, win = false, seconds = 0}
    self.outcome = outcome
    local title
    if outcome.mode == "tutorial" then
        title = Parts.text("MainScreen", outcome.ended and "tutorial_done" or "unfinished")
    elseif not outcome.ended then
        title = Parts.text("MainScreen", "unfinished")
    else
        title = Parts.text("Battle", outcome.win and "victory" or "defeat")
    end
    Parts.panel(canvas, "Shade", 0, 0, 1, 1, 0.02, 0.03, 0.06, 0.85)
    Parts.panel(canvas, "Plate", 0.28, 0.30, 0.72, 0.74, 0.12, 0.15, 0.26)
    local r, g, b = 0.95, 0.80, 0.35
    if outcome.ended and not outcome.win and outcome.mode ~= "tutorial" then
        r, g, b = 0.85, 0.40, 0.40
    end
    Parts.label(canvas, "Title", title, 40, 0.28, 0.58, 0.72, 0.72, r, g, b)
    local seconds = string.format("%.0f", outcome.seconds)
    local time = string.gsub(Parts.text("MainScreen", "battle_time"), "{0}", seconds, 1)
    Parts.label(canvas, "Time", time, 20, 0.28, 0.50, 0.72, 0.58, 0.75, 0.80, 0.92)
    Parts.button(canvas, "BackButton", Parts.text("MainScreen", "back"), 0.36, 0.34, 0.64, 0.44,
        function() self:Close() end)
end

-- Back to the main screen: this screen's canvas goes.
function BattleResultScreen:Close()
    if self.canvas then
        local canvas = self.canvas
        self.canvas = nil
        canvas:Destroy()
    end
end

function BattleResultScreen:OnUpdate()
end

function BattleResultScreen:OnRemove()
    self.canvas = nil
end

return BattleResultScreen
