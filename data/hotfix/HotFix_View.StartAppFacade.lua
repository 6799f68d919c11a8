-- The entry facade: made by the start script with its canvas object, it
-- draws the start screen under that canvas and is stepped every rendered
-- frame ("OnUpdate"). Its start button opens the login screen: a canvas of
-- its own carrying the login screen's host, which makes the login facade.
local Parts = require("HotFix_View.ScreenParts")
local StartAppFacade = hotfix.class("HotFix_View.StartAppFacade", "Facade")

StartAppFacade.START_SCREEN_SHOWN = "StartAppFacade.START_SCREEN_SHOWN"

function StartAppFacade:__init(canvas)
    self.canvas = canvas
    self.frames = 0
    self:BuildStartScreen()
    self:SendNotification(StartAppFacade.START_SCREEN_SHOWN, canvas:GetName())
end

function StartAppFacade:BuildStartScreen()
    -- Every part under one object, so that leaving the screen takes it whole.
    local screen = Parts.area(self.canvas, "StartScreen", nil, 0, 0, 1, 1)
    self.screen = screen
    Parts.panel(screen, "Background", 0, 0, 1, 1, 0.08, 0.09, 0.14)
    Parts.panel(screen, "Band", 0, 0.40, 1, 0.64, 0.15, 0.20, 0.36)
    Parts.panel(screen, "Line", 0.3, 0.395, 0.7, 0.40, 0.95, 0.75, 0.30)
    Parts.label(screen, "Title", "CARD BATTLE", 40, 0, 0.50, 1, 0.62, 0.95, 0.95, 1.0)
    Parts.label(screen, "Version", "version " .. VersionConfig.app_version() .. "  resources " ..
        VersionConfig.res_version(), 18, 0, 0.42, 1, 0.50, 0.75, 0.80, 0.92)
    Parts.button(screen, "StartButton", Parts.text("MainScreen", "start"), 0.40, 0.22, 0.60, 0.32,
        function() self:OpenLoginScreen() end)
    self.hint = Parts.label(screen, "Hint", "hot-fix assembly loaded", 16, 0, 0.08, 1, 0.14, 0.55, 0.60, 0.70)
end

-- Leaves the start screen for the login screen (once).
function StartAppFacade:OpenLoginScreen()
    if not self.screen then
        return
    end
    self.screen:Destroy()
    self.screen = nil
    self.hint = nil
    Parts.canvas("LoginCanvas", 10):AddComponent("LoginUI")
end

function StartAppFacade:OnUpdate()
    self.frames = self.frames + 1
end

function StartAppFacade:ToString()
    return "StartAppFacade after " .. self.frames .. " frames"
end

return StartAppFacade
