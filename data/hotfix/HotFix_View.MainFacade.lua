-- The main screen (host MainUI, stepped every rendered frame): the choice
-- of a battle against computer players, one button per mode, and the card
-- information screen. A mode's click opens its loading screen, which asks
-- the client for the battle; the battle scene takes the screen until the
-- battle ends, and the result screen then shows over this one.
local Parts = require("HotFix_View.ScreenParts")
local BattleLoadScreen = require("HotFix_View.BattleLoadScreen")
local MainFacade = hotfix.class("HotFix_View.MainFacade", "Facade")

-- The buttons, left to right and top to bottom: mode and its text's key.
MainFacade.MODES = {
    {"1v1", "mode_1v1"}, {"2v2", "mode_2v2"}, {"3v3", "mode_3v3"},
    {"3v3-treasure", "mode_3v3_treasure"}, {"td", "mode_td"}, {"tutorial", "mode_tutorial"},
}

function MainFacade:__init(canvas)
    self.canvas = canvas
    self.frames = 0
    self.asked = nil
    Parts.panel(canvas, "Background", 0, 0, 1, 1, 0.08, 0.09, 0.14)
    Parts.panel(canvas, "TitleBand", 0, 0.80, 1, 0.94, 0.15, 0.20, 0.36)
    Parts.panel(canvas, "TitleLine", 0.3, 0.795, 0.7, 0.80, 0.95, 0.75, 0.30)
    Parts.label(canvas, "Title", Parts.text("MainScreen", "title"), 36, 0, 0.80, 1, 0.94, 0.95, 0.95, 1.0)
    local grid = Parts.area(canvas, "Modes", nil, 0.14, 0.18, 0.86, 0.70)
    for i, mode in ipairs(MainFacade.MODES) do
        local column = (i - 1) % 3
        local row = (i - 1) // 3
        local x = column / 3
        local y = 1 - (row + 1) / 2
        Parts.button(grid, "Mode_" .. mode[1], Parts.text("MainScreen", mode[2]),
            x + 0.02, y + 0.06, x + 1 / 3 - 0.02, y + 0.5 - 0.06,
            function() self:Choose(mode[1]) end)
    end
    Parts.button(canvas, "CardsButton", Parts.text("MainScreen", "cards"), 0.42, 0.05, 0.58, 0.13,
        function() self:OpenCards() end)
    self.status = Parts.label(canvas, "Status", "", 18, 0, 0.13, 1, 0.18, 0.75, 0.80, 0.92)
    Parts.button(canvas, "ShopButton", Parts.text("Shop", "open_shop"), 0.84, 0.83, 0.97, 0.91,
        function() Parts.canvas("ShopCanvas", 20):AddComponent("ShopUI") end)
    Parts.button(canvas, "SetupButton", Parts.text("Setup", "open_setup"), 0.03, 0.83, 0.16, 0.91,
        function() Parts.canvas("SetupCanvas", 20):AddComponent("SetupUI") end)
    Parts.button(canvas, "AdventureButton", Parts.text("AdventureMap", "open_map"), 0.69, 0.83, 0.82, 0.91,
        function() Parts.canvas("AdventureMapCanvas", 20):AddComponent("AdventureMapUI") end)
end

-- A mode's loading screen, once until its battle is back.
function MainFacade:Choose(mode)
    if self.asked then
        return
    end
    self.asked = mode
    BattleLoadScreen.started = false
    self.status:SetText(Parts.text("SystemText", "loading"))
    for _, m in ipairs(MainFacade.MODES) do
        if m[1] == mode then
            BattleLoadScreen.Open(mode, Parts.text("MainScreen", m[2]))
            return
        end
    end
    BattleLoadScreen.Open(mode)
end

-- The card information screen over this one.
function MainFacade:OpenCards()
    if self.asked then
        return
    end
    Parts.canvas("CardInfoCanvas", 12):AddComponent("CardInfoUI")
end

function MainFacade:OnUpdate()
    self.frames = self.frames + 1
    -- Back from a battle (it runs whole after the frame that asked for it):
    -- the status line forgets it.
    if self.asked and BattleLoadScreen.started then
        self.asked = nil
        self.status:SetText("")
    end
end

function MainFacade:OnRemove()
    self.canvas = nil
end

return MainFacade
