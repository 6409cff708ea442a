-- Effect nodes from a document: a blink silhouette, an additive colour, a
-- render texture that keeps the first picture of its subtree while the subtree
-- turns, a particle fountain, a flash figure cross-fading between two
-- animations; and a script-made node that blinks and shakes.
local ui = require("script.showcase.ui")
local M = {}

function M.build(app)
    local screen = ui.screen(true)
    local scene = screen.scene
    ui.title(scene, "flash")
    local set = XMLFactory:getInstance():create("layout/flash.xml")
    local layer = set and set:getElfLayer("#screen")
    if not layer then
        print("[showcase] layout/flash.xml did not build")
        return screen
    end
    scene:addChild(layer)
    screen.nodes = set

    -- Both stars turn. The render texture drew its copy of the subtree on its
    -- first frame; its children are then hidden, so only that picture shows,
    -- and every two seconds they are shown for the one frame that redraws it.
    for _, name in ipairs({"spinner", "live_spinner"}) do
        local s = set:getElfNode(name)
        if s then s:runElfAction(CCRepeatForever:create(CCRotateBy:create(4, 360))) end
    end
    local picture = set:getRenderNode("picture")
    local copies = {set:getElfNode("frame"), set:getElfNode("spinner")}
    -- The flash figure: the document played "wave" once; from here the two
    -- animations take turns every 100 frames, cross-fading for 400 ms from the
    -- pose on screen, and all four parts draw as one batch.
    local dancer = set:getFlashMainNode("dancer")
    local dances = {"wave", "spread"}
    local dance = 1
    if dancer then
        dancer:setBatchDraw(true)
        dancer:splay("wave", 0, 20, 1000)
    end

    local ticks = 0
    scene:scheduleUpdateWithPriorityLua(function(dt)
        ticks = ticks + 1
        if dancer and ticks % 100 == 60 then
            dance = 3 - dance
            dancer:splay(dances[dance], 0, 20, 1000)
        end
        local redraw = ticks == 1 or ticks % 120 == 0
        for _, c in ipairs(copies) do c:setVisible(redraw) end
        if picture and redraw then picture:setNeedRefresh(true) end
    end, 0)

    -- The walker counts its laps: point 0 comes round once a lap.
    local walker = set:getPuppyNode("walker")
    local laps = ui.label("laps 0", 16, ccc3(170, 170, 200))
    laps:setPosition(ccp(530, 130))
    scene:addChild(laps, 5)
    local lapCount = -1
    if walker then
        walker:setListener(function(index)
            if index == 0 then
                lapCount = lapCount + 1
                laps:setString("laps " .. lapCount)
            end
        end)
    end

    -- Blinks fade out over three seconds; the shake stops after one.
    local flasher = MultiAnimateNode:create()
    flasher:setResid("ball_blue.png")
    flasher:setPosition(ccp(-300, -140))
    layer:addChild(flasher)
    flasher:setBlink(1, 1, 1, 1, 3)
    flasher:setShake(8, 0.05, 1)

    local notes = {
        {"BlinkNode: Blink / Normal", 120, 420},
        {"AddColorNode", 120, 290},
        {"live / ElfRenderTexture picture", 480, 250},
        {"ParticleNode", 800, 110},
        {"MultiAnimateNode", 180, 120},
        {"PuppyNode", 530, 150},
        {"FlashMainNode: wave / spread", 810, 390},
    }
    for _, n in ipairs(notes) do
        local l = ui.label(n[1], 16, ccc3(170, 170, 200))
        l:setPosition(ccp(n[2], n[3]))
        scene:addChild(l, 5)
    end
    return screen
end

return M
