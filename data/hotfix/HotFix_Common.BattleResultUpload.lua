-- Where the client hands over each battle's outcome when the battle ends:
-- "Save" with the opponent's id, the win flag, both races and the room type.
-- The assembly keeps the results of the session, newest last, and tallies
-- them by room type.
local BattleResultUpload = hotfix.class("HotFix_Common.BattleResultUpload")

BattleResultUpload.KEPT = 50
BattleResultUpload.records = {}

function BattleResultUpload.Save(opponentId, win, localRace, opponentRace, roomType)
    local records = BattleResultUpload.records
    records[#records + 1] = {
        opponent = opponentId, win = win ~= 0, race = localRace, opponentRace = opponentRace, room = roomType,
    }
    if #records > BattleResultUpload.KEPT then
        table.remove(records, 1)
    end
end

-- {battles, wins} of the session in room type `roomType` (all rooms when nil).
function BattleResultUpload.Tally(roomType)
    local games, wins = 0, 0
    for _, r in ipairs(BattleResultUpload.records) do
        if roomType == nil or r.room == roomType then
            games = games + 1
            if r.win then
                wins = wins + 1
            end
        end
    end
    return {games, wins}
end

function BattleResultUpload.Clear() BattleResultUpload.records = {} end

return BattleResultUpload
