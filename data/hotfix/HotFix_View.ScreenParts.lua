-- The parts the client's screens are built of: rectangles, coloured panels,
-- labels, buttons with a label, a screen canvas of its own, and the texts of
-- the locale tables (the key itself when the tables have none).
local ScreenParts = {}

-- A child of `parent` with a rectangle and, when `kind` is given, that component.
function ScreenParts.child(parent, name, kind)
    local go = Engine.GameObject.New(name, parent)
    local rect = go:AddComponent("RectTransform")
    local component = kind and go:AddComponent(kind) or nil
    return go, rect, component
end

-- A child stretched over the part of its parent between the two anchors.
function ScreenParts.area(parent, name, kind, minX, minY, maxX, maxY)
    local go, rect, component = ScreenParts.child(parent, name, kind)
    rect:SetAnchors(minX, minY, maxX, maxY)
    rect:SetSizeDelta(0, 0)
    return go, component
end

function ScreenParts.panel(parent, name, minX, minY, maxX, maxY, r, g, b, a)
    local go, image = ScreenParts.area(parent, name, "Image", minX, minY, maxX, maxY)
    image:SetColor(r, g, b, a or 1)
    return go, image
end

function ScreenParts.label(parent, name, text, size, minX, minY, maxX, maxY, r, g, b)
    local _, t = ScreenParts.area(parent, name, "Text", minX, minY, maxX, maxY)
    t:SetText(text)
    t:SetFontSize(size)
    t:SetAlignment("MiddleCenter")
    t:SetColor(r, g, b, 1)
    return t
end

-- A button over the given part of `parent`: a coloured plate that takes the
-- clicks, a gold edge below it and its label; `onClick` runs at every click.
function ScreenParts.button(parent, name, text, minX, minY, maxX, maxY, onClick)
    local go, plate = ScreenParts.area(parent, name, "Image", minX, minY, maxX, maxY)
    plate:SetColor(0.18, 0.26, 0.48, 1)
    local button = go:AddComponent("Button")
    button:AddClickListener(onClick)
    local _, edge = ScreenParts.area(go, "Edge", "Image", 0, 0, 1, 0.06)
    edge:SetColor(0.95, 0.75, 0.30, 1)
    ScreenParts.label(go, "Label", text, 26, 0, 0, 1, 1, 0.96, 0.96, 1.0)
    return go, button
end

-- The frame of a screen opened over the main screen: the shade over all,
-- the plate, the title `titleName` at the top and the button `backName`
-- beside it, which runs `onBack`. The title's label and the button's object.
function ScreenParts.dialogFrame(canvas, titleName, title, backName, back, onBack)
    ScreenParts.panel(canvas, "Shade", 0, 0, 1, 1, 0.02, 0.03, 0.06, 1)
    ScreenParts.panel(canvas, "Plate", 0.10, 0.06, 0.90, 0.94, 0.12, 0.15, 0.26)
    local titleLabel = ScreenParts.label(canvas, titleName, title, 34, 0.30, 0.84, 0.70, 0.92, 0.95, 0.95, 1.0)
    local backObject = ScreenParts.button(canvas, backName, back, 0.76, 0.845, 0.88, 0.915, onBack)
    return titleLabel, backObject
end

-- A radio button over the given part of `parent` with the id `id`: a plate
-- that takes the clicks and, in its band from `captionMinY` (0 unless given)
-- to its top, the check mark "Mark" at the left and the caption "Label".
-- Its plate, mark, label and radio button.
function ScreenParts.radio(parent, name, id, minX, minY, maxX, maxY, caption, size, captionMinY)
    local bandMinY = captionMinY or 0
    local go, plate = ScreenParts.area(parent, name, "Image", minX, minY, maxX, maxY)
    plate:SetColor(0.18, 0.22, 0.38, 1)
    go:AddComponent("Button")
    local button = go:AddComponent("RadioButton")
    button:SetId(id)
    local markY = (bandMinY + 1) / 2
    local _, mark = ScreenParts.area(go, "Mark", "Image", 0.07, markY, 0.07, markY)
    mark:GetGameObject():GetComponent("RectTransform"):SetSizeDelta(24, 24)
    button:SetCheckMark(mark:GetGameObject())
    local label = ScreenParts.label(go, "Label", caption, size, 0.14, bandMinY, 0.96, 1, 0.96, 0.96, 1.0)
    return {plate = plate, mark = mark, label = label, button = button}
end

