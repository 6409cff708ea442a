-- A screen from layout documents: the factory builds framework.xml into a layer
-- ("#screen") and a node set; star.xml is a piece built once per star.
local ui = require("script.showcase.ui")
local M = {}

function M.build(app)
    local screen = ui.screen(true)
    local scene = screen.scene
    ui.title(scene, ui.text("layout"))
    local factory = XMLFactory:getInstance()
    local set = factory:create("layout/framework.xml")
    if not set then
        print("[showcase] layout/framework.xml did not build")
        return screen
    end
    local layer = set:getElfLayer("#screen")
    scene:addChild(layer)
    local stars = set:getElfNode("stars")
    for i, x in ipairs({-120, 0, 120}) do
        local star = factory:create("layout/star.xml"):getRootElfNode()
        star:setPosition(ccp(x, 0))
        star:runAction(CCRepeatForever:create(CCRotateBy:create(2 + i, 360)))
        stars:addChild(star)
    end
    -- The frame keeps its balls in its corners as it grows and shrinks.
    local frame = set:getElfNode("frame")
    frame:runAction(CCRepeatForever:create(CCSequence:createWithTwoActions(
        CCScaleTo:create(1.2, 1.15), CCScaleTo:create(1.2, 1.0))))
    -- The same ball in colour and through the grey program, as disabled buttons show.
    for i, grey in ipairs({false, true}) do
        local ball = grey and ElfGrayNode:create() or ElfNode:create()
        ball:setResid("ball_red.png")
        ball:setPosition(ccp(-420 + (i - 1) * 80, -220))
        layer:addChild(ball)
    end
    local note = ui.label("built from layout/framework.xml and layout/star.xml", 20, ccc3(200, 200, 230))
    note:setPosition(ccp(ui.W / 2, 60))
    scene:addChild(note)
    return screen
end

return M
