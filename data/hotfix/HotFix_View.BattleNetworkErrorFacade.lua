-- The network-error screen (host BattleNetworkErrorUI on the canvas of the
-- additive scene "BattleNetworkErrorScene", stepped every rendered frame):
-- the battle server is out of reach. Its button dismisses the error
-- (NetError.Hide unloads the scene); when the error is dismissed elsewhere
-- the screen goes by itself.
local Parts = require("HotFix_View.ScreenParts")
local BattleNetworkErrorFacade = hotfix.class("HotFix_View.BattleNetworkErrorFacade", "Facade")

function BattleNetworkErrorFacade:__init(canvas)
    self.canvas = canvas
    canvas:GetComponent("Canvas"):SetSortingOrder(90)
    canvas:GetComponent("CanvasScaler"):SetReferenceResolution(1280, 720)
    Parts.panel(canvas, "Shade", 0, 0, 1, 1, 0.02, 0.03, 0.06, 0.70)
    Parts.panel(canvas, "Plate", 0.28, 0.34, 0.72, 0.66, 0.12, 0.15, 0.26)
    Parts.panel(canvas, "PlateLine", 0.28, 0.655, 0.72, 0.66, 0.85, 0.40, 0.40)
    Parts.label(canvas, "Message", Parts.text("SystemText", "net_error"), 24, 0.30, 0.48, 0.70, 0.64,
        0.95, 0.95, 1.0)
    Parts.button(canvas, "OkButton", Parts.text("SystemText", "ok"), 0.42, 0.37, 0.58, 0.46,
        function() NetError.Hide() end)
end

function BattleNetworkErrorFacade:OnUpdate()
    if self.canvas and not NetError.IsOn() then
        self.canvas = nil
        NetError.Hide()
    end
end

function BattleNetworkErrorFacade:OnRemove()
    self.canvas = nil
end

return BattleNetworkErrorFacade