-- A radio button's plate, lit when it is the chosen one.
function ScreenParts.shade(plate, chosen)
    plate:SetColor(chosen and 0.26 or 0.16, chosen and 0.34 or 0.19, chosen and 0.60 or 0.32, 1)
end

-- The tab line `name` of a screen with pages: a radio button group over the
-- given part of `parent` whose buttons are the tabs "Tab_<id>" side by side
-- (captioned `caption(id)`, from `tabMinY` up, captions from `captionMinY`
-- up), the first chosen, with the sliding underline beneath the chosen one;
-- `onPick(index)` runs with the index (from 0) of a tab clicked. The tabs,
-- each a radio of ScreenParts.radio with its id.
function ScreenParts.tabLine(parent, name, ids, caption, onPick, minX, minY, maxX, maxY, tabMinY, captionMinY)
    local bar = ScreenParts.area(parent, name, nil, minX, minY, maxX, maxY)
    local line = bar:AddComponent("TabGroupSelectedLine")
    line:SetLineWidth(200)
    line:ShowLine(0)
    local group = bar:AddComponent("RadioButtonGroup")
    group:SetDefaultIndex(0)
    local tabs = {}
    local width = 1 / #ids
    for i, id in ipairs(ids) do
        local x = (i - 1) * width
        tabs[i] = ScreenParts.radio(bar, "Tab_" .. id, i - 1, x + 0.01, tabMinY, x + width - 0.01, 1, caption(id), 24,
            captionMinY)
        tabs[i].id = id
    end
    group:AddValueChangeListener(function(clicked)
        onPick(clicked:GetComponent("RadioButton"):GetId())
    end)
    return tabs
end

-- The page `index` (from 0) of `pages` shown, the others hidden, and its tab lit.
function ScreenParts.showPage(pages, tabs, index)
    for i, page in ipairs(pages) do
        page:SetActive(i - 1 == index)
    end
    for i, tab in ipairs(tabs) do
        ScreenParts.shade(tab.plate, i - 1 == index)
    end
end

-- Destroys the object held at `owner[key]`, if any, the field cleared
-- first: the screen's own OnRemove, which that destroy runs, finds it gone.
function ScreenParts.release(owner, key)
    local object = owner[key]
    owner[key] = nil
    if object then
        object:Destroy()
    end
end

-- A new top-level canvas for a screen, fitted to the screen as the start
-- canvas is (1280 by 720 points), drawn above the canvases of lower `order`.
function ScreenParts.canvas(name, order)
    local go = Engine.GameObject.New(name)
    go:AddComponent("RectTransform")
    local canvas = go:AddComponent("Canvas")
    canvas:SetSortingOrder(order)
    go:AddComponent("CanvasScaler"):SetReferenceResolution(1280, 720)
    return go
end

-- A player's card over the given part of `parent`, in the colour of its
-- team's column (1 blue, 2 red): the head picture "imgHead" centred at
-- `headX` with its frame ring "imgHead/Image" at the ring's own size, and
-- the name "lblName" between `nameMinX` and `nameMaxX` (from `nameMinY` to
-- `nameMaxY`), the parts a LoadingProgressView or LogResultView fills.
function ScreenParts.playerCard(parent, name, column, minX, minY, maxX, maxY, headX, headSize, nameBox, nameSize)
    local card, plate = ScreenParts.area(parent, name, "Image", minX, minY, maxX, maxY)
    if column == 1 then
        plate:SetColor(0.13, 0.22, 0.42, 1)
    else
        plate:SetColor(0.40, 0.15, 0.17, 1)
    end
    local head, headRect, headImage = ScreenParts.child(card, "imgHead", "Image")
    headRect:SetAnchors(headX, 0.5, headX, 0.5)
    headRect:SetSizeDelta(headSize, headSize)
    headImage:SetColor(1, 1, 1, 1)
    local _, frameRect = ScreenParts.child(head, "Image", "Image")
    frameRect:SetAnchors(0.5, 0.5, 0.5, 0.5)
    frameRect:SetSizeDelta(0, 0)
    local _, label = ScreenParts.area(card, "lblName", "Text", nameBox[1], nameBox[2], nameBox[3], nameBox[4])
    label:SetFontSize(nameSize)
    label:SetAlignment("MiddleLeft")
    label:SetColor(0.96, 0.96, 1.0, 1)
    return card
end

-- The text of `id` in catalog `catalog` of the system table.
function ScreenParts.text(catalog, id)
    return Locale.Text("system", catalog, id) or id
end

return ScreenParts
