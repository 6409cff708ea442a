-- Buttons and gestures from layout/gestures.xml: buttons (one disabled and
-- grey), a colour click node, a check box, a hold pad that grows when held, a
-- piece dragged into slots and swiped pages with a dot for the current one.
-- The line at the bottom names the last event.
local ui = require("script.showcase.ui")
local M = {}

function M.build(app)
    local screen = ui.screen(true)
    local scene = screen.scene
    ui.title(scene, ui.text("gestures"))
    local set = XMLFactory:getInstance():create("layout/gestures.xml")
    local layer = set and set:getElfLayer("#screen")
    if not layer then
        print("[showcase] layout/gestures.xml did not build")
        return screen
    end
    scene:addChild(layer)
    screen.nodes = set

    local last = ui.label("last event: none", 24, ccc3(255, 230, 150))
    last:setPosition(ccp(ui.W / 2, 40))
    scene:addChild(last, 5)
    local function event(text)
        last:setString("last event: " .. text)
        print("[showcase] gesture " .. text)
    end
    local function caption(node, text, dy)
        local l = ui.label(text, 20, ccc3(230, 230, 255))
        l:setPosition(node:convertToWorldSpaceAR(ccp(0, dy or 0)))
        scene:addChild(l, 5)
    end

    for _, b in ipairs({{"btn_a", "button A"}, {"btn_b", "button B"}, {"btn_off", "disabled"}}) do
        local button = set:getButtonNode(b[1])
        caption(button, b[2])
        button:setListener(function(tag) event("tap " .. b[2]) end)
    end
    local tint = set:getColorClickNode("tint")
    caption(tint, "tint", -50)
    tint:setListener(function(tag) event("tap colour click") end)

    local check = set:getCheckBoxNode("check")
    caption(check, "check", -50)
    check:setListener(function(tag) event(check:getStateSelected() and "checked" or "unchecked") end)

    -- The pad grows once a finger has rested on it long enough.
    local hold = set:getHoldNode("hold")
    local pad = set:getElfNode("hold_pad")
    caption(hold, "hold me", -85)
    hold:addListner(function()
        event("held")
        pad:runAction(CCEaseBackOut:create(CCScaleTo:create(0.3, 1.3)))
    end)

    local piece = set:getFollowNode("piece")
    caption(set:getElfNode("slot_a"), "slot 1", -55)
    caption(set:getElfNode("slot_b"), "slot 2", -55)
    piece:registerSwipeListenerScriptHandler(function(phase, from, to)
        if phase == 1 then event("piece in slot " .. (to + 1)) end
    end)

    local pages = set:getSwipNode("pages")
    local dots = {set:getElfNode("dot_1"), set:getElfNode("dot_2"), set:getElfNode("dot_3")}
    local function showPage(index)
        for i, d in ipairs(dots) do d:setScale(i == index + 1 and 1.8 or 1.0) end
    end
    showPage(0)
    pages:registerSwipeListenerScriptHandler(function(phase, from, to)
        showPage(to)
        if phase == 1 then event("page " .. (to + 1)) end
    end)
    return screen
end

return M
