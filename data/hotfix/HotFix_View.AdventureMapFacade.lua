-- The adventure map screen (host AdventureMapUI, stepped after every
-- frame's updates), opened over the main screen: the player's race figure
-- (RaceView) at the left and a stage tower (AdventureTowerView) for each
-- stage of the shipped adventure table along the map, its stage label below
-- the tower and the stage's name below that. A tower shows its stage's
-- state (locked, open, cleared), the player's head on the open stage and
-- the card the stage rewards, where it has one. The first stage is open,
-- and each next one opens once the one before it has been won in this run
-- of the client. A click on an open or cleared stage's tower opens the
-- loading screen of the stage's battle against the computer, which runs in
-- the same window; its result screen then shows over this one, which tells
-- how the stage went. A locked stage, or one the client cannot start, gets
-- its line in the log and on the status line, and no battle. The back
-- button closes the screen.
local Parts = require("HotFix_View.ScreenParts")
local BattleLoadScreen = require("HotFix_View.BattleLoadScreen")
local AdventureMapFacade = hotfix.class("HotFix_View.AdventureMapFacade", "Facade")

-- The stages of "Json/basic_adventure.json": map id and name, in its order.
AdventureMapFacade.STAGES = {
    {2001, "Swift springs"}, {2002, "Hold the bridge"}, {2003, "Treasure cove"}, {2004, "Crystal duel"},
}

-- The card a stage rewards, shown on its tower.
AdventureMapFacade.REWARDS = {[2002] = 1002, [2004] = 1003}
-- The tower animation of each stage state.
AdventureMapFacade.LOCKED, AdventureMapFacade.OPEN, AdventureMapFacade.CLEARED = "0", "1", "2"
-- How many stages, in order, the player has cleared in this run of the
-- client (nothing is stored): the next one is open, the ones after it locked.
AdventureMapFacade.cleared = 0
-- The player's head and its frame (of "images/head") and race figure.
AdventureMapFacade.HEAD, AdventureMapFacade.FRAME = 11, 2
AdventureMapFacade.RACE, AdventureMapFacade.RACE_SKIN = "race_human", "blue"

local function text(id)
    return Parts.text("AdventureMap", id)
end

-- The text `id` with the stage id in place of "{0}".
local function stageText(id, stage)
    return (string.gsub(text(id), "{0}", tostring(stage), 1))
end

function AdventureMapFacade:__init(canvas)
    self.canvas = canvas
    self.chosen = nil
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
    self:RaceStage(racePlate)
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
end

-- The race view stands in the world, away from everything else, before a
-- camera of its own that draws into the plate's raw image (the screen's
-- canvas draws no world figure): the player's race figure, 460 units high.
AdventureMapFacade.STAGE_AT = -5000
AdventureMapFacade.IMAGE_W, AdventureMapFacade.IMAGE_H = 240, 312

function AdventureMapFacade:RaceStage(racePlate)
    self.stage = Engine.GameObject.New("RaceStage")
    self.stage:SetPosition(0, AdventureMapFacade.STAGE_AT, 0)
    local raceObject = Engine.GameObject.New("RaceView", self.stage)
    self.race = raceObject:AddComponent("RaceView")
    self.race:ShowRace(AdventureMapFacade.RACE, AdventureMapFacade.RACE_SKIN)
    local eye = Engine.GameObject.New("RaceCamera", self.stage)
    eye:SetPosition(0, AdventureMapFacade.STAGE_AT + 240, -100)
    local camera = eye:AddComponent("Camera")
    camera:SetOrthographic(true)
    camera:SetOrthographicSize(265)
    camera:SetBackgroundColor(0.14, 0.20, 0.32, 1)
    local image = Parts.area(racePlate, "RaceImage", "RawImage", 0.5, 0.44, 0.5, 0.44)
    image:GetComponent("RectTransform"):SetSizeDelta(AdventureMapFacade.IMAGE_W, AdventureMapFacade.IMAGE_H)
    camera:DrawInto(image:GetComponent("RawImage"), AdventureMapFacade.IMAGE_W, AdventureMapFacade.IMAGE_H)
end

-- The state of the stage at `index`: the tower animation it plays.
function AdventureMapFacade.StateOf(index)
    if index <= AdventureMapFacade.cleared then
        return AdventureMapFacade.CLEARED
    end
    return index == AdventureMapFacade.cleared + 1 and AdventureMapFacade.OPEN or AdventureMapFacade.LOCKED
end

