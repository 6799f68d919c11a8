-- The ladder badge of a player card: its label reads the ladder tier and the
-- rank; a card without a badge, or a player without a tier, shows none.
local LadderAdUtils = hotfix.class("HotFix_Common.LadderAdUtils")

function LadderAdUtils.Set(badge, arenaLadder, adventure, arenaLevel)
    if badge == nil then
        return
    end
    badge:SetActive(arenaLadder > 0)
    local label = badge:FindChild("Label")
    if label and arenaLadder > 0 then
        local text = "T" .. arenaLadder
        if arenaLevel > 0 then
            text = text .. " #" .. arenaLevel
        end
        label:GetComponent("Text"):SetText(text)
    end
end

return LadderAdUtils
