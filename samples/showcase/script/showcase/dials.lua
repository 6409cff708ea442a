-- Dials & cards from layout/dials.xml: a dial snapping to four stops with its
-- angle shown, tabs switching panels, pieces held and dropped on seats (the
-- grey one is locked), a pad naming touch phases, a mirrored carousel with
-- previous / next buttons, gauges filling, a growing curve and a shader tile.
local ui = require("script.showcase.ui")
local M = {}

function M.build(app)
    local screen = ui.screen(true)
    local scene = screen.scene
    ui.title(scene, ui.text("dials"))
    local set = XMLFactory:getInstance():create("layout/dials.xml")
    local layer = set and set:getElfLayer("#screen")
    if not layer then
        print("[showcase] layout/dials.xml did not build")
        return screen
    end
    scene:addChild(layer)
    screen.nodes = set

    local function label(text, x, y, size)
        local l = ui.label(text, size or 20, ccc3(230, 230, 255))
        l:setPosition(ccp(x, y))
        scene:addChild(l, 5)
        return l
    end
    local last = label("last event: none", ui.W / 2, 24, 22)
    local function event(text)
        last:setString("last event: " .. text)
        print("[showcase] dials " .. text)
    end

    -- The dial: its angle below it, a report whenever it settles on a stop.
    local dial = set:getCircleNode("dial")
    local angle = label("angle 0", 150, 345)
    local stop = dial:getStayIndex()

    -- Tabs: each shows its panel; the third triggers as the finger goes down.
    local panels = {set:getRectangleNode("panel_1"), set:getRectangleNode("panel_2"), set:getRectangleNode("panel_3")}
    local names = {"red", "green", "blue"}
    local panelText = label("panel: red", 510, 430, 24)
    for i = 1, 3 do
        local tab = set:getTabNode("tab_" .. i)
        label("tab " .. i, tab:convertToWorldSpaceAR(ccp(0, 0)).x, 520, 20)
        tab:setListener(function()
            for j, p in ipairs(panels) do p:setVisible(j == i) end
            panelText:setString("panel: " .. names[i])
            event("tab " .. i)
        end)
    end
    set:getTabNode("tab_1"):trigger(nil)

    -- Pieces and seats.
    label("hold a ball, drop it on a box", 150, 150, 16)
    for _, name in ipairs({"piece_red", "piece_blue"}) do
        local piece = set:getHFNode(name)
        piece:setListener(function(state)
            local words = {[0] = "picked up", [1] = "dragged", [2] = "dropped", [3] = "settled"}
            if state ~= 1 then event(name .. " " .. (words[state] or state)) end
        end)
    end

    -- The pad names each touch phase and where it was.
    local pad = set:getLuaTouchNode("pad")
    local padText = label("touch the pad", 810, 280, 20)
    local phases = {[0] = "down", [1] = "move", [2] = "up"}
    pad:setListener(function(phase, x, y)
        padText:setString(string.format("%s %d,%d", phases[phase] or "?", x, y))
        return phase == 0 and 1 or 0
    end)

    -- The carousel: its mirror a little below the cards, slides reported.
    local flow = set:getCoverFlowNode("flow")
    local parentAnchor = layer:getAnchorPoint()
    local parentSize = layer:getContentSize()
    local cardY = flow:convertToWorldSpaceAR(ccp(0, 0)).y
    -- The mirror line maps y to 2 * (parent's anchor y) + offset - y.
    flow:setMirrorTransY(2 * (cardY - 45) - 2 * parentAnchor.y * parentSize.height + 0)
    local flowText = label("card 3", 510, 345, 20)
    flow:setListener(function(phase, from, to)
        if phase == 1 then
            flowText:setString("card " .. (to + 1))
            event("card " .. (to + 1))
        end
    end)
    ui.button(screen, "previous", 370, 110, function() flow:setSubClick() end, 120)
    ui.button(screen, "next", 650, 110, function() flow:setPlusClick() end, 120)

    -- Gauges and the shader tile follow the screen's clock.
    local pie = set:getProgressNode("gauge_pie")
    local bar = set:getProgressNode("gauge_bar")
    local tile = ShaderNode:create()
    tile:setResid("ball_blue.png")
    tile:setShaderVertFrag(nil, "shaders/tile.fsh")
    tile:setVect(1, 1, 0, 0, 0)
    tile:setScale(1.4)
    tile:setPosition(ccp(-330, -235))
    layer:addChild(tile)
    label("shader tile", 150, 44, 16)

    local t = 0
    local driver = CCNode:create()
    scene:addChild(driver)
    driver:scheduleUpdateWithPriorityLua(function(dt)
        t = t + dt
        pie:setPercentage((t * 35) % 100)
        bar:setPercentage((t * 20) % 100)
        tile:setVect(0, t * 2, 0, 0, 0)
        local r = dial:getRotation()
        angle:setString(string.format("angle %d", math.floor(r + 0.5)))
        if dial:getStayIndex() ~= stop then
            stop = dial:getStayIndex()
            event("dial stop " .. (stop + 1))
        end
    end, 0)
    return screen
end

return M
