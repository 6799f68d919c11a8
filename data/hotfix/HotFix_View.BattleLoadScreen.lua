-- The loading screen between the main screen's choice of a mode (or the
-- adventure map's choice of a stage) and its battle, shared by the load hosts (Battle1V1LoadUI, Battle2V2LoadUI,
-- Battle3V3LoadUI, BattleLoadUI), stepped every rendered frame: one player
-- card per seat of the battle (name, head, loading percentage and bar,
-- through LoadingProgressView over a PlayerInfo), each team in a column,
-- the whole screen's bar below them and the battle preload's bar. When every
-- seat is ready it asks for the battle and leaves.
local Parts = require("HotFix_View.ScreenParts")
local BattleLoadScreen = hotfix.class("HotFix_View.BattleLoadScreen", "Facade")

-- The host of each mode's loading screen.
BattleLoadScreen.HOSTS = {
    ["1v1"] = "Battle1V1LoadUI", ["2v2"] = "Battle2V2LoadUI", ["3v3"] = "Battle3V3LoadUI",
    ["3v3-treasure"] = "Battle3V3LoadUI", td = "BattleLoadUI", tutorial = "BattleLoadUI",
    adventure = "BattleLoadUI",
}
-- Seconds each seat takes to get ready, by seat (the local seat first).
BattleLoadScreen.SECONDS = {0.9, 1.2, 1.05, 1.35, 0.95, 1.25}
-- Seconds the full cards stay before the battle starts.
BattleLoadScreen.HOLD = 0.25

-- Opens the loading screen of `mode` (for "adventure": of the adventure
-- stage `stage`) on a canvas of its own, over the screen that chose it.
function BattleLoadScreen.Open(mode, label, stage)
    BattleLoadScreen.pending = {mode = mode, label = label or mode, stage = stage}
    Parts.canvas("BattleLoadCanvas", 25):AddComponent(BattleLoadScreen.HOSTS[mode] or "BattleLoadUI")
end

function BattleLoadScreen:__init(canvas)
    self.canvas = canvas
    local pending = BattleLoadScreen.pending or {mode = "1v1", label = "1v1"}
    BattleLoadScreen.pending = nil
    self.mode = pending.mode
    self.stage = pending.stage
    self.time = 0
    self.readyFor = 0
    self.asked = false
    Parts.panel(canvas, "Background", 0, 0, 1, 1, 0.06, 0.07, 0.11)
    Parts.panel(canvas, "TitleBand", 0, 0.84, 1, 0.96, 0.15, 0.20, 0.36)
    local title = string.gsub(Parts.text("LoadScreen", "title"), "{0}", pending.label, 1)
    Parts.label(canvas, "LoadTitle", title, 32, 0, 0.84, 1, 0.96, 0.95, 0.95, 1.0)
    self.cards = {}
    local rows = {0, 0}
    for _, seat in ipairs(Battle.Players(self.mode, self.stage)) do
        local column = seat.team == 1 and 1 or 2
        rows[column] = rows[column] + 1
        self:AddCard(seat, column, rows[column])
    end
    self.total = self:AddBar(canvas, "LoadBar", 0.10, 0.12, 0.90, 0.17, 0.95, 0.75, 0.30)
    -- The battle preload's download bar: it hides itself when there is nothing to fetch.
    local preload = self:AddBar(canvas, "PreloadBar", 0.10, 0.06, 0.90, 0.09, 0.40, 0.70, 0.95)
    preload.object:AddComponent("PreloadBattleProgress")
    Parts.label(canvas, "Hint", Parts.text("LoadScreen", "hint"), 18, 0, 0.18, 1, 0.24, 0.75, 0.80, 0.92)
    self:Show()
end

-- A bar over the given part of `parent`: a dark track, a coloured handle
-- that the bar's size stretches, and the percentage at its right.
function BattleLoadScreen:AddBar(parent, name, minX, minY, maxX, maxY, r, g, b)
    local go, track = Parts.area(parent, name, nil, minX, minY, maxX, maxY)
    local barGo, image = Parts.area(go, "Scrollbar", "Image", 0, 0, 0.86, 1)
    image:SetColor(0.14, 0.16, 0.24, 1)
    local bar = barGo:AddComponent("Scrollbar")
    local handleGo, handle = Parts.area(barGo, "Handle", "Image", 0, 0, 0, 1)
    handle:SetColor(r, g, b, 1)
    bar:SetHandleRect(handleGo:GetComponent("RectTransform"))
    local _, value = Parts.area(go, "lblVal", "MeshText", 0.87, 0, 1, 1)
    value:SetFontSize(18)
    value:SetAlignment("MiddleRight")
    value:SetColor(0.92, 0.92, 0.96, 1)
    return {object = go, view = LoadingProgressView.New(go), track = track}
end

-- The card of one seat: team colour, head with its frame, name, percentage and bar.
function BattleLoadScreen:AddCard(seat, column, row)
    local minX = column == 1 and 0.05 or 0.53
    local maxY = 0.80 - (row - 1) * 0.19
    local card = Parts.playerCard(self.canvas, "Card_" .. seat.PlayerId, column, minX, maxY - 0.16, minX + 0.42, maxY,
        0.11, 62, {0.23, 0.52, 0.72, 0.92}, 22)
    local _, value = Parts.area(card, "lblVal", "MeshText", 0.74, 0.52, 0.96, 0.92)
    value:SetFontSize(22)
    value:SetAlignment("MiddleRight")
    value:SetColor(0.95, 0.80, 0.35, 1)
    local barGo, track = Parts.area(card, "Scrollbar", "Image", 0.23, 0.16, 0.96, 0.40)
    track:SetColor(0.06, 0.07, 0.11, 1)
    local bar = barGo:AddComponent("Scrollbar")
    local handleGo, handle = Parts.area(barGo, "Handle", "Image", 0, 0, 0, 1)
    handle:SetColor(0.40, 0.85, 0.45, 1)
    bar:SetHandleRect(handleGo:GetComponent("RectTransform"))

    local info = PlayerInfo.New()
    info.PlayerId = seat.PlayerId
    info.NickName = seat.NickName
    info.Avatar = "head_" .. ((#self.cards) % 3 + 1)
    info.Frame = column
    local view = LoadingProgressView.New(card)
    view:Show(info)
    local index = #self.cards + 1
    self.cards[index] = {view = view, info = info, seconds = BattleLoadScreen.SECONDS[index] or 1.0, percent = 0}
end

-- Every card's percentage and the screen's own.
function BattleLoadScreen:Show()
    local sum = 0
    for _, card in ipairs(self.cards) do
        card.percent = math.min(100, math.floor(self.time / card.seconds * 100))
        card.view:ShowProgress(card.percent)
        sum = sum + card.percent
    end
    local whole = #self.cards > 0 and math.floor(sum / #self.cards) or 100
    self.total.view:ShowProgress(whole)
    return whole
end

function BattleLoadScreen:OnUpdate()
    if self.asked or not self.canvas then
        return
    end
    self.time = self.time + Engine.Time.deltaTime()
    if self:Show() < 100 then
        return
    end
    self.readyFor = self.readyFor + Engine.Time.deltaTime()
    if self.readyFor < BattleLoadScreen.HOLD then
        return
    end
    -- Every seat is ready: the battle takes the screen, this one goes.
    self.asked = true
    BattleLoadScreen.started = Battle.Start(self.mode, self.stage)
    Parts.release(self, "canvas")
end

function BattleLoadScreen:OnRemove()
    self.canvas = nil
end

return BattleLoadScreen
