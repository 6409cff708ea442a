-- Lists and panels: a 1,000-row list with its scroll bar and a line saying which
-- rows are in view, cards aligned by buttons, a gauge that fills on a tap, a map
-- to pan and a panel pulled down like a blind.
local ui = require("script.showcase.ui")
local M = {}

local function text(s, size, color)
    local t = TextNode:create(s, "body", size or 18)
    if color then t:setColor(color) end
    return t
end

-- A framework node of a given size showing nothing itself.
local function box(w, h)
    local n = ElfNode:create()
    n:setContentSize(CCSize(w, h))
    return n
end

local function backdrop(scene, x, y, w, h, color)
    local b = CCLayerColor:create(color or ccc4(44, 48, 72, 255), w, h)
    b:setPosition(ccp(ui.W / 2 + x - w / 2, ui.H / 2 + y - h / 2))
    scene:addChild(b, -1)
end

local function verticalList(scene, x, y, w, h)
    backdrop(scene, x, y, w, h)
    local list = ListNode:create()
    list:setContentSize(CCSize(w, h))
    list:setPosition(ccp(x, y))
    local rows = LinearLayoutNode:create()
    rows:setOrientation(Vertical)
    list:setContainer(rows)
    list:addChild(rows)
    for i = 1, 1000 do
        local row = box(w - 20, 34)
        local label = text("row " .. i, 18, i % 2 == 0 and ccc3(200, 205, 240) or ccc3(255, 255, 255))
        label:setAnchorPoint(ccp(0, 0.5))
        label:setPosition(ccp(-(w - 20) / 2 + 10, 0))
        row:addChild(label)
        list:addListItem(row)
    end
    local bar = ListScrollNode:create()
    bar:setLayoutMode(3)
    bar:setPic0("images/scroll_cap_top.png")
    bar:setPic1("images/scroll_mid.png")
    bar:setPic2("images/scroll_cap_bottom.png")
    bar:setFirstPoint(w / 2 - 8, h / 2 - 6)
    bar:setLastPoint(w / 2 - 8, -h / 2 + 6)
    list:addChild(bar, 5)
    list:setScrollBar(bar)
    list:layout()
    return list
end

function M.build(app)
    local screen = ui.screen(true)
    local scene = screen.scene
    ui.title(scene, ui.text("lists"))

    -- 1,000 rows; the visibility listener reports every row each frame, first row first.
    local list = verticalList(scene, -290, -30, 300, 420)
    scene:addChild(list)
    local shown = text("", 18, ccc3(255, 230, 150))
    shown:setPosition(ccp(-290, -262))
    scene:addChild(shown)
    local first, last, said = nil, nil, ""
    list:setItemVisibleListener(function(i)
        local index = i >= 0 and i or -i - 1
        if index == 0 then first, last = nil, nil end
        if i >= 0 then
            first = first or i + 1
            last = i + 1
        end
        if index == 999 and first then
            local line = string.format("rows %d-%d shown", first, last)
            if line ~= said then
                said = line
                shown:setString(line)
            end
        end
        return 0
    end)

    -- Cards: a horizontal list moved one card at a time by two buttons.
    backdrop(scene, 40, 120, 260, 170, ccc4(36, 40, 60, 255))
    local cards = ListNode:create()
    cards:setContentSize(CCSize(260, 170))
    cards:setPosition(ccp(40, 120))
    local strip = LinearLayoutNode:create()
    strip:setOrientation(Horizontal)
    cards:setContainer(strip)
    cards:addChild(strip)
    local colors = {ccc3(255, 150, 120), ccc3(150, 230, 140), ccc3(140, 180, 255), ccc3(255, 220, 110)}
    for i = 1, 6 do
        local card = box(260, 170)
        local panel = ElfNode:create()
        panel:setResid("panel.png")
        panel:setScaleX(240 / 96)
        panel:setScaleY(150 / 96)
        panel:setColor(colors[(i - 1) % 4 + 1])
        card:addChild(panel)
        local label = text("card " .. i, 30)
        card:addChild(label)
        cards:addListItem(card)
    end
    cards:layout()
    scene:addChild(cards)
    local current = 0
    local function go(step)
        current = math.max(0, math.min(5, current + step))
        cards:alignTo(current, 0.4, InterHelper.Viscous)
    end
    ui.button(screen, "<", 480 + 40 - 90, 320 + 120 - 115, function() go(-1) end, 80)
    ui.button(screen, ">", 480 + 40 + 90, 320 + 120 - 115, function() go(1) end, 80)

    -- A gauge: each tap fills it by a third, then it starts again.
    local gauge = BarNode:create()
    gauge:setPic0("images/gauge_cap_left.png")
    gauge:setPic1("images/gauge_mid.png")
    gauge:setPic2("images/gauge_cap_right.png")
    gauge:setLayoutMode(0)
    gauge:setExtendMode(0)
    gauge:setAnchorPoint(ccp(0, 0.5))
    gauge:setPosition(ccp(40 - 110, -80))
    gauge:setLength(gauge:getMinLen(), false)
    scene:addChild(gauge)
    local filled = 0
    ui.button(screen, "fill", 480 + 40, 320 - 130, function()
        filled = (filled + 1) % 4
        local span = gauge:getMaxLen() - gauge:getMinLen()
        gauge:setLength(gauge:getMinLen() + span * filled / 3)
    end, 120)

    -- A map: drag the tiles around inside its window.
    backdrop(scene, 330, 150, 240, 150, ccc4(20, 24, 36, 255))
    local map = MapNode:create()
    map:setContentSize(CCSize(240, 150))
    map:setPosition(ccp(330, 150))
    local land = ElfNode:create()
    land:setContentSize(CCSize(480, 300))
    for i = 0, 39 do
        local tile = ElfNode:create()
        tile:setResid(string.format("images/tiles/tile_%02d.png", i % 12))
        tile:setPosition(ccp(-216 + (i % 10) * 48, -120 + math.floor(i / 10) * 60 + 30))
        land:addChild(tile)
    end
    map:addChild(land)
    map:setMapContainer(land)
    scene:addChild(map)

    -- A panel that slides down from its top edge and back up.
    local pull = PullDownNode:create()
    pull:setPullDowmMode(1)
    pull:setPullDowmMode(0)
    pull:setOriginalSize(ccp(240, 140))
    pull:setMinLength(0)
    pull:setPosition(ccp(330, 40))
    local sheet = ElfNode:create()
    sheet:setResid("panel.png")
    sheet:setScaleX(240 / 96)
    sheet:setScaleY(140 / 96)
    pull:addChild(sheet)
    -- Every child is pinned to the fixed (top) edge as the panel opens.
    local note = TextNode:create("pulled down\nlike a blind", CCSize(220, 120), 1, 1, "body", 22)
    note:setColor(ccc3(255, 230, 150))
    pull:addChild(note, 1)
    pull:setHide(false)
    scene:addChild(pull)
    ui.button(screen, "pull", 480 + 330, 320 - 40 - 170 - 10, function() pull:setToggle(true) end, 120)
    return screen
end

return M
