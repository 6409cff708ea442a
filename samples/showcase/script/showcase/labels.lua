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
    -- The same words aligned left, centre and right in boxes of one width.
    local font = FontManager:getInstance():getValue("body")
    local aligns = {kCCTextAlignmentLeft, kCCTextAlignmentCenter, kCCTextAlignmentRight}
    for i, a in ipairs(aligns) do
        local box = CCLayerColor:create(ccc4(60, 60, 90, 255), 260, 40)
        box:setPosition(ccp(40 + (i - 1) * 300, 150))
        scene:addChild(box)
        local l = CCLabelTTF:create("aligned text", font, 22, CCSizeMake(260, 40), a, kCCVerticalTextAlignmentCenter)
        l:setPosition(ccp(170 + (i - 1) * 300, 170))
        scene:addChild(l)
    end
    -- A bitmap font: one quad per character from its page textures.
    local bm = CCLabelBMFont:create("HELLO WORLD 2024!", "fonts/blocky.fnt")
    if bm then
        bm:setPosition(ccp(ui.W / 2, 90))
        bm:setScale(2)
        scene:addChild(bm)
    end
    return screen
end

return M
