-- The ladder badge on a player's card (loading and result screens): tinted
-- by the arena ladder's tier, with the arena level on a label below it, or
-- the adventure stage reached by a player who has no arena level yet. A
-- player with neither has no badge.
local LadderAdUtils = hotfix.class("HotFix_Common.LadderAdUtils")

-- Tier colours from the lowest ladder up; a ladder past the last takes the last.
LadderAdUtils.TIERS = {
    {0.72, 0.50, 0.32}, {0.75, 0.78, 0.82}, {0.95, 0.78, 0.30},
    {0.45, 0.85, 0.80}, {0.55, 0.70, 1.00}, {0.85, 0.45, 0.95},
}

local function levelLabel(badge)
    local label = badge:FindChild("Level")
    if label == nil then
        label = Engine.GameObject.New("Level", badge)
        label:AddComponent("RectTransform"):SetAnchors(0, -0.45, 1, 0)
        local text = label:AddComponent("Text")
        text:SetFontSize(16)
        text:SetAlignment("MiddleCenter")
        text:SetColor(1, 1, 1, 1)
    end
    return label:GetComponent("Text")
end

function LadderAdUtils.Set(badge, arenaLadder, adventure, arenaLevel)
    if badge == nil then
        return
    end
    if arenaLevel <= 0 and adventure <= 0 then
        badge:SetActive(false)
        return
    end
    badge:SetActive(true)
    local tiers = LadderAdUtils.TIERS
    local tier = tiers[math.max(1, math.min(arenaLadder, #tiers))]
    local image = badge:GetComponent("Image")
    if image ~= nil then
        image:SetColor(tier[1], tier[2], tier[3], 1)
    end
    levelLabel(badge):SetText(arenaLevel > 0 and tostring(arenaLevel) or ("A" .. adventure))
end

return LadderAdUtils
