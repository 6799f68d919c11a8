-- The alert screen (host AlertUI on the canvas of the additive scene
-- "AlertScene"): the request's text on a plate over a shade that takes the
-- clicks meant for what lies below, an OK button and, for an OK-and-cancel
-- alert, a cancel button. A button answers the request once (Alert.Ok or
-- Alert.Cancel run its callback and close the scene as it asks). A second
-- alert while this one is open loads the scene afresh with its own text.
local Parts = require("HotFix_View.ScreenParts")
local AlertFacade = hotfix.class("HotFix_View.AlertFacade", "Facade")

function AlertFacade:__init(canvas)
    self.canvas = canvas
    canvas:GetComponent("Canvas"):SetSortingOrder(100)
    canvas:GetComponent("CanvasScaler"):SetReferenceResolution(1280, 720)
    local request = Alert.Request()
    self.request = request
    Parts.panel(canvas, "Shade", 0, 0, 1, 1, 0.02, 0.03, 0.06, 0.70)
    Parts.panel(canvas, "Plate", 0.30, 0.34, 0.70, 0.66, 0.12, 0.15, 0.26)
    Parts.panel(canvas, "PlateLine", 0.30, 0.655, 0.70, 0.66, 0.95, 0.75, 0.30)
    Parts.label(canvas, "Message", request.text, 24, 0.32, 0.48, 0.68, 0.64, 0.95, 0.95, 1.0)
    local ok = Parts.text("SystemText", "ok")
    if request.cancel then
        Parts.button(canvas, "OkButton", ok, 0.33, 0.37, 0.49, 0.46, function() Alert.Ok() end)
        Parts.button(canvas, "CancelButton", Parts.text("SystemText", "cancel"), 0.51, 0.37, 0.67, 0.46,
            function() Alert.Cancel() end)
    else
        Parts.button(canvas, "OkButton", ok, 0.42, 0.37, 0.58, 0.46, function() Alert.Ok() end)
    end
end

function AlertFacade:OnRemove()
    self.canvas = nil
end

return AlertFacade
