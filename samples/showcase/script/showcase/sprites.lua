-- Sprites from one atlas: frames, rotation, scale, flips, colour and opacity,
-- drawn in a single batch.
local ui = require("script.showcase.ui")
local M = {}

function M.build(app)
    local screen = ui.screen()
    local scene = screen.scene
    ui.title(scene, ui.text("sprites"))
    local names = {"ball_red.png", "ball_green.png", "ball_blue.png", "star.png", "box.png"}
    for i = 0, 39 do
        local s = CCSprite:createWithSpriteFrameName(names[i % #names + 1])
        local col, row = i % 10, math.floor(i / 10)
        s:setPosition(ccp(120 + col * 80, 140 + row * 90))
        s:setRotation(i * 9)
        s:setScale(0.6 + (i % 4) * 0.15)
        if i % 7 == 0 then s:setFlipX(true) end
        if i % 5 == 3 then s:setOpacity(140) end
        if i % 6 == 5 then s:setColor(ccc3(255, 180, 180)) end
        scene:addChild(s, i % 3)
    end
    local note = ui.label("40 sprites of one atlas: one draw call", 22, ccc3(200, 200, 230))
    note:setPosition(ccp(ui.W / 2, 70))
    scene:addChild(note)
    return screen
end

return M
