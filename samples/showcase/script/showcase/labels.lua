-- Text: the four label kinds of layout documents (layout/labels.xml) — framework
-- true-type labels, pool labels with alpha colours, a bitmap-font score and rich
-- text with a gradient title and a link over two lines.
local ui = require("script.showcase.ui")
local M = {}

function M.build(app)
    local screen = ui.screen(true)
    local scene = screen.scene
    local set = XMLFactory:getInstance():create("layout/labels.xml")
    if not set then
        print("[showcase] layout/labels.xml did not build")
        return screen
    end
    -- Boxes behind the aligned rows show where each text sits in its box.
    for i = -1, 1 do
        local box = CCLayerColor:create(ccc4(60, 60, 90, 255), 260, 36)
        box:setPosition(ccp(ui.W / 2 + i * 300 - 130, ui.H / 2 + 150 - 18))
        scene:addChild(box, 0)
    end
    local layer = set:getElfLayer("#screen")
    scene:addChild(layer, 1)

    -- A tap on either line of the link runs the same action.
    local caption = set:getTextNode("caption")
    local taps = 0
    set:getRichLabelNode("rich"):setLinkTarget(5, CCCallFunc:create(function()
        taps = taps + 1
        print("[showcase] link tapped " .. taps)
        caption:setString(ui.text("link_tapped") .. " (" .. taps .. ")")
    end))
    return screen
end

return M
