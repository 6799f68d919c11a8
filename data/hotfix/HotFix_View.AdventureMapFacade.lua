-- The adventure map screen (host AdventureMapUI, stepped after every
-- frame's updates), opened over the main screen: the player's race view at
-- the left and a stage tower (AdventureTowerView) for each stage of the
-- shipped adventure table along the map, its stage label on the tower and
-- the stage's name below it. The first stage is open, and each next one
-- opens once the one before it has been won in this run of the client. A
-- click on an open stage's tower opens the loading screen of the stage's
-- battle against the computer, which runs in the same window; its result
-- screen then shows over this one, which tells how the stage went. A
-- locked stage, or one the client cannot start, gets its line in the log
-- and on the status line, and no battle. The back button closes the screen.
local Parts = require("HotFix_View.ScreenParts")
local BattleLoadScreen = require("HotFix_View.BattleLoadScreen")
local AdventureMapFacade = hotfix.class("HotFix_View.AdventureMapFacade", "Facade")

-- The stages of "Json/basic_adventure.json": map id and name, in its order.
AdventureMapFacade.STAGES = {
    {2001, "Swift springs"}, {2002, "Hold the bridge"}, {2003, "Treasure cove"}, {2004, "Crystal duel"},
}
-- The stages won in this run of the client, by map id.
AdventureMapFacade.won = {}

local function text(id)
    return Parts.text("AdventureMap", id)
end

-- The text `id` with the stage id in place of "{0}".
local function stageText(id, stage)
    return (string.gsub(text(id), "{0}", tostring(stage), 1))
end

function AdventureMapFacade:__init(canvas)
    self.canvas = canvas
    self.asked = nil
    self.towers = {}
    Parts.panel(canvas, "Shade", 0, 0, 1, 1, 0.02, 0.03, 0.06, 1)
    Parts.panel(canvas, "Map", 0.03, 0.05, 0.97, 0.80, 0.10, 0.16, 0.14)
    Parts.panel(canvas, "MapPath", 0.34, 0.40, 0.95, 0.42, 0.45, 0.38, 0.22)
    Parts.label(canvas, "MapTitle", text("title"), 34, 0.30, 0.84, 0.70, 0.92, 0.95, 0.95, 1.0)
    Parts.button(canvas, "MapBack", text("back"), 0.84, 0.845, 0.96, 0.915, function() self:Close() end)
    -- The race view: the player's figure stands on its plate.
    local racePlate = Parts.panel(canvas, "RacePlate", 0.05, 0.16, 0.29, 0.76, 0.14, 0.20, 0.32)
    Parts.label(racePlate, "RaceCaption", text("race"), 24, 0, 0.86, 1, 0.98, 0.85, 0.88, 0.96)
    local raceObject = Parts.area(racePlate, "RaceView", "RaceView", 0.1, 0.1, 0.9, 0.84)
    self.race = raceObject:GetComponent("RaceView")
    Parts.label(canvas, "StagesCaption", text("stages"), 24, 0.34, 0.70, 0.95, 0.78, 0.85, 0.88, 0.96)
    local n = #AdventureMapFacade.STAGES
    for i, stage in ipairs(AdventureMapFacade.STAGES) do
        local x = 0.34 + (i - 1) * 0.61 / n
        local w = 0.61 / n
        -- Towers rise and fall along the path.
        local y = (i % 2 == 1) and 0.30 or 0.36
        self.towers[i] = self:Tower(i, stage, x + 0.012, y, x + w - 0.012, y + 0.34)
    end
    self.status = Parts.label(canvas, "MapStatus", text("choose"), 20, 0.30, 0.07, 0.97, 0.15,
        0.75, 0.80, 0.92)
    self:ShowLocks()
end

-- Whether the stage at `index` is open: the first one, or the one after a stage won.
function AdventureMapFacade:Unlocked(index)
    return index == 1 or AdventureMapFacade.won[AdventureMapFacade.STAGES[index - 1][1]] == true
end

-- Open towers in their colour, locked ones greyed.
function AdventureMapFacade:ShowLocks()
    for i, tower in ipairs(self.towers) do
        if self:Unlocked(i) then
            tower.plate:SetColor(0.30, 0.24, 0.40, 1)
        else
            tower.plate:SetColor(0.18, 0.18, 0.21, 1)
        end
    end
end

-- One stage's tower: a plate with the tower view, its label and the stage name.
function AdventureMapFacade:Tower(index, stage, minX, minY, maxX, maxY)
    local go, plate = Parts.area(self.canvas, "Tower_" .. stage[1], "Image", minX, minY, maxX, maxY)
    plate:SetColor(0.30, 0.24, 0.40, 1)
    local button = go:AddComponent("Button")
    button:AddClickListener(function() self:Choose(index) end)
    Parts.panel(go, "Roof", 0.1, 0.82, 0.9, 1.0, 0.55, 0.20, 0.25)
    Parts.panel(go, "Door", 0.38, 0, 0.62, 0.22, 0.08, 0.06, 0.10)
    local _, label = Parts.area(go, "StageLabel", "MeshText", 0, 0.48, 1, 0.70)
    label:SetFontSize(26)
    label:SetAlignment("MiddleCenter")
    label:SetColor(0.98, 0.85, 0.40, 1)
    local towerObject = Parts.area(go, "TowerView", "AdventureTowerView", 0, 0, 1, 1)
    local tower = towerObject:GetComponent("AdventureTowerView")
    tower:SetId(stage[1])
    tower:SetNameLabel(label:GetGameObject())
    tower:SetName(tostring(index))
    tower:SetAnimation("0")
    local name = Parts.label(self.canvas, "StageName_" .. stage[1], stage[2], 20, minX - 0.01, minY - 0.09,
        maxX + 0.01, minY - 0.01, 0.96, 0.96, 1.0)
    return {view = tower, plate = plate, label = label, name = name}
end

-- A tower's click: the stage's battle, through its loading screen, when the
-- stage is open and the client can start it; once until its battle is back.
function AdventureMapFacade:Choose(index)
    if self.asked then
        return
    end
    local stage = AdventureMapFacade.STAGES[index]
    if not self:Unlocked(index) then
        EngineTools.LogWarning("adventure stage " .. stage[1] .. " is locked: the stage before it is not won yet")
        self.status:SetText(stageText("locked", stage[1]))
        return
    end
    local fault = Battle.StageFault(stage[1])
    if fault then
        EngineTools.LogError("adventure stage " .. stage[1] .. " starts no battle: " .. fault)
        self.status:SetText(stageText("unavailable", stage[1]))
        return
    end
    self.asked = stage[1]
    BattleLoadScreen.started = false
    self.status:SetText(Parts.text("SystemText", "loading"))
    BattleLoadScreen.Open("adventure", stage[2], stage[1])
end

function AdventureMapFacade:OnUpdate()
    if not self.asked then
        return
    end
    if not BattleLoadScreen.started then
        -- The loading screen went without a battle: the launcher refused it.
        if Engine.GameObject.Find("BattleLoadCanvas") == nil then
            self.status:SetText(stageText("unavailable", self.asked))
            self.asked = nil
        end
        return
    end
    -- Back from the stage's battle (it runs whole after the frame that asked for it).
    local outcome = Battle.LastOutcome()
    if outcome == nil or outcome.stage ~= self.asked then
        return
    end
    if outcome.ended and outcome.win then
        AdventureMapFacade.won[self.asked] = true
    end
    self.status:SetText(stageText((outcome.ended and outcome.win) and "won" or "lost", self.asked))
    self.asked = nil
    self:ShowLocks()
end

function AdventureMapFacade:Close()
    if self.canvas then
        local canvas = self.canvas
        self.canvas = nil
        canvas:Destroy()
    end
end

function AdventureMapFacade:OnRemove()
    self.canvas = nil
end

return AdventureMapFacade
