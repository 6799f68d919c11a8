-- The entry facade: made by the start script with its canvas object, it
-- draws the start screen under that canvas and is stepped every rendered
-- frame ("OnUpdate"). Later screens (update check, login, lobby) start here.
local StartAppFacade = hotfix.class("HotFix_View.StartAppFacade", "Facade")

StartAppFacade.START_SCREEN_SHOWN = "StartAppFacade.START_SCREEN_SHOWN"

-- A child of `parent` with a rectangle and, when `kind` is given, that component.
local function child(parent, name, kind)
    local go = Engine.GameObject.New(name, parent)
    local rect = go:AddComponent("RectTransform")
    local component = kind and go:AddComponent(kind) or nil
    return go, rect, component
end

local function label(parent, name, text, size, anchorMinY, anchorMaxY, r, g, b)
    local _, rect, t = child(parent, name, "Text")
    rect:SetAnchors(0, anchorMinY, 1, anchorMaxY)
    rect:SetSizeDelta(0, 0)
    t:SetText(text)
    t:SetFontSize(size)
    t:SetAlignment("MiddleCenter")
    t:SetColor(r, g, b, 1)
    return t
end

function StartAppFacade:__init(canvas)
    self.canvas = canvas
    self.frames = 0
    self:BuildStartScreen()
    self:SendNotification(StartAppFacade.START_SCREEN_SHOWN, canvas:GetName())
end

function StartAppFacade:BuildStartScreen()
    local _, backRect, back = child(self.canvas, "Background", "Image")
    backRect:SetAnchors(0, 0, 1, 1)
    backRect:SetSizeDelta(0, 0)
    back:SetColor(0.08, 0.09, 0.14, 1)
    local _, bandRect, band = child(self.canvas, "Band", "Image")
    bandRect:SetAnchors(0, 0.40, 1, 0.64)
    bandRect:SetSizeDelta(0, 0)
    band:SetColor(0.15, 0.20, 0.36, 1)
    local _, lineRect, line = child(self.canvas, "Line", "Image")
    lineRect:SetAnchors(0.3, 0.395, 0.7, 0.40)
    lineRect:SetSizeDelta(0, 0)
    line:SetColor(0.95, 0.75, 0.30, 1)
    label(self.canvas, "Title", "CARD BATTLE", 40, 0.50, 0.62, 0.95, 0.95, 1.0)
    label(self.canvas, "Version", "version " .. VersionConfig.app_version() .. "  resources " ..
        VersionConfig.res_version(), 18, 0.42, 0.50, 0.75, 0.80, 0.92)
    self.hint = label(self.canvas, "Hint", "hot-fix assembly loaded", 16, 0.16, 0.24, 0.55, 0.60, 0.70)
end

function StartAppFacade:OnUpdate()
    self.frames = self.frames + 1
end

function StartAppFacade:ToString()
    return "StartAppFacade after " .. self.frames .. " frames"
end

return StartAppFacade
