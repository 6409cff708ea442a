-- Key-frame motion and frame animations from layout/keyframes.xml: one motion
-- node moves, turns, scales and tints balls whose tracks end in LOOP, RELOOP
-- and STAY, and a star on an eased segment; a second motion node bobs a dot
-- in one-second runs whose listener calls are counted and switch the state
-- animation; an uneven AnimateNode, a looping SimpleAnimateNode and a
-- JointAnimateNode that the replay button starts again.
local ui = require("script.showcase.ui")
local M = {}

function M.build(app)
    local screen = ui.screen(true)
    local scene = screen.scene
    ui.title(scene, "motion")
    local set = XMLFactory:getInstance():create("layout/keyframes.xml")
    local layer = set and set:getElfLayer("#screen")
    if not layer then
        print("[showcase] layout/keyframes.xml did not build")
        return screen
    end
    scene:addChild(layer)
    screen.nodes = set

    local function caption(node, text, dy)
        local l = ui.label(text, 18, ccc3(230, 230, 255))
        l:setPosition(node:convertToWorldSpaceAR(ccp(0, dy)))
        scene:addChild(l, 5)
        return l
    end
    caption(set:getElfNode("loop_ball"), "LOOP", -45)
    local reloop = ui.label("RELOOP", 18, ccc3(230, 230, 255))
    reloop:setPosition(ccp(ui.W / 2, 320 + 150 - 55))
    scene:addChild(reloop, 5)
    local stay = ui.label("STAY", 18, ccc3(230, 230, 255))
    stay:setPosition(ccp(480 + 300, 320 + 150 - 45))
    scene:addChild(stay, 5)
    local eased = ui.label("eased segment (EaseBackOut)", 18, ccc3(230, 230, 255))
    eased:setPosition(ccp(ui.W / 2, 320 + 40 - 45))
    scene:addChild(eased, 5)

    -- One-second runs: each end of a run is one listener call.
    local pulse = set:getElfMotionNode("pulse")
    local states = set:getMultiAnimateNode("states")
    local calls = 0
    local count = ui.label("listener calls: 0", 20, ccc3(255, 230, 150))
    count:setPosition(ccp(ui.W / 2, 320 - 30 - 40))
    scene:addChild(count, 5)
    local state = "blue"
    states:setState(state)
    pulse:setListener(function()
        calls = calls + 1
        count:setString("listener calls: " .. calls)
        state = state == "red" and "blue" or "red"
        states:setState(state)
        pulse:continueAnimate(1000)
    end)
    pulse:runAnimate(0, 1000)

    local joint = set:getJointAnimateNode("joint")
    caption(set:getAnimateNode("uneven"), "uneven frames", -45)
    caption(set:getSimpleAnimateNode("looping"), "looping list", -45)
    caption(joint, "joint steps", -45)
    caption(states, "states", -45)
    ui.documentButton(screen, set:getElfNode("btn_replay"), "replay", function() joint:start() end)
    print("[showcase] keyframes built")
    return screen
end

return M
