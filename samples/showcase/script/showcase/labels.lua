-- Text: TTF labels with stroke and shadow, a CJK paragraph broken into lines.
local ui = require("script.showcase.ui")
local M = {}

function M.build(app)
    local screen = ui.screen()
    local scene = screen.scene
    ui.title(scene, ui.text("labels"))
    local big = ui.label("Hello, elf!", 64, ccc3(255, 210, 90))
    big:setPosition(ccp(ui.W / 2, 470))
    scene:addChild(big)
    if big.enableStroke then big:enableStroke(ccc3(120, 40, 0), 3, true) end
    if big.enableShadow then big:enableShadow(CCSizeMake(4, -4), 0.6, 2, true) end
    local cjk = CCLabelTTF:create(ui.text("greeting"), FontManager:getInstance():getValue("cjk"), 30,
        CCSizeMake(620, 0), kCCTextAlignmentCenter or 1)
    if cjk then
        cjk:setPosition(ccp(ui.W / 2, 300))
        scene:addChild(cjk)
    end
    local small = ui.label("left, centre and right aligned text in fixed boxes", 20, ccc3(190, 190, 220))
    small:setPosition(ccp(ui.W / 2, 130))
    scene:addChild(small)
    return screen
end

return M
