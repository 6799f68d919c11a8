-- The shop (host ShopUI, stepped after every frame's updates), opened over
-- the main screen: two pages chosen by a tab line of radio buttons. The
-- chest page opens a reward chest: the chest reveal (CardJumpOut) shows its
-- rewards one at a time, a card or a currency whose amount counts up, and
-- the next button moves on once a reward's animation has ended. The gold
-- page shows the gold counted up by what the chests gave and a cell per
-- reward taken.
local Parts = require("HotFix_View.ScreenParts")
local ShopFacade = hotfix.class("HotFix_View.ShopFacade", "Facade")

-- One chest's rewards, in the reward text form "type id amount".
ShopFacade.CHEST = {"3 1 500", "1 1001 1", "3 2 20", "1 1003 1"}
-- The names of the currencies by id.
ShopFacade.CURRENCIES = {[1] = "gold", [2] = "stone", [3] = "money", [4] = "chip"}
-- The item pictures of the reward cells ("images/items").
ShopFacade.ICONS = {[1] = "Icon_Gold", [2] = "Icon_Stone", [3] = "Icon_Money", [4] = "icon_chip"}
ShopFacade.MAX_CELLS = 6
-- The chest opens 0.4 s into its "open" state; the card's jump ends 0.5 s into its own.
ShopFacade.OPEN_AT = 0.4
ShopFacade.CARD_END_AT = 0.5

local function text(id)
    return Parts.text("Shop", id)
end

-- What a reward text names, for the labels beside the widgets.
local function rewardName(reward)
    local kind, id = string.match(reward, "^(%d+) (%d+)")
    if kind == "1" then
        return Locale.Text("cardname", "null", id) or ("#" .. id)
    end
    return text(ShopFacade.CURRENCIES[tonumber(id)] or "item")
end

local function rewardIcon(reward)
    local kind, id = string.match(reward, "^(%d+) (%d+)")
    if kind == "1" then
        return "Icon_Card"
    end
    return ShopFacade.ICONS[tonumber(id)] or "Icon_Gold"
end

local function rewardAmount(reward)
    return tonumber(string.match(reward, "(%d+)$"))
end

function ShopFacade:__init(canvas)
    self.canvas = canvas
    self.taken = {}
    self.gold = 0
    self.page = 0
    Parts.dialogFrame(canvas, "ShopTitle", text("title"), "ShopClose", text("close"), function() self:Close() end)
    self:BuildTabs()
    self.pages = {self:BuildChestPage(), self:BuildWalletPage()}
    self:ShowPage(0)
end

-- The tab line, the tabs' plates the bar's full height over their captions.
function ShopFacade:BuildTabs()
    self.tabs = Parts.tabLine(self.canvas, "ShopTabs", {"tab_chest", "tab_gold"}, text,
        function(index) self:ShowPage(index) end, 0.30, 0.72, 0.70, 0.81, 0, 0.36)
end

function ShopFacade:BuildChestPage()
    local page = Parts.area(self.canvas, "ChestPage", nil, 0.12, 0.10, 0.88, 0.70)
    local revealObject, reveal = Parts.area(page, "ChestReveal", "CardJumpOut", 0, 0.28, 1, 1)
    self.reveal = reveal
    -- The chest: its animator paces the reveal through its events.
    local chest, chestPlate = Parts.area(revealObject, "Chest", "Image", 0.08, 0.16, 0.38, 0.86)
    chestPlate:SetColor(0.45, 0.28, 0.12, 1)
    -- Open, the chest shows its dark inside and its lid raised, without the lock.
    self.inside = Parts.panel(chest, "Inside", 0.06, 0.62, 0.94, 0.86, 0.12, 0.07, 0.03)
    self.inside:SetActive(false)
    local lid
    lid, self.lid = Parts.panel(chest, "Lid", 0, 0.62, 1, 0.70, 0.95, 0.75, 0.30)
    self.lidRect = lid:GetComponent("RectTransform")
    self.lock = Parts.panel(chest, "Lock", 0.44, 0.50, 0.56, 0.66, 0.95, 0.75, 0.30)
    Parts.label(chest, "ChestLabel", text("chest"), 22, 0, 0.12, 1, 0.34, 0.98, 0.92, 0.80)
    chest:AddComponent("CardJumpEvent")
    local chestAnimator = chest:AddComponent("Animator")
    chestAnimator:AddState("Open", 0.8, nil, ShopFacade.OPEN_AT, "ChestBoxOpen")
    chestAnimator:AddState("Animated PBR Chest _Close", 0.3, "Open")
    local _, leftCaption = Parts.area(revealObject, "LeftCaption", "Text", 0.08, 0.0, 0.30, 0.12)
    leftCaption:SetText(text("left"))
    leftCaption:SetFontSize(20)
    leftCaption:SetAlignment("MiddleRight")
    leftCaption:SetColor(0.75, 0.80, 0.92, 1)
    -- The reward that jumps out: a card face or a currency item.
    local card = Parts.area(revealObject, "Card", nil, 0.56, 0.0, 0.80, 1)
    card:AddComponent("CardJumpEvent")
    local cardAnimator = card:AddComponent("Animator")
    cardAnimator:AddState("Card-jumpout", 0.6, nil, ShopFacade.CARD_END_AT, "CardJumpEnd")
    cardAnimator:AddState("Card-jumpback", 0.2)
    local face = Parts.area(card, "CardFace", nil, 0, 0, 1, 1)
    local _, glow = Parts.area(face, "CardGlow", "Image", 0, 0, 1, 1)
    local _, frame = Parts.area(face, "CardFrame", "Image", 0.03, 0.03, 0.97, 0.97)
    frame:SetColor(0.20, 0.24, 0.40, 1)
    local _, picture = Parts.area(face, "CardPicture", "Image", 0.10, 0.30, 0.90, 0.90)
    local _, energy = Parts.area(face, "CardEnergy", "Image", 0.04, 0.84, 0.20, 0.96)
    energy:SetColor(0, 0, 0, 0)
    local name = Parts.label(face, "CardName", "", 22, 0.04, 0.06, 0.96, 0.26, 0.98, 0.95, 0.88)
    local item = Parts.area(card, "ItemFace", nil, 0, 0, 1, 1)
    local _, itemImage = Parts.area(item, "ItemPicture", "Image", 0.15, 0.40, 0.85, 0.90)
    self.itemName = Parts.label(item, "ItemName", "", 22, 0, 0.24, 1, 0.38, 0.98, 0.95, 0.88)
    local itemAmount = select(2, Parts.area(item, "ItemAmount", "MeshText", 0, 0.06, 1, 0.24))
    itemAmount:SetFontSize(30)
    itemAmount:SetAlignment("MiddleCenter")
    itemAmount:SetColor(0.98, 0.85, 0.40, 1)
    item:SetActive(false)
    card:SetActive(false)
    -- The count of rewards still to come.
    local _, left = Parts.area(revealObject, "RewardsLeft", "MeshText", 0.31, 0.0, 0.38, 0.12)
    left:SetText("0")
    left:SetFontSize(22)
    left:SetAlignment("MiddleLeft")
    left:SetColor(0.98, 0.85, 0.40, 1)
    reveal:SetParts({left:GetGameObject(), name:GetGameObject(), energy:GetGameObject(), picture:GetGameObject(),
        frame:GetGameObject(), glow:GetGameObject(), itemImage:GetGameObject(), itemAmount:GetGameObject(), card,
        chest})
    self.chestAnimator = chestAnimator
    self.cardObject = card
    self.hint = Parts.label(page, "ShopHint", text("hint_open"), 18, 0, 0.17, 1, 0.26, 0.75, 0.80, 0.92)
    local _, open = Parts.button(page, "OpenButton", text("open"), 0.12, 0.0, 0.44, 0.14,
        function() self:OpenChest() end)
    local _, next = Parts.button(page, "NextButton", text("next"), 0.56, 0.0, 0.88, 0.14,
        function() self:Next() end)
    self.openButton = open
    self.nextButton = next
    next:SetInteractable(false)
    return page
end

function ShopFacade:BuildWalletPage()
    local page = Parts.area(self.canvas, "WalletPage", nil, 0.12, 0.10, 0.88, 0.70)
    Parts.label(page, "WalletCaption", text("gold"), 24, 0.2, 0.84, 0.8, 0.96, 0.75, 0.80, 0.92)
    local wallet = page:AddComponent("LabelNumberAnimation")
    local _, value = Parts.area(page, "WalletValue", "MeshText", 0.2, 0.66, 0.8, 0.84)
    value:SetFontSize(44)
    value:SetAlignment("MiddleCenter")
    value:SetColor(0.98, 0.85, 0.40, 1)
    local _, change = Parts.area(page, "WalletChange", "MeshText", 0.2, 0.56, 0.8, 0.66)
    change:SetFontSize(24)
    change:SetAlignment("MiddleCenter")
    change:SetColor(0.55, 0.90, 0.55, 1)
    wallet:SetParts(value:GetGameObject(), change:GetGameObject())
    wallet:SetValue(self.gold, false)
    self.wallet = wallet
    Parts.label(page, "TakenCaption", text("taken"), 20, 0, 0.44, 1, 0.52, 0.75, 0.80, 0.92)
    self.cells = Parts.area(page, "Cells", nil, 0, 0.06, 1, 0.42)
    self.noneLine = Parts.label(page, "NoneTaken", text("none_taken"), 20, 0, 0.18, 1, 0.30, 0.55, 0.60, 0.70)
    return page
end

-- A reward cell (BattleGetItemView) for a reward taken from a chest.
function ShopFacade:AddCell(reward)
    local n = #self.taken
    if n > ShopFacade.MAX_CELLS then
        return
    end
    local width = 1 / ShopFacade.MAX_CELLS
    local x = (n - 1) * width
    local cellObject, plate = Parts.area(self.cells, "Cell_" .. n, "Image", x + 0.01, 0, x + width - 0.01, 1)
    plate:SetColor(0.18, 0.22, 0.38, 1)
    local cell = cellObject:AddComponent("BattleGetItemView")
    local glow = Parts.panel(cellObject, "Glow", 0, 0.94, 1, 1, 0.95, 0.75, 0.30)
    local _, icon = Parts.area(cellObject, "Icon", "Image", 0.25, 0.46, 0.75, 0.86)
    local _, amount = Parts.area(cellObject, "Amount", "MeshText", 0, 0.26, 1, 0.44)
    amount:SetFontSize(22)
    amount:SetAlignment("MiddleCenter")
    amount:SetColor(0.98, 0.95, 0.88, 1)
    Parts.label(cellObject, "CellName_" .. n, rewardName(reward), 16, 0.02, 0.04, 0.98, 0.24, 0.75, 0.80, 0.92)
    cell:SetParts(icon:GetGameObject(), amount:GetGameObject(), glow, nil, nil, nil)
    cell:ShowItem(rewardIcon(reward), rewardAmount(reward), true, false)
    self.noneLine:SetText("")
end

function ShopFacade:ShowPage(index)
    self.page = index
    Parts.showPage(self.pages, self.tabs, index)
    if index == 1 then
        -- The gold counts up to what the chests gave since it was last shown.
        self.wallet:SetValue(self.gold, true)
    end
end

function ShopFacade:OpenChest()
    if self.opening then
        return
    end
    self.opening = true
    self.queue = {}
    for i, reward in ipairs(ShopFacade.CHEST) do
        self.queue[i] = reward
    end
    self.shown = 1
    self.reveal:SetRewardsData(ShopFacade.CHEST)
    self.chestAnimator:Play("Open")
    self:ShowingReward()
    self.openButton:SetInteractable(false)
    self.hint:SetText(text("hint_wait"))
end

-- The labels beside the reward that is going on display.
function ShopFacade:ShowingReward()
    local reward = self.queue[self.shown]
    if reward then
        self.itemName:SetText(rewardName(reward))
    end
end

function ShopFacade:Take(reward)
    self.taken[#self.taken + 1] = reward
    if string.match(reward, "^3 1 ") then
        self.gold = self.gold + rewardAmount(reward)
    end
    self:AddCell(reward)
end

function ShopFacade:Next()
    if not self.opening or not self.reveal:IsAnimationEnd() then
        return
    end
    self:Take(self.queue[self.shown])
    if self.reveal:ShowNext() then
        self.opening = false
        self.openButton:SetInteractable(true)
        self.hint:SetText(text("hint_done"))
        return
    end
    self.shown = self.shown + 1
    self:ShowingReward()
    self.hint:SetText(text("hint_wait"))
end

-- The chest looks open while a reward is out of it.
function ShopFacade:ShowChestOpen()
    local open = self.cardObject:GetActive() and self.chestAnimator:GetCurrentState() == "Open"
    if open == self.chestOpen then
        return
    end
    self.chestOpen = open
    self.inside:SetActive(open)
    self.lock:SetActive(not open)
    if open then
        self.lidRect:SetAnchors(0, 0.86, 1, 0.94)
    else
        self.lidRect:SetAnchors(0, 0.62, 1, 0.70)
    end
end

function ShopFacade:OnUpdate()
    if self.reveal then
        self:ShowChestOpen()
    end
    if self.opening and self.reveal then
        local ended = self.reveal:IsAnimationEnd()
        self.nextButton:SetInteractable(ended)
        if ended then
            self.hint:SetText(text("hint_next"))
        end
    elseif self.nextButton then
        self.nextButton:SetInteractable(false)
    end
end

function ShopFacade:Close()
    if self.canvas then
        local canvas = self.canvas
        self.canvas = nil
        self.reveal = nil
        self.nextButton = nil
        canvas:Destroy()
    end
end

function ShopFacade:OnRemove()
    self.canvas = nil
    self.reveal = nil
    self.nextButton = nil
end

return ShopFacade
