-- Controllers: two script controllers on the controller manager's root scene,
-- switched through a fade to black and a custom slide, a dialog over a menu,
-- and the busy indicator. The history is shown along the bottom.
local ui = require("script.showcase.ui")
local M = {}

local W, H = ui.W, ui.H
local manager = VeskControllerManager:getInstance()
local root = manager:getRootScene()
local planes -- the manager's own children of the root scene
local history -- label along the bottom
local screen
local registered = false

local frameNormal = CCSpriteFrameCache:sharedSpriteFrameCache():spriteFrameByName("button.png")
local framePressed = CCSpriteFrameCache:sharedSpriteFrameCache():spriteFrameByName("button_pressed.png")

local shownHistory
local function showHistory()
    if not history then return end
    local names, n = {}, manager:getHistoryLast()
    while n do
        table.insert(names, 1, n)
        n = manager:getHistoryBefore(n)
    end
    local text = ui.text("history") .. ": " .. table.concat(names, " > ")
    if text ~= shownHistory then
        shownHistory = text
        history:setString(text)
    end
end

-- Buttons that live in a layer: the layer's own touch handler finds the one tapped,
-- and a disabled layer greys them and ignores taps.
local function buttons(layer)
    local set = {list = {}, enabled = true}
    function set.add(text, x, y, onTap)
        local b = CCSprite:createWithSpriteFrame(frameNormal)
        b:setPosition(ccp(x, y))
        b:setScaleX(1.1)
        local l = ui.label(text, 22, ccc3(255, 255, 255))
        l:setPosition(ccp(x, y))
        layer:addChild(b, 1)
        layer:addChild(l, 2)
        table.insert(set.list, {sprite = b, label = l, onTap = onTap, name = text})
    end
    function set.setEnabled(on)
        set.enabled = on
        local c = on and ccc3(255, 255, 255) or ccc3(90, 90, 90)
        for _, b in ipairs(set.list) do
            b.sprite:setColor(c)
            b.label:setColor(c)
        end
    end
    local function hit(b, x, y)
        local bb = b.sprite:boundingBox()
        return x >= bb.origin.x and x <= bb.origin.x + bb.size.width and y >= bb.origin.y and y <= bb.origin.y + bb.size.height
    end
    local pressed
    layer:registerScriptTouchHandler(function(event, x, y)
        if event == "began" then
            if not set.enabled or not layer:isVisible() then return false end
            for _, b in ipairs(set.list) do
                if hit(b, x, y) then
                    pressed = b
                    b.sprite:setDisplayFrame(framePressed)
                    return true
                end
            end
            return false
        elseif event == "ended" or event == "cancelled" then
            local b = pressed
            pressed = nil
            if b then
                b.sprite:setDisplayFrame(frameNormal)
                if event == "ended" and hit(b, x, y) and set.enabled then
                    print("[showcase] tapped " .. b.name)
                    b.onTap()
                end
            end
        end
        return 0
    end, false, -1, true)
    layer:setTouchEnabled(true)
    return set
end

-- The menu and the dialog shown over the current controller.
local function showDialog()
    local menu = VeskMenu:createMenu()
    local strip = CCLayerColor:create(ccc4(20, 20, 30, 230), W, 70)
    strip:setPosition(ccp(0, H - 190))
    menu:addChild(strip)
    local ml = ui.label(ui.text("a menu (disabled under the dialog)"), 22, ccc3(200, 200, 220))
    ml:setPosition(ccp(W / 2, H - 155))
    menu:addChild(ml)
    menu:show()

    local dialog = VeskDialog:createDialog()
    local panel = CCLayerColor:create(ccc4(240, 236, 220, 255), 420, 220)
    panel:setPosition(ccp(W / 2 - 210, H / 2 - 90))
    dialog:addChild(panel)
    local dl = ui.label(ui.text("a dialog"), 30, ccc3(40, 40, 60))
    dl:setPosition(ccp(W / 2, H / 2 + 80))
    dialog:addChild(dl)
    local hint = ui.label(ui.text("the screen below is disabled"), 20, ccc3(80, 80, 100))
    hint:setPosition(ccp(W / 2, H / 2 + 35))
    dialog:addChild(hint)
    local b = buttons(dialog)
    b.add(ui.text("OK"), W / 2, H / 2 - 30, function()
        dialog:confirmClicked(nil)
        menu:hide()
    end)
    dialog:show()
end

