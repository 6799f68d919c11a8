-- The result screen after a battle, shared by the result hosts of every
-- mode (BattleWinUI, BattleLoseUI, Battle3V3ResultUI, BattleTdResultUI):
-- the outcome for the local player, the battle time, the players' cards
-- each team in a column beside it (name, head and, on the winning side, the
-- win mark, through LogResultView) and a button back to the main screen,
-- which lies under it.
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
    self:AddCards(outcome)
end

-- The seats of the mode's battle and a result row for each: the local
-- player's side won or lost as the outcome says (no one won a battle that
-- did not end).
function BattleResultScreen:AddCards(outcome)
    local ok, seats = pcall(Battle.Players, outcome.mode, outcome.stage)
    if not ok or type(seats) ~= "table" then
        return
    end
    local localTeam = 1
    for _, seat in ipairs(seats) do
        if seat["local"] then
            localTeam = seat.team
        end
    end
    local result = GameResult.New()
    for _, seat in ipairs(seats) do
        local row = PlayerInfo.New()
        row.PlayerId = seat.PlayerId
        row.Win = (outcome.ended and (seat.team == localTeam) == outcome.win) and 1 or 0
        result:AddScore(row)
    end
    local rows = {0, 0}
    for index, seat in ipairs(seats) do
        local column = seat.team == 1 and 1 or 2
        rows[column] = rows[column] + 1
        self:AddCard(seat, column, rows[column], index, result)
    end
end

function BattleResultScreen:AddCard(seat, column, row, index, result)
    local minX = column == 1 and 0.015 or 0.735
    local maxY = 0.74 - (row - 1) * 0.15
    local card = Parts.playerCard(self.canvas, "Card_" .. seat.PlayerId, column, minX, maxY - 0.13, minX + 0.25, maxY,
        0.14, 56, {0.28, 0.15, 0.70, 0.85}, 20)
    local win, mark = Parts.area(card, "imgWin", "Image", 0.72, 0.28, 0.96, 0.72)
    mark:SetColor(0.95, 0.75, 0.30, 1)
    Parts.label(win, "Label", Parts.text("Battle", "victory"), 16, 0, 0, 1, 1, 0.10, 0.08, 0.04)
    local info = PlayerInfo.New()
    info.PlayerId = seat.PlayerId
    info.NickName = seat.NickName
    info.Avatar = "head_" .. ((index - 1) % 3 + 1)
    info.Frame = column
    LogResultView.New(card):Show(info, result)
end

-- Back to the screen under this one: this screen's canvas goes.
function BattleResultScreen:Close()
    Parts.release(self, "canvas")
end

function BattleResultScreen:OnUpdate()
end

function BattleResultScreen:OnRemove()
    self.canvas = nil
end

return BattleResultScreen
