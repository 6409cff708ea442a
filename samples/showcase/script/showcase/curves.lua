-- Curves and depth: the 22 shared interpolators bending a move each, a card
-- turned by an action from a layout document, squares drawn by their vertex z,
-- and a tilted floor of tiles under a perspective layer.
local ui = require("script.showcase.ui")
local M = {}

-- In InterHelper's order, two columns of eleven.
local names = {"Acce", "AcceDece", "Anticipate", "AnticipateOvershoot", "Bounce", "Cycle", "Dece", "Linear",
               "Overshoot", "Viscous", "EaseSineInOut", "EaseSineOut", "EaseSineIn", "EaseExponentialInOut",
               "EaseExponentialOut", "EaseExponentialIn", "EaseBounceInOut", "EaseBounceOut", "EaseBounceIn",
               "EaseBackInOut", "EaseBackOut", "EaseBackIn"}

local TRACK = 140

local function curveRow(scene, name, x, y)
    local label = ui.label(name, 14, ccc3(190, 200, 230))
    label:setAnchorPoint(ccp(1, 0.5))
    label:setPosition(ccp(x - 14, y))
    scene:addChild(label, 2)
    local track = CCLayerColor:create(ccc4(70, 80, 110, 255), TRACK, 2)
    track:setPosition(ccp(x, y - 1))
    scene:addChild(track, 1)
    local stop = CCLayerColor:create(ccc4(120, 130, 170, 255), 2, 12)
    stop:setPosition(ccp(x + TRACK - 1, y - 6))
    scene:addChild(stop, 1)
    -- A framework node is placed from the centre of its parent, here the screen.
    local dot = ElfNode:create()
    dot:setResid("dot.png")
    dot:setPosition(ccp(x - ui.W / 2, y - ui.H / 2))
    scene:addChild(dot, 3)
    -- The curve bends the move's time; overshooting curves pass the stop.
    local curved = ElfInterAction:create(CCMoveBy:create(1.6, ccp(TRACK, 0)), InterHelper:getInterpolator(name))
    local arr = CCArray:create()
    arr:addObject(curved)
    arr:addObject(CCDelayTime:create(0.6))
    arr:addObject(CCPlace:create(dot:getPosition()))
    dot:runAction(CCRepeatForever:create(CCSequence:create(arr)))
    return dot
end

function M.build(app)
    local screen = ui.screen(true)
    local scene = screen.scene
    ui.title(scene, ui.text("curves"))

    for i, name in ipairs(names) do
        local column = math.floor((i - 1) / 11)
        local row = (i - 1) % 11
        curveRow(scene, name, 190 + column * 340, 530 - row * 40)
    end

    local set = XMLFactory:getInstance():create("layout/curves.xml")
    local layer = set and set:getElfLayer("#screen")
    if not layer then
        print("[showcase] layout/curves.xml did not build")
        return screen
    end
    scene:addChild(layer)

    -- The document's actions, fetched by name: the card turns, the green square
    -- rises through the other two and sinks again.
    local card = set:getElf3DNode("card")
    local turn = set:getElfAction("turn")
    if card and turn then card:runElfAction(turn) end
    local green = set:getElf3DNode("sq_green")
    local rise = set:getElfAction("rise")
    if green and rise then green:runElfAction(rise) end

    -- Twelve tiles on the tilted floor.
    local floor = set:getElf3DNode("floor")
    for i = 0, 11 do
        local tile = ElfNode:create()
        tile:setResid(string.format("images/tiles/tile_%02d.png", i))
        tile:setPosition(ccp(((i % 4) - 1.5) * 50, (math.floor(i / 4) - 1) * 50))
        floor:addChild(tile)
    end
    local stage = set:getElf3DLayer("stage")
    local p = stage:getPerspective()
    local note = ui.label(string.format("ElfInterAction x 22 / Action3DBy from layout/curves.xml / fovy %d aspect %.2f",
                                        p.fovy, p.aspect), 16, ccc3(170, 170, 200))
    note:setPosition(ccp(ui.W / 2, 40))
    scene:addChild(note)
    return screen
end

return M