local function busy()
    local ind = VeskIndicator:getInstance()
    ind:initWith(ccp(W / 2, H / 2 - 20), "images/logo.png")
    ind:showIndicator()
    -- The director's scheduler, not a node: leaving the screen must not keep it busy.
    local scheduler = CCDirector:sharedDirector():getScheduler()
    local id
    id = scheduler:scheduleScriptFunc(function()
        scheduler:unscheduleScriptEntry(id)
        ind:hideIndicator()
    end, 1.0, false)
end

-- Each controller: a coloured layer with a caption and its buttons.
local looks = {
    Blue = {color = ccc4(40, 70, 150, 255), caption = "Blue controller"},
    Orange = {color = ccc4(190, 110, 40, 255), caption = "Orange controller"},
}

local slideIn = false -- the next Orange slides in from the right

local function build(c, name)
    local look = looks[name]
    local layer = CCLayerColor:create(look.color)
    local caption = ui.label(ui.text(look.caption), 40, ccc3(255, 255, 255))
    caption:setPosition(ccp(W / 2, H / 2 + 60))
    layer:addChild(caption)
    local b = buttons(layer)
    if name == "Blue" then
        b.add(ui.text("fade push"), 180, 200, function()
            VeskCore:pushController("Orange", nil, nil, VeskTransitionFadeOutIn:create(1.2))
        end)
        b.add(ui.text("slide push"), 380, 200, function()
            slideIn = true
            c:setOutTransition(CCTargetedAction:create(layer, CCEaseIn:create(CCMoveBy:create(0.4, ccp(-W, 0)), 2)))
            VeskCore:pushController("Orange", nil, nil, VeskTransitionCustom:create(0.8))
        end)
    else
        b.add(ui.text("pop"), 180, 200, function() VeskCore:popController() end)
    end
    b.add(ui.text("dialog"), 580, 200, showDialog)
    b.add(ui.text("busy"), 780, 200, busy)
    if name == "Orange" and slideIn then
        slideIn = false
        layer:setPosition(ccp(W, 0))
        c:setInTransition(CCTargetedAction:create(layer, CCEaseOut:create(CCMoveTo:create(0.4, ccp(0, 0)), 2)))
    end
    -- The back key reaches the running controller's layer: pop, or leave at the bottom.
    layer:registerScriptKeypadHandler(function(event)
        if event ~= "backClicked" then return 0 end
        if manager:getHistoryBefore(name) then
            print("[showcase] back key pops " .. name)
            VeskCore:popController()
        elseif screen and screen.leave then
            screen.leave()
        end
        return 0
    end)
    layer:setKeypadEnabled(true)
    c:setLayer(layer)
    return b
end

local function register(name)
    VeskCore:registerLuaController(name, function(c)
        local set
        c:registerScriptHandler(function(state, flag)
            if (state == tOnInit or state == tOnBack) and not c:getLayer() then
                set = build(c, name)
            elseif state == tSetEnabled and set then
                set.setEnabled(flag)
            end
            return 0
        end)
    end)
end

function M.build(app)
    -- The root scene is the manager's: keep its planes, drop what an earlier visit added.
    if not planes then
        planes = {}
        local children = root:getChildren()
        for i = 0, root:getChildrenCount() - 1 do planes[children:objectAtIndex(i)] = true end
    end
    local children = root:getChildren()
    for i = root:getChildrenCount() - 1, 0, -1 do
        local child = children:objectAtIndex(i)
        if not planes[child] then child:removeFromParentAndCleanup(true) end
    end
    for _ = 1, 10 do
        if not VeskCore:getRunningController() then break end
        VeskCore:popController()
    end
    if not registered then
        register("Blue")
        register("Orange")
        registered = true
    end

    screen = {scene = root, buttons = {}}
    ui.background(root)
    ui.title(root, ui.text("controllers"))
    history = ui.label("", 22, ccc3(255, 240, 200))
    history:setPosition(ccp(W / 2, 40))
    root:addChild(history, 50)
    -- The shell of a running transition sits in the history too; the label follows every frame.
    shownHistory = nil
    history:scheduleUpdateWithPriorityLua(function() showHistory() end, 0)
    -- The screen's back button leaves; the back key belongs to the controllers.
    setmetatable(screen, {__newindex = function(t, k, v)
        if k == "onBack" then
            rawset(t, "leave", v)
            rawset(t, "onBack", function() end)
        else
            rawset(t, k, v)
        end
    end})
    VeskCore:pushController("Blue")
    return screen
end

return M
