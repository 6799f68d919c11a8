-- The card information screen (host CardInfoUI), opened from the main
-- screen: the cards of the local player's deck down the left, and for the
-- chosen card its name and description under the looping preview battle of
-- its units against a pair of enemies (a CardInfoBattleView drawn by its own
-- camera into the screen's raw image). A card with no units to show (a
-- spell, a hero) shows its picture and description in the preview's place.
-- The back button closes the screen, and the preview with it.
local Parts = require("HotFix_View.ScreenParts")
local CardInfoFacade = hotfix.class("HotFix_View.CardInfoFacade", "Facade")

-- The enemies each preview fights: grunts, or footmen against grunts.
CardInfoFacade.ENEMY = 1003
CardInfoFacade.ENEMY_OF_ENEMY = 1001
-- The card types whose units a preview shows: soldiers and buildings (a
-- spell's unit is its cast, which has nothing to fight on its own).
CardInfoFacade.SHOWN = {[1] = true, [2] = true}
-- The layer of the mini map's boxes, which the preview camera leaves out.
CardInfoFacade.MINI_MAP_LAYER = 14
CardInfoFacade.SPELL = 3
-- The bundle of the card pictures, one a card id.
CardInfoFacade.CARD_IMAGES = "images/card"

function CardInfoFacade:__init(canvas)
    self.canvas = canvas
    Parts.panel(canvas, "Background", 0, 0, 1, 1, 0.08, 0.09, 0.14)
    Parts.panel(canvas, "TitleBand", 0, 0.88, 1, 0.98, 0.15, 0.20, 0.36)
    Parts.label(canvas, "CardsTitle", Parts.text("CardInfo", "title"), 30, 0, 0.88, 1, 0.98, 0.95, 0.95, 1.0)
    self:BuildPreview()
    self.cardName = Parts.label(canvas, "CardName", "", 26, 0.34, 0.115, 0.96, 0.17, 0.95, 0.80, 0.35)
    self.cardDesc = Parts.label(canvas, "CardDesc", "", 20, 0.34, 0.07, 0.96, 0.115, 0.92, 0.92, 0.96)
    self.note = Parts.label(canvas, "Note", Parts.text("CardInfo", "pick"), 16, 0.34, 0.03, 0.96, 0.07,
        0.62, 0.67, 0.80)
    local list = Parts.area(canvas, "CardList", nil, 0.03, 0.15, 0.30, 0.86)
    self.cards = {}
    local deck = {}
    for _, seat in ipairs(Battle.Players("1v1")) do
        if seat["local"] then
            deck = seat.cards
        end
    end
    local rows = math.max(#deck, 1)
    for i, id in ipairs(deck) do
        local card = Cards.Info(id) or {id = id, name = tostring(id), energy = 0}
        self.cards[i] = card
        local top = 1 - (i - 1) / rows
        local label = card.name .. "  (" .. card.energy .. ")"
        Parts.button(list, "Card_" .. id, label, 0, top - 1 / rows + 0.01, 1, top - 0.01,
            function() self:Choose(i) end)
    end
    Parts.button(canvas, "CardsBackButton", Parts.text("MainScreen", "back"), 0.03, 0.04, 0.30, 0.12,
        function() self:Close() end)
    if #self.cards > 0 then
        self:Choose(1)
    end
end

-- The preview: its battle in the world, its camera ("Map/BattleCamera")
-- looking down on the preview map, and the raw image it draws into.
function CardInfoFacade:BuildPreview()
    self.map = Engine.GameObject.New("Map")
    local eye = Engine.GameObject.New("BattleCamera", self.map)
    eye:SetPosition(0, 10, -8.4)
    eye:SetRotation(50, 0, 0)
    local camera = eye:AddComponent("Camera")
    camera:SetOrthographic(true)
    camera:SetOrthographicSize(4)
    local layers = {}
    for layer = 0, 31 do
        if layer ~= CardInfoFacade.MINI_MAP_LAYER then
            layers[#layers + 1] = layer
        end
    end
    camera:SetCullingMask(table.unpack(layers))
    camera:SetBackgroundColor(0.16, 0.20, 0.16, 1)
    Parts.panel(self.canvas, "PreviewFrame", 0.335, 0.175, 0.965, 0.865, 0.95, 0.75, 0.30)
    local image = Parts.area(self.canvas, "Preview", "RawImage", 0.34, 0.18, 0.96, 0.86)
    image:AddComponent("BattleViewRowImageInit")
    self.previewImage = image
    -- In the preview's place for a card without units to show: its picture
    -- and its description.
    self.iconPanel = Parts.panel(self.canvas, "CardIconPanel", 0.34, 0.18, 0.96, 0.86, 0.12, 0.13, 0.20)
    local _, iconRect, icon = Parts.child(self.iconPanel, "CardIcon", "Image")
    iconRect:SetAnchors(0.5, 0.62, 0.5, 0.62)
    iconRect:SetSizeDelta(220, 220)
    self.icon = icon
    self.iconDesc = Parts.label(self.iconPanel, "CardIconDesc", "", 26, 0.05, 0.08, 0.95, 0.30, 0.92, 0.92, 0.96)
    self.iconPanel:SetActive(false)
    self.host = Engine.GameObject.New("CardInfoBattleView")
    self.preview = self.host:AddComponent("CardInfoBattleView")
end

-- The battle string of a card's units (two of them) against two enemies.
function CardInfoFacade.WavesOf(unit)
    local enemy = unit == CardInfoFacade.ENEMY and CardInfoFacade.ENEMY_OF_ENEMY or CardInfoFacade.ENEMY
    return string.format("[[[[%d, -2, 1, 0], [%d, -2, -1, 0]]], [[[%d, 2, 1, 0], [%d, 2, -1, 0]]]]",
        unit, unit, enemy, enemy)
end

function CardInfoFacade:Choose(index)
    local card = self.cards[index]
    if not card or not self.preview then
        return
    end
    self.chosen = card.id
    self.cardName:SetText(card.name)
    local desc = card.desc or ""
    local waves = "[[],[]]"
    local shown = card.unit and CardInfoFacade.SHOWN[card.type]
    if shown then
        waves = CardInfoFacade.WavesOf(card.unit)
        self.cardDesc:SetText(desc)
        self.note:SetText(Parts.text("CardInfo", "pick"))
    else
        -- The description stands under the picture, in the preview's place.
        self.cardDesc:SetText("")
        self.iconDesc:SetText(desc)
        self.icon:LoadSprite(CardInfoFacade.CARD_IMAGES, tostring(card.id))
        if card.type == CardInfoFacade.SPELL then
            self.note:SetText(Parts.text("CardInfo", "spell"))
        else
            self.note:SetText((string.gsub(Parts.text("CardInfo", "no_unit"), "{0}", card.name, 1)))
        end
    end
    self.previewImage:SetActive(shown and true or false)
    self.iconPanel:SetActive(not shown)
    -- The preview shares the battle's globals: while a battle runs it is refused.
    local ok, err = pcall(self.preview.SetBattleString, self.preview, waves)
    if not ok then
        EngineTools.Log("card preview refused: " .. tostring(err))
        self.note:SetText(Parts.text("CardInfo", "busy"))
    end
end

-- The chosen card's id (nil before a choice).
function CardInfoFacade:Chosen()
    return self.chosen
end

function CardInfoFacade:Close()
    if self.host then
        self.host:Destroy()
        self.host = nil
        self.preview = nil
    end
    Parts.release(self, "map")
    Parts.release(self, "canvas")
end

function CardInfoFacade:OnRemove()
    self.canvas = nil
end

return CardInfoFacade