-- One stage's tower: a plate with the tower view standing on its stage
-- label, the stage name below the plate.
function AdventureMapFacade:Tower(index, stage, minX, minY, maxX, maxY)
    local go, plate = Parts.area(self.canvas, "Tower_" .. stage[1], "Image", minX, minY, maxX, maxY)
    plate:SetColor(0.30, 0.24, 0.40, 1)
    local button = go:AddComponent("Button")
    button:AddClickListener(function() self:Choose(index) end)
    local _, label = Parts.area(go, "StageLabel", "MeshText", 0, 0.01, 1, 0.14)
    label:SetFontSize(24)
    label:SetAlignment("MiddleCenter")
    label:SetColor(0.98, 0.85, 0.40, 1)
    -- The tower's skeleton stands on the point above the label: its graphic
    -- draws a skeleton unit a point, twice that once the name is applied.
    local towerObject = Parts.area(go, "TowerView", "AdventureTowerView", 0.5, 0.15, 0.5, 0.15)
    local tower = towerObject:GetComponent("AdventureTowerView")
    self:TowerParts(towerObject)
    tower:SetId(stage[1])
    tower:SetNameLabel(label:GetGameObject())
    tower:SetName(tostring(index))
    self:ShowState(tower, index)
    local reward = AdventureMapFacade.REWARDS[stage[1]]
    local card = reward and Cards.Info(reward)
    tower:ShowRewardCard(reward ~= nil, reward or 0, card and card.name or tostring(reward))
    local name = Parts.label(self.canvas, "StageName_" .. stage[1], stage[2], 20, minX - 0.01, minY - 0.09,
        maxX + 0.01, minY - 0.01, 0.96, 0.96, 1.0)
    return {view = tower, plate = plate, label = label, name = name}
end

-- The tower's animation of its stage's state, and the player's head on the open stage.
function AdventureMapFacade:ShowState(tower, index)
    local state = AdventureMapFacade.StateOf(index)
    tower:SetAnimation(state)
    tower:ShowHead(state == AdventureMapFacade.OPEN, AdventureMapFacade.HEAD, AdventureMapFacade.FRAME)
end

-- A child of the tower's graphic centred at (x, y) of its skeleton units, w by h.
local function towerChild(parent, name, kind, x, y, w, h)
    local go, rect, component = Parts.child(parent, name, kind)
    rect:SetAnchors(0.5, 0.5, 0.5, 0.5)
    rect:SetAnchoredPosition(x, y)
    rect:SetSizeDelta(w, h)
    return go, component
end

-- What a tower shows on demand, inside its graphic: the head of the player
-- on the stage ("imgHead", its frame "imgHead/imgFrame") beside the roof, and
-- the reward card ("imgRewardCard": its picture at
-- "imgCard/cardPnl/Mask/imgHead", its name at "imgCard/cardPnl/lblName")
-- at the tower's foot; both hidden until shown.
function AdventureMapFacade:TowerParts(tower)
    local head, headImage = towerChild(tower, "imgHead", "Image", -26, 72, 22, 22)
    headImage:SetColor(1, 1, 1, 1)
    towerChild(head, "imgFrame", "Image", 0, 0, 24, 24)
    head:SetActive(false)
    local reward = towerChild(tower, "imgRewardCard", nil, 29, 22, 34, 38)
    local card, plate = towerChild(reward, "imgCard", "Image", 0, 0, 34, 38)
    plate:SetColor(0.95, 0.75, 0.30, 1)
    local panel = towerChild(card, "cardPnl", nil, 0, 0, 32, 36)
    local mask = towerChild(panel, "Mask", nil, 0, 4, 24, 24)
    towerChild(mask, "imgHead", "Image", 0, 0, 24, 24)
    local _, name = towerChild(panel, "lblName", "Text", 0, -13, 34, 9)
    name:SetFontSize(6)
    name:SetAlignment("MiddleCenter")
    name:SetColor(0.10, 0.08, 0.06, 1)
    reward:SetActive(false)
end

-- A tower's click marks its stage as chosen and starts the stage's battle,
-- through its loading screen, when the stage is not locked and the client
-- can start it; once until its battle is back.
function AdventureMapFacade:Choose(index)
    if self.asked then
        return
    end
    self.chosen = index
    for i, tower in ipairs(self.towers) do
        local chosen = i == index
        tower.plate:SetColor(chosen and 0.48 or 0.30, chosen and 0.36 or 0.24, chosen and 0.62 or 0.40, 1)
    end
    local stage = AdventureMapFacade.STAGES[index]
    if AdventureMapFacade.StateOf(index) == AdventureMapFacade.LOCKED then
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
    self.asked = {id = stage[1], index = index}
    BattleLoadScreen.started = false
    self.status:SetText(Parts.text("SystemText", "loading"))
    BattleLoadScreen.Open("adventure", stage[2], stage[1])
end

function AdventureMapFacade:OnUpdate()
    local asked = self.asked
    if not asked then
        return
    end
    if not BattleLoadScreen.started then
        -- The loading screen went without a battle: the launcher refused it.
        if Engine.GameObject.Find("BattleLoadCanvas") == nil then
            self.status:SetText(stageText("unavailable", asked.id))
            self.asked = nil
        end
        return
    end
    -- Back from the stage's battle (it runs whole after the frame that asked for it).
    local outcome = Battle.LastOutcome()
    if outcome == nil or outcome.stage ~= asked.id then
        return
    end
    self.asked = nil
    local won = outcome.ended and outcome.win
    self.status:SetText(stageText(won and "won" or "lost", asked.id))
    if won and asked.index > AdventureMapFacade.cleared then
        AdventureMapFacade.cleared = asked.index
        for i, tower in ipairs(self.towers) do
            self:ShowState(tower.view, i)
        end
    end
end

function AdventureMapFacade:Close()
    Parts.release(self, "stage")
    Parts.release(self, "canvas")
end

function AdventureMapFacade:OnRemove()
    Parts.release(self, "stage")
    self.canvas = nil
end

return AdventureMapFacade
