-- Framework nodes: positions measured from the parent's centre, colour that
-- cascades, an image stored at half scale, and the time-sliced loader.
local ui = require("script.showcase.ui")
local M = {}

function M.build(app)
    local screen = ui.screen(true)
    local scene = screen.scene
    scene:setName("framework")
    ui.title(scene, ui.text("framework"))

    -- A panel that breathes; its children keep their places relative to its centre.
    local panel = ElfNode:create()
    panel:setName("panel")
    panel:setContentSize(CCSizeMake(300, 200))
    panel:setDebug(true)
    panel:setDebugColorf(1, 0.9, 0.4, 1)
    panel:setPosition(ccp(-240, 60))
    scene:addChild(panel)
    for _, p in ipairs({{0, 0}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}}) do
        local dot = ElfNode:create()
        dot:setResid("dot.png")
        dot:setPosition(ccp(p[1] * 110, p[2] * 70))
        panel:addChild(dot)
    end
    local t = 0
    -- The director's clock outlives the screen: stop it when the screen is thrown away.
    local scheduler = CCDirector:sharedDirector():getScheduler()
    local clock = scheduler:scheduleScriptFunc(function(dt)
        t = t + dt
    end, 0, false)
    scene:registerScriptHandler(function(event)
        if event == "cleanup" then scheduler:unscheduleScriptEntry(clock) end
    end)
    local breathe = CCNode:create()
    scene:addChild(breathe)
    breathe:scheduleUpdateWithPriorityLua(function(dt)
        local k = 1 + 0.25 * math.sin(t * 2)
        panel:setContentSize(CCSizeMake(300 * k, 200 * k))
    end, 0)

    -- Colour and opacity cascade from a group to its children.
    local group = ElfNode:create()
    group:setContentSize(CCSizeMake(300, 80))
    group:setPosition(ccp(240, 120))
    group:setColori(255, 140, 140, 255)
    scene:addChild(group)
    for i = 0, 3 do
        local b = ElfNode:create()
        b:setResid(i % 2 == 0 and "ball_blue.png" or "ball_green.png")
        b:setPosition(ccp(-105 + i * 70, 0))
        b:setScale(0.8)
        group:addChild(b)
    end
    local caption = ui.label("group tinted red: children follow", 18, ccc3(200, 200, 230))
    caption:setPosition(ccp(ui.W / 2 + 240, 380))
    scene:addChild(caption)

    -- An image kept at half scale shows at full size through its scale child.
    -- Set once: the map keeps it, and setting it again is an error.
    if ElfResMap:getScale("images/logo.png") == 1 then ElfResMap:setScale("images/logo.png", 0.5) end
    local big = ElfNode:create()
    big:setResid("images/logo.png")
    big:setPosition(ccp(240, -120))
    scene:addChild(big)

    -- The loader fills a grid a little each frame and reports its progress.
    local bar = CCLayerColor:create(ccc4(120, 200, 120, 255), 1, 12)
    bar:setPosition(ccp(60, 60))
    scene:addChild(bar)
    local progress = ui.label("loading 0%", 18, ccc3(200, 230, 200))
    progress:setPosition(ccp(210, 90))
    scene:addChild(progress)
    local loader = ElfLoader:shared()
    loader:setLoadTimePerFrame(1)
    loader:setListener(function(p)
        progress:setString("loading " .. tostring(p) .. "%")
        bar:changeWidth(3 * p)
        if p >= 100 then loader:setLoadEnable(false) end
        return 0
    end)
    loader:setLoadEnable(true)
    for i = 0, 11 do
        local tile = ElfNode:create()
        tile:setPosition(ccp(-420 + (i % 6) * 56, -180 + math.floor(i / 6) * 56))
        scene:addChild(tile)
        tile:setResid(string.format("images/tiles/tile_%02d.png", i))
    end
    return screen
end

return M
