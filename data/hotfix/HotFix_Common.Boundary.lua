-- The boundary module: one class of every adaptor kind, with and without
-- overrides, and functions for every delegate kind. The host's tests drive
-- it; everything it sees is written to Boundary.log as one text per event.
local Boundary = hotfix.class("HotFix_Common.Boundary")
Boundary.log = {}

local function describe(v)
    local t = type(v)
    if t == "table" then
        if v.position ~= nil then
            return "event" .. describe(v.position)
        end
        if v.trackIndex ~= nil then
            return "track" .. v.trackIndex
        end
        if v.x ~= nil and v.y ~= nil then
            return string.format("(%g,%g)", v.x, v.y)
        end
        if v.Name ~= nil then
            return "notification " .. v.Name
        end
        if v.name ~= nil then
            return "{" .. tostring(v.name) .. "}"
        end
        local typeName = hotfix.typeof(v)
        if typeName then
            return typeName
        end
        local parts = {}
        for i = 1, #v do
            parts[#parts + 1] = describe(v[i])
        end
        return "[" .. table.concat(parts, ",") .. "]"
    elseif t == "number" then
        return math.type(v) == "integer" and tostring(v) or string.format("%g", v)
    elseif t == "userdata" then
        return "handle"
    end
    return tostring(v)
end

local function record(tag, ...)
    local n = select("#", ...)
    local parts = {}
    for i = 1, n do
        parts[i] = describe((select(i, ...)))
    end
    Boundary.log[#Boundary.log + 1] = tag .. "(" .. table.concat(parts, ",") .. ")"
end
Boundary.record = record

function Boundary.Clear() Boundary.log = {} end
function Boundary.Log() return Boundary.log end
function Boundary.Count() return #Boundary.log end

-- A function recording its arguments under `tag`.
function Boundary.Recorder(tag)
    return function(...) record(tag, ...) end
end

-- A function recording its arguments and returning `value`.
function Boundary.Returning(tag, value)
    return function(...)
        record(tag, ...)
        return value
    end
end

function Boundary.Vector(x, y) return { x = x, y = y } end
function Boundary.NotAFunction() return 42 end
function Boundary.OnMainThread() return Engine.IsMainThread() end

-- --- mediators ------------------------------------------------------------------
local BoundaryMediator = hotfix.class("HotFix_Common.BoundaryMediator", "Mediator")
BoundaryMediator.NAME = "BoundaryMediator"
function BoundaryMediator:__init(view)
    hotfix.Mediator.__init(self, BoundaryMediator.NAME, view)
    self.initialised = true
end
function BoundaryMediator:ListNotificationInterests()
    return { "Boundary.PING", "Boundary.FAIL", "Boundary.CHAIN" }
end
function BoundaryMediator:HandleNotification(n)
    record("mediator", n.Name, n.Body)
    if n.Name == "Boundary.FAIL" then
        error("handler failed")
    end
    if n.Name == "Boundary.CHAIN" then
        -- delivered at once to the second mediator while this one runs
        self:SendNotification("Boundary.SECOND", "from first")
    end
    -- the base step: no recursion into this override
    hotfix.Mediator.HandleNotification(self, n)
    record("after base")
end
function BoundaryMediator:OnRegister() record("registered", self:GetMediatorName()) end
function BoundaryMediator:OnRemove() record("removed") end

local SecondMediator = hotfix.class("HotFix_Common.SecondMediator", "Mediator")
function SecondMediator:GetMediatorName() return "SecondMediator" end
function SecondMediator:ListNotificationInterests() return { "Boundary.SECOND" } end
function SecondMediator:HandleNotification(n) record("second", n.Name, n.Body) end

-- no overrides: the base mediator's name, interests and steps
hotfix.class("HotFix_Common.PlainMediator", "Mediator")

-- --- proxies -------------------------------------------------------------------
local BoundaryProxy = hotfix.class("HotFix_Common.BoundaryProxy", "Proxy")
function BoundaryProxy:OnRegister() record("proxy registered", self:GetProxyName(), self:GetData()) end
function BoundaryProxy:OnRemove() record("proxy removed") end
hotfix.class("HotFix_Common.PlainProxy", "Proxy")

-- --- facades ---------------------------------------------------------------------
local BoundaryFacade = hotfix.class("HotFix_Common.BoundaryFacade", "Facade")
function BoundaryFacade:Register(mediator) return self:RegisterMediator(mediator) end
function BoundaryFacade:RegisterData(proxy) return self:RegisterProxy(proxy) end
function BoundaryFacade:Send(name, body) self:SendNotification(name, body) end
function BoundaryFacade:Remove(name) return self:RemoveMediator(name) end
function BoundaryFacade:Find(name) return self:RetrieveMediator(name) end
function BoundaryFacade:ToString() return "the boundary facade" end
hotfix.class("HotFix_Common.PlainFacade", "Facade")

-- --- scene scripts ---------------------------------------------------------------
local BoundaryScript = hotfix.class("HotFix_Common.BoundaryScript", "SceneScript")
BoundaryScript.speed = 3 -- a class value, shared: instances read it until they set their own
function BoundaryScript:__init() self.initialised = true end
function BoundaryScript:Awake()
    self.awakes = (self.awakes or 0) + 1
    record("Awake", self:GetGameObject():GetName())
end
function BoundaryScript:Start() record("Start") end
function BoundaryScript:Update() self.updates = (self.updates or 0) + 1 end
function BoundaryScript:LateUpdate() self.lates = (self.lates or 0) + 1 end
function BoundaryScript:OnBecameVisible() record("visible") end
function BoundaryScript:OnBecameInvisible() record("invisible") end
function BoundaryScript:IsLocal() return true end
function BoundaryScript:OnDrag(e) record("drag", e.position) end
function BoundaryScript:OnBeginDrag(e) record("begin drag", e.position) end
function BoundaryScript:OnEndDrag(e) record("end drag", e.position) end
function BoundaryScript:OnPointerClick(e) record("click", e.position) end
function BoundaryScript:IsRaycastLocationValid(point, camera) return point.x < 100 end
function BoundaryScript:ToString() return "BoundaryScript after " .. tostring(self.updates or 0) .. " updates" end

local PlainScript = hotfix.class("HotFix_Common.PlainScript", "SceneScript")
local DerivedScript = hotfix.class("HotFix_Common.DerivedScript", PlainScript)

local FailingScript = hotfix.class("HotFix_Common.FailingScript", "SceneScript")
function FailingScript:Update()
    self.updates = (self.updates or 0) + 1
    error("update failed")
end
function FailingScript:OnPointerClick(e) error("click failed") end

local BoundaryTrigger = hotfix.class("HotFix_Common.BoundaryTrigger", "EventTrigger")
function BoundaryTrigger:OnPointerClick(e)
    record("trigger click")
    hotfix.EventTrigger.OnPointerClick(self, e)
end

local scripts = {
    Boundary = BoundaryScript,
    Plain = PlainScript,
    Derived = DerivedScript,
    Failing = FailingScript,
    Trigger = BoundaryTrigger,
}

function Boundary.ClassOf(name) return scripts[name] end

function Boundary.Attach(go, name) return go:AddComponent(Boundary.ClassOf(name)) end
function Boundary.AttachNative(go, name) return go:AddComponent(name) end
function Boundary.Get(go, name) return go:GetComponent(Boundary.ClassOf(name)) end
function Boundary.GetNative(go, name) return go:GetComponent(name) end
function Boundary.Field(object, name) return rawget(object, name) end
function Boundary.Read(object, name) return object[name] end
function Boundary.Name(go) return go:GetName() end
-- A scene object held on the hot-fix side across frames.
function Boundary.Keep(go) Boundary.kept = go end
function Boundary.KeptName() return Boundary.kept:GetName() end
function Boundary.KeptGet(name) return Boundary.kept:GetComponent(Boundary.ClassOf(name)) end
function Boundary.Text(object) return tostring(object) end

-- Runs a routine on the scene script `script`: kind "seconds" waits half a
-- second between its steps, "fail" raises after its first frame, "enumerator"
-- runs a CountDown of three.
function Boundary.Routine(script, kind)
    if kind == "seconds" then
        script:StartCoroutine(function()
            record("routine", 1)
            coroutine.yield(hotfix.seconds(0.5))
            record("routine", 2)
            coroutine.yield()
            record("routine", 3)
        end)
    elseif kind == "fail" then
        script:StartCoroutine(function()
            record("routine", 1)
            coroutine.yield()
            error("routine failed")
        end)
    else
        script:StartCoroutine(hotfix.new(Boundary.CountDown, 3))
    end
end

-- --- enumerators ----------------------------------------------------------------
local CountDown = hotfix.class("HotFix_Common.CountDown", "Enumerator")
Boundary.CountDown = CountDown
function CountDown:__init(n) self.n = n end
function CountDown:MoveNext()
    if self.n <= 0 then return false end
    self.n = self.n - 1
    record("step", self.n)
    return true
end
-- only under the interface-qualified name
CountDown["System.Collections.IEnumerator.get_Current"] = function(self) return self.n end
function CountDown:Dispose() record("disposed") end
hotfix.class("HotFix_Common.EmptyEnumerator", "Enumerator")

local Bytes = hotfix.class("HotFix_Common.Bytes", "Enumerator")
function Bytes:__init(list) self.list = list self.i = 0 end
function Bytes:MoveNext() self.i = self.i + 1 return self.i <= #self.list end
function Bytes:get_Current() return self.list[self.i] end

-- --- wire messages, equatables -------------------------------------------------
local Message = hotfix.class("HotFix_Common.BoundaryMessage", "WireMessage")
function Message:__init(v) self.v = v end
function Message:CompareTo(other) return self.v - other.v end
function Message:GetEnumerator() return hotfix.new(Bytes, { 1, 2, 255 }) end
hotfix.class("HotFix_Common.PlainMessage", "WireMessage")
local BadMessage = hotfix.class("HotFix_Common.BadMessage", "WireMessage")
function BadMessage:GetEnumerator() return "not an enumerator" end

local Equal = hotfix.class("HotFix_Common.BoundaryEquatable", "Equatable")
function Equal:__init(v) self.v = v end
Equal["System.IEquatable.Equals"] = function(self, other) return other.v == self.v end
hotfix.class("HotFix_Common.PlainEquatable", "Equatable")

return Boundary
