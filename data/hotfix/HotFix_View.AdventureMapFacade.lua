-- The adventure map screen (host AdventureMapUI, stepped after every
-- frame's updates), opened over the main screen: the player's race view at
-- the left and a stage tower (AdventureTowerView) for each stage of the
-- shipped adventure table along the map, its stage label on the tower and
-- the stage's name below it. A tower's button marks its stage as chosen;
-- the client's screens start no adventure battle yet (the battle command
-- runs the adventure maps), so the status line says so. The back button
-- closes the screen.
local Parts = require("HotFix_View.ScreenParts")
local AdventureMapFacade = hotfix.class("HotFix_View.AdventureMapFacade", "Facade")

-- The stages of "Json/basic_adventure.json": map id and name, in its order.
AdventureMapFacade.STAGES = {
    {2001, "Swift springs"}, {2002, "Hold the bridge"}, {2003, "Treasure cove"}, {2004, "Crystal duel"},
}

local function text(id)
    return Parts.text("AdventureMap", id)
end

function AdventureMapFacade:__init(canvas)
    self.canvas = canvas
    self.chosen = nil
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
    self.status = Parts.label(canvas, "MapStatus", text("not_started"), 20, 0.30, 0.07, 0.97, 0.15,
        0.75, 0.80, 0.92)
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

function AdventureMapFacade:Choose(index)
    self.chosen = index
    for i, tower in ipairs(self.towers) do
        local chosen = i == index
        tower.plate:SetColor(chosen and 0.48 or 0.30, chosen and 0.36 or 0.24, chosen and 0.62 or 0.40, 1)
    end
    local stage = AdventureMapFacade.STAGES[index]
    self.status:SetText(string.gsub(text("chosen"), "{0}", tostring(stage[1]), 1) .. ": " .. stage[2] .. " - " ..
        text("not_started"))
end

function AdventureMapFacade:OnUpdate()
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
