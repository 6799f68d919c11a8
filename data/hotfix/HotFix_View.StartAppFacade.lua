-- The entry facade: made by the start script with its canvas object, it
-- plays the intro movie, then the splash logo, then draws the start screen
-- under that canvas; it is stepped every rendered frame ("OnUpdate"). The
-- intro is the stage "StartMovie" of the start bundle: once its cast has
-- come its camera is shown and pans past three shots, each started at its
-- cut, and it ends with the pan, or at a click anywhere. The splash
-- ("SplashCanvas", its logo chosen by language) stays a moment, or until a
-- click. The start screen's button opens the login screen: a canvas of its
-- own carrying the login screen's host, which makes the login facade.
local Parts = require("HotFix_View.ScreenParts")
local StartAppFacade = hotfix.class("HotFix_View.StartAppFacade", "Facade")

StartAppFacade.START_SCREEN_SHOWN = "StartAppFacade.START_SCREEN_SHOWN"
StartAppFacade.BUNDLE = "ui/start"
-- Seconds from the stage's arrival at which each shot object is activated.
StartAppFacade.CUTS = {{"Shot1", 0}, {"Shot2", 5}, {"Shot3", 10}}
StartAppFacade.INTRO_SECONDS = 15.5 -- the pan's 15 s and a beat on the last shot
StartAppFacade.SPLASH_SECONDS = 2
-- Wall-clock seconds after which a stage or splash that has not come (its
-- bundle unread) is gone without: the screen goes on rather than wait for
-- ever. Wall time, as the read is: a stepped clock runs ahead of it.
StartAppFacade.ARRIVAL_SECONDS = 10

function StartAppFacade:__init(canvas)
    self.canvas = canvas
    self.frames = 0
    self:PlayIntro()
    self:SendNotification(StartAppFacade.START_SCREEN_SHOWN, canvas:GetName())
end

-- The intro: a click catcher with its hint over the screen at once, the
-- stage when it arrives. The start scene's own camera rests meanwhile, so
-- that the stage's camera is the one the scene is seen through.
function StartAppFacade:PlayIntro()
    self.phase = "intro"
    self.elapsed = 0
    self.cut = 1
    local overlay = Parts.canvas("IntroCanvas", 5)
    self.overlay = overlay
    local skip, catcher = Parts.area(overlay, "IntroSkip", "Image", 0, 0, 1, 1)
    catcher:SetColor(0, 0, 0, 0)
    skip:AddComponent("Button"):AddClickListener(function() self:EndIntro() end)
    Parts.label(overlay, "SkipHint", Parts.text("MainScreen", "skip"), 18, 0.70, 0.03, 0.98, 0.09, 0.85, 0.88, 0.95)
    self.requested = os.time()
    self.mainCamera = Engine.GameObject.Find("Main Camera")
    if self.mainCamera then
        self.mainCamera:SetActive(false)
    end
    Engine.Instantiate(StartAppFacade.BUNDLE, "StartMovie", function(stage) self:StageArrived(stage) end)
end

function StartAppFacade:StageArrived(stage)
    if self.phase ~= "intro" then
        -- Skipped before it came.
        if stage then
            stage:Destroy()
        end
        return
    end
    if not stage then
        EngineTools.LogError("StartAppFacade: the intro stage StartMovie did not load; going on to the splash")
        self:EndIntro()
        return
    end
    self.stage = stage
    self.playing = false
    self.requested = os.time()
end

-- Every cast member that loads its figure has it.
function StartAppFacade:CastReady()
    local cast = self.stage:FindChild("Cast")
    if not cast then
        return true
    end
    for i = 0, cast:GetChildCount() - 1 do
        local member = cast:GetChild(i)
        if member:GetComponent("HotFix_Common.AnimationReload") and not member:FindChild("Animation") then
            return false
        end
    end
    return true
end

-- The movie proper: its camera shown (its pan starts), the first cut.
function StartAppFacade:Roll()
    self.playing = true
    self.elapsed = 0
    local camera = self.stage:FindChild("MovieCamera")
    if camera then
        camera:SetActive(true)
    end
    self:Cut()
end

-- Activates the shots whose cut has come.
function StartAppFacade:Cut()
    local cuts = StartAppFacade.CUTS
    while self.cut <= #cuts and self.elapsed >= cuts[self.cut][2] do
        local shot = self.stage:FindChild(cuts[self.cut][1])
        if shot then
            shot:SetActive(true)
        end
        self.cut = self.cut + 1
    end
end

function StartAppFacade:EndIntro()
    if self.phase ~= "intro" then
        return
    end
    if self.stage then
        self.stage:Destroy()
        self.stage = nil
    end
    self.overlay:Destroy()
    self.overlay = nil
    if self.mainCamera then
        self.mainCamera:SetActive(true)
    end
    self:ShowSplash()
end

function StartAppFacade:ShowSplash()
    self.phase = "splash"
    self.elapsed = 0
    self.requested = os.time()
    Engine.Instantiate(StartAppFacade.BUNDLE, "SplashCanvas", function(splash) self:SplashArrived(splash) end)
end

function StartAppFacade:SplashArrived(splash)
    if self.phase ~= "splash" then
        if splash then
            splash:Destroy()
        end
        return
    end
    if not splash then
        EngineTools.LogError("StartAppFacade: the splash SplashCanvas did not load; going on to the start screen")
        self:EndSplash()
        return
    end
    self.splash = splash
    self.elapsed = 0
    splash:FindChild("Background"):GetComponent("Engine.Button"):AddClickListener(function() self:EndSplash() end)
end

function StartAppFacade:EndSplash()
    if self.phase ~= "splash" then
        return
    end
    if self.splash then
        self.splash:Destroy()
        self.splash = nil
    end
    self.phase = "start"
    self:BuildStartScreen()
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
    if self.phase ~= "intro" and self.phase ~= "splash" then
        return
    end
    local shown = self.phase == "intro" and self.stage or self.phase == "splash" and self.splash
    if not shown then
        if os.time() - self.requested >= StartAppFacade.ARRIVAL_SECONDS then
            EngineTools.LogError("StartAppFacade: the " .. self.phase .. " did not come within " ..
                StartAppFacade.ARRIVAL_SECONDS .. " s; going on without it")
            if self.phase == "intro" then
                self:EndIntro()
            else
                self:EndSplash()
            end
        end
        return
    end
    if self.phase == "intro" and not self.playing then
        local late = os.time() - self.requested >= StartAppFacade.ARRIVAL_SECONDS
        if self:CastReady() or late then
            if late then
                EngineTools.LogError("StartAppFacade: the intro's cast did not all come within " ..
                    StartAppFacade.ARRIVAL_SECONDS .. " s; playing without the missing")
            end
            self:Roll()
        end
        return
    end
    self.elapsed = self.elapsed + Engine.Time.deltaTime()
    if self.phase == "intro" then
        self:Cut()
        if self.elapsed >= StartAppFacade.INTRO_SECONDS then
            self:EndIntro()
        end
    elseif self.elapsed >= StartAppFacade.SPLASH_SECONDS then
        self:EndSplash()
    end
end

function StartAppFacade:ToString()
    return "StartAppFacade after " .. self.frames .. " frames"
end

return StartAppFacade
