-- The set-up screen (host SetupUI), opened over the main screen: two pages
-- chosen by a tab line of radio buttons. The language page chooses the
-- locale of the screens' texts with a radio button per locale; the sound
-- page sets the music and the sound effects volumes with a slider each.
-- A locale goes to the settings file when it is chosen; a volume plays as
-- its slider moves and goes to the file once, when the slider is let go (or
-- the screen is left), so the screen shows each again when it is opened
-- next; the back button closes the screen.
local Parts = require("HotFix_View.ScreenParts")
local SetupFacade = hotfix.class("HotFix_View.SetupFacade", "Facade")

-- The locales, each named in its own language.
SetupFacade.LOCALES = {
    {"en-us", "English"}, {"zh-cn", "中文（简体）"}, {"zh-tw", "中文（繁體）"}, {"es-es", "Español"},
}

local function text(id)
    return Parts.text("Setup", id)
end

function SetupFacade:__init(canvas)
    self.canvas = canvas
    self.page = 0
    self.labels = {}
    local back
    self.labels.title, back = Parts.dialogFrame(canvas, "SetupTitle", text("title"), "SetupBack", text("back"),
        function() self:Close() end)
    self.labels.back = back:FindChild("Label"):GetComponent("Text")
    self:BuildTabs()
    self.pages = {self:BuildLanguagePage(), self:BuildSoundPage()}
    self:ShowPage(0)
end

function SetupFacade:BuildTabs()
    self.tabs = Parts.tabLine(self.canvas, "SetupTabs", {"tab_language", "tab_sound"}, text,
        function(index) self:ShowPage(index) end, 0.30, 0.72, 0.70, 0.81, 0.36)
end

function SetupFacade:BuildLanguagePage()
    local page = Parts.area(self.canvas, "LanguagePage", nil, 0.20, 0.14, 0.80, 0.66)
    local group = page:AddComponent("RadioButtonGroup")
    local current = Locale.Current()
    self.locales = {}
    for i, locale in ipairs(SetupFacade.LOCALES) do
        local column = (i - 1) % 2
        local row = (i - 1) // 2
        local x = column / 2
        local y = 1 - (row + 1) / 2
        if locale[1] == current then
            group:SetDefaultIndex(i - 1)
        end
        self.locales[i] = Parts.radio(page, "Locale_" .. locale[1], i - 1, x + 0.03, y + 0.10, x + 0.47, y + 0.40,
            locale[2], 26)
    end
    group:AddValueChangeListener(function(clicked)
        self:UseLocale(SetupFacade.LOCALES[clicked:GetComponent("RadioButton"):GetId() + 1][1])
    end)
    self:ShadeLocales()
    return page
end

-- A volume row: its caption, the slider's track with the filled part and
-- the knob, and the value label SliderView keeps (0 to 100). `preview`
-- hears every change, `store` the value the slider was let go at.
function SetupFacade:VolumeRow(page, name, caption, y, value, preview, store)
    local label = Parts.label(page, name .. "Caption", caption, 26, 0, y, 0.28, y + 0.22, 0.85, 0.88, 0.96)
    local track, trackImage = Parts.area(page, name .. "Slider", "Image", 0.30, y + 0.07, 0.80, y + 0.15)
    trackImage:SetColor(0.20, 0.24, 0.40, 1)
    local slider = track:AddComponent("Slider")
    slider:SetValue(value)
    local fillObject = Parts.panel(track, "Fill", 0, 0, value, 1, 0.95, 0.75, 0.30)
    local fill = fillObject:GetComponent("RectTransform")
    local knobObject = Parts.panel(track, "Knob", value, 0.5, value, 0.5, 0.96, 0.96, 1.0)
    local knob = knobObject:GetComponent("RectTransform")
    knob:SetSizeDelta(18, 40)
    local _, shown = Parts.area(track, "Value", "Text", 1.03, -1.0, 1.35, 2.0)
    shown:SetFontSize(26)
    shown:SetAlignment("MiddleLeft")
    shown:SetColor(0.98, 0.85, 0.40, 1)
    local view = track:AddComponent("SliderView")
    view:AddValueChangedListener(function(v)
        fill:SetAnchors(0, 0, v, 1)
        knob:SetAnchors(v, 0.5, v, 0.5)
        self.unstored[name] = {value = v, store = store}
        preview(v)
    end)
    slider:AddReleaseListener(function(v)
        self:StoreVolume(name)
    end)
    return label
end

-- Stores a volume moved since it was last stored.
function SetupFacade:StoreVolume(name)
    local entry = self.unstored[name]
    if entry then
        self.unstored[name] = nil
        entry.store(entry.value)
    end
end

function SetupFacade:BuildSoundPage()
    local page = Parts.area(self.canvas, "SoundPage", nil, 0.16, 0.14, 0.84, 0.66)
    local sound = Engine.GameObject.Find("AudioManager")
    self.audio = sound and sound:GetComponent("AudioManager")
    if not self.audio then
        EngineTools.LogError("SetupFacade: there is no sound manager; the volumes are not stored")
    end
    local music = self.audio and self.audio:MusicVolume() or 0.5
    local effects = self.audio and self.audio:EffectVolume() or 0.5
    self.unstored = {}
    self.labels.music = self:VolumeRow(page, "Music", text("music"), 0.56, music, function(v)
        if self.audio then self.audio:PreviewMusicVolume(v) end
    end, function(v)
        if self.audio then self.audio:ChangeMusicVolume(v) end
    end)
    self.labels.effects = self:VolumeRow(page, "Effect", text("effects"), 0.18, effects, function(v)
        if self.audio then self.audio:PreviewEffectVolume(v) end
    end, function(v)
        if self.audio then self.audio:ChangeEffectVolume(v) end
    end)
    return page
end

function SetupFacade:ShadeLocales()
    local current = Locale.Current()
    for i, entry in ipairs(self.locales) do
        Parts.shade(entry.plate, SetupFacade.LOCALES[i][1] == current)
    end
end

-- The chosen locale is stored and its texts loaded; this screen's texts
-- follow at once, the main screen's when the screen closes.
function SetupFacade:UseLocale(code)
    if not Locale.Use(code) then
        EngineTools.LogError("SetupFacade: the texts of " .. code .. " do not load")
    end
    self.localeChanged = true
    self:ShadeLocales()
    self.labels.title:SetText(text("title"))
    self.labels.back:SetText(text("back"))
    self.labels.music:SetText(text("music"))
    self.labels.effects:SetText(text("effects"))
    for _, tab in ipairs(self.tabs) do
        tab.label:SetText(text(tab.id))
    end
end

function SetupFacade:ShowPage(index)
    self.page = index
    Parts.showPage(self.pages, self.tabs, index)
end

function SetupFacade:Close()
    if self.canvas then
        self:StoreVolume("Music")
        self:StoreVolume("Effect")
        local canvas = self.canvas
        self.canvas = nil
        -- The main screen is built again in the chosen locale's texts.
        local main = self.localeChanged and Engine.GameObject.Find("MainCanvas")
        canvas:Destroy()
        if main then
            main:Destroy()
            Parts.canvas("MainCanvas", 10):AddComponent("MainUI")
        end
    end
end

function SetupFacade:OnRemove()
    self.canvas = nil
end

return SetupFacade
