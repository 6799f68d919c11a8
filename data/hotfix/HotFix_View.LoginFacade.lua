-- The login screen (host LoginUI, never stepped): the player's name and a
-- button into the game. With a lobby configured (Lobby.EndPoint) the button
-- connects to it and states the name in a room request (ENTER); the
-- lobby's room answer lets the player in, its version refusal or a lobby
-- that cannot be reached shows the reason on the status line, and the
-- button then tries again; the offline button, shown from the first
-- attempt on, goes on without the lobby at any time.
-- Without a lobby the button goes on offline at once, a name or none.
local Parts = require("HotFix_View.ScreenParts")
local LoginFacade = hotfix.class("HotFix_View.LoginFacade", "Facade")

LoginFacade.ROOM_ENTER = 2
LoginFacade.ROOM_SINGLE = 1
LoginFacade.ENTER_ERROR_VERSION = 13
LoginFacade.NAME_LIMIT = 16
-- The name the player went on with; nil until then.
LoginFacade.playerName = nil
LoginFacade.online = false

local function text(id)
    return Parts.text("Login", id)
end

local function trim(s)
    return (string.gsub(s, "^%s*(.-)%s*$", "%1"))
end

function LoginFacade:__init(canvas)
    self.canvas = canvas
    self.state = "idle" -- idle, connecting, waiting, failed, done
    Parts.panel(canvas, "Background", 0, 0, 1, 1, 0.08, 0.09, 0.14)
    Parts.panel(canvas, "TitleBand", 0, 0.74, 1, 0.88, 0.15, 0.20, 0.36)
    Parts.panel(canvas, "TitleLine", 0.3, 0.735, 0.7, 0.74, 0.95, 0.75, 0.30)
    Parts.label(canvas, "Title", text("title"), 36, 0, 0.74, 1, 0.88, 0.95, 0.95, 1.0)
    Parts.label(canvas, "NameCaption", text("name"), 20, 0.32, 0.60, 0.68, 0.66, 0.75, 0.80, 0.92)
    self.field = self:BuildNameField()
    self.enter = select(2, Parts.button(canvas, "LoginButton", text("enter"), 0.40, 0.34, 0.60, 0.44,
        function() self:Enter() end))
    local offline
    offline, self.offlineButton = Parts.button(canvas, "OfflineButton", text("offline"), 0.40, 0.21, 0.60, 0.31,
        function() self:GoOn(false) end)
    offline:SetActive(false)
    self.offline = offline
    local lobbyLine
    local host, port = Lobby.EndPoint()
    if host then
        lobbyLine = string.gsub(text("lobby"), "{0}", host .. ":" .. port, 1)
    else
        lobbyLine = text("no_lobby")
    end
    Parts.label(canvas, "LobbyLine", lobbyLine, 16, 0, 0.06, 1, 0.11, 0.55, 0.60, 0.70)
    self.status = Parts.label(canvas, "Status", "", 20, 0.1, 0.46, 0.9, 0.52, 0.75, 0.80, 0.92)
end

-- The name field: a dark plate taking the clicks, its text and the hint
-- shown while it is empty.
function LoginFacade:BuildNameField()
    local go, plate = Parts.area(self.canvas, "NameField", "Image", 0.36, 0.53, 0.64, 0.60)
    plate:SetColor(0.04, 0.05, 0.09, 1)
    local field = go:AddComponent("InputField")
    local hint = Parts.label(go, "NameHint", text("name_hint"), 22, 0.04, 0, 0.96, 1, 0.45, 0.48, 0.58)
    local shown = Parts.label(go, "NameText", "", 22, 0.04, 0, 0.96, 1, 0.96, 0.96, 1.0)
    field:SetTextComponent(shown)
    field:SetPlaceholder(hint)
    field:SetCharacterLimit(LoginFacade.NAME_LIMIT)
    return field
end

function LoginFacade:Say(line, failed)
    if not self.canvas then
        return
    end
    self.status:SetText(line)
    if failed then
        self.status:SetColor(0.95, 0.45, 0.40, 1)
    else
        self.status:SetColor(0.75, 0.80, 0.92, 1)
    end
end

function LoginFacade:Enter()
    if self.state == "connecting" or self.state == "waiting" or self.state == "done" then
        return
    end
    local name = trim(self.field:GetText())
    self.name = name
    local host, port = Lobby.EndPoint()
    if not host then
        self:GoOn(false)
        return
    end
    if name == "" then
        self:Say(text("no_name"), true)
        return
    end
    self.state = "connecting"
    self.attempt = (self.attempt or 0) + 1
    local attempt = self.attempt
    self.enter:SetInteractable(false)
    -- The player may give up on the lobby at any time.
    self.offline:SetActive(true)
    self:Say(string.gsub(text("connecting"), "{0}", host .. ":" .. port, 1), false)
    -- Answers of an earlier attempt (or after the screen went) change nothing.
    local started, why = pcall(Lobby.Connect, function(ok)
        if attempt == self.attempt then
            self:Connected(ok)
        end
    end, function(bytes)
        if attempt == self.attempt then
            self:Received(bytes)
        end
    end)
    if not started then
        EngineTools.LogError("login: " .. tostring(why))
        self:Fail(string.gsub(text("unreachable"), "{0}", host .. ":" .. port, 1))
    end
end

function LoginFacade:Connected(ok)
    if not self.canvas then
        return
    end
    if not ok then
        local host, port = Lobby.EndPoint()
        self:Fail(string.gsub(text("unreachable"), "{0}", tostring(host) .. ":" .. tostring(port), 1))
        return
    end
    -- A connection made again while the answer is awaited (the lobby closed
    -- the first) carries the request again.
    if self.state ~= "connecting" and self.state ~= "waiting" then
        return
    end
    if Lobby.SendRoom(LoginFacade.ROOM_ENTER, LoginFacade.ROOM_SINGLE, self.name) then
        self.state = "waiting"
        self:Say(text("waiting"), false)
    else
        self:Fail(text("send_failed"))
    end
end

function LoginFacade:Received(bytes)
    if not self.canvas or self.state ~= "waiting" then
        return
    end
    local room, why = Lobby.ReadRoom(bytes)
    if not room then
        EngineTools.LogError("login: " .. why)
        self:Fail(text("bad_answer"))
    elseif room.command == LoginFacade.ENTER_ERROR_VERSION then
        self:Fail(text("turned_down"))
    else
        self:GoOn(true)
    end
end

-- The attempt failed: the reason stays on the status line, the lobby
-- client stops, and the player may try again or go on offline.
function LoginFacade:Fail(line)
    self.state = "failed"
    Lobby.Quit()
    self:Say(line, true)
    self.enter:SetInteractable(true)
    self.offline:SetActive(true)
end

-- Into the game: the main screen replaces this one.
function LoginFacade:GoOn(online)
    if not self.canvas or self.state == "done" then
        return
    end
    if not online then
        Lobby.Quit()
        local name = trim(self.field:GetText())
        self.name = name ~= "" and name or self.name
    end
    self.state = "done"
    LoginFacade.playerName = self.name
    LoginFacade.online = online
    Parts.release(self, "canvas")
    Parts.canvas("MainCanvas", 10):AddComponent("MainUI")
end

function LoginFacade:OnRemove()
    self.canvas = nil
end

return LoginFacade
