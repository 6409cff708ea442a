-- Containers, clips and nine-patches from layout/containers.xml: a line, a
-- grid and wrapped rows of tiles; a clip window with a ball running through
-- it, a picture masked by a star, an endless ribbon; nine-patch panels at two
-- sizes with equal corners, a nine-part panel and a proxy copy of a turning
-- star; a panel fitted to the window's width.
local ui = require("script.showcase.ui")
local M = {}

function M.build(app)
    local screen = ui.screen(true)
    local scene = screen.scene
    ui.title(scene, ui.text("containers"))
    CCSpriteFrameCache:sharedSpriteFrameCache():addSpriteFramesWithFile("images/containers.plist")
    local set = XMLFactory:getInstance():create("layout/containers.xml")
    local layer = set and set:getElfLayer("#screen")
    if not layer then
        print("[showcase] layout/containers.xml did not build")
        return screen
    end
    scene:addChild(layer)
    screen.nodes = set

    local function caption(node, text, dy)
        local l = ui.label(text, 18, ccc3(230, 230, 255))
        l:setPosition(node:convertToWorldSpaceAR(ccp(0, dy)))
        scene:addChild(l, 5)
    end

    -- Wrapped rows have no element: made with new, as scripts make them.
    local rows = LinearLayout2D:new()
    rows:setDesignedWidth(220)
    rows:setSpace(6)
    rows:setHorizontalAlign(H_Center)
    for i, resid in ipairs({"ball_red.png", "box.png", "dot.png", "star.png", "box.png", "dot.png", "ball_blue.png"}) do
        local t = ElfNode:create()
        t:setResid(resid)
        rows:addChild(t)
    end
    set:getElfNode("rows_holder"):addChild(rows)

    -- The ball crosses the clip window and is cut at its edges.
    local ball = set:getElfNode("clip_ball")
    ball:runAction(CCRepeatForever:create(CCSequence:createWithTwoActions(
        CCMoveBy:create(2.0, ccp(220, 0)), CCMoveBy:create(2.0, ccp(-220, 0)))))

    -- The star turns; the proxy draws the same star again at its own place.
    local star = set:getElfNode("turning")
    star:runAction(CCRepeatForever:create(CCRotateBy:create(4, 360)))
    local proxy = DelegateDrawNode:create()
    proxy:setContentSize(CCSize(100, 100))
    proxy:setDelegateNode(star)
    set:getElfNode("proxy_holder"):addChild(proxy)

    caption(set:getLinearLayoutNode("line"), "line", -55)
    caption(set:getLayout2DNode("grid"), "grid", -75)
    caption(set:getElfNode("rows_holder"), "wrapped rows", -75)
    caption(set:getClipNode("clip"), "clip window", -70)
    caption(set:getElfNode("mask_holder"), "stencil mask", -82)
    caption(set:getTrainNode("ribbon"), "ribbon", -55)
    caption(set:getScale9Node("nine_small"), "nine-patch", -75)
    caption(set:getJoint9Node("joint"), "nine parts", -70)
    caption(set:getElfNode("turning_holder"), "turning", -65)
    caption(set:getElfNode("proxy_holder"), "proxy copy", -65)
    local note = ui.label("fitted to the window: 90% of its width, 66 points up", 18, ccc3(230, 230, 255))
    note:setPosition(ccp(ui.W / 2, 66))
    scene:addChild(note, 5)
    print("[showcase] containers built")
    return screen
end

return M
