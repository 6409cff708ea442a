-- Drawing services: nine-slice panels, radial and bar progress timers,
-- particle systems in both modes, and a render texture being painted.
local ui = require("script.showcase.ui")
local M = {}

function M.build(app)
    local screen = ui.screen()
    local scene = screen.scene
    ui.title(scene, ui.text("effects"))
    local t = 0

    -- One panel image cut into nine slices, shown at three sizes; the last one breathes.
    local sizes = {{120, 80}, {200, 60}, {160, 160}}
    local panels = {}
    for i, s in ipairs(sizes) do
        local p = CCScale9Sprite:createWithSpriteFrameName("panel.png", CCRectMake(24, 24, 48, 48))
        p:setPreferredSize(CCSizeMake(s[1], s[2]))
        p:setPosition(ccp(130 + (i - 1) * 200, 470))
        scene:addChild(p)
        panels[i] = p
    end

    -- Progress timers: a radial sweep from twelve o'clock and a bar growing from its left end.
    local radial = CCProgressTimer:create(CCSprite:createWithSpriteFrameName("ball_green.png"))
    radial:setType(kCCProgressTimerTypeRadial)
    radial:setPosition(ccp(760, 470))
    scene:addChild(radial)
    local bar = CCProgressTimer:create(CCSprite:createWithSpriteFrameName("button.png"))
    bar:setType(kCCProgressTimerTypeBar)
    bar:setMidpoint(ccp(0, 0.5))
    bar:setBarChangeRate(ccp(1, 0))
    bar:setPosition(ccp(760, 370))
    scene:addChild(bar)

    -- Particles: gravity (a fountain) and radius (a swirl) modes.
    local fountain = CCParticleSystemQuad:create("particles/fountain.plist")
    if fountain then
        fountain:setPosition(ccp(160, 120))
        scene:addChild(fountain)
    end
    local swirl = CCParticleSystemQuad:create("particles/swirl.plist")
    if swirl then
        swirl:setPosition(ccp(780, 170))
        scene:addChild(swirl)
    end

    -- A render texture keeps what is drawn into it: a star stamped along a curve.
    local canvas = CCRenderTexture:create(320, 200)
    canvas:setPosition(ccp(470, 190))
    scene:addChild(canvas)
    canvas:beginWithClear(0.1, 0.1, 0.15, 1)
    canvas:endToLua()
    local brush = CCSprite:createWithSpriteFrameName("star.png")
    brush:setScale(0.4)
    brush:retain() -- drawn into the canvas only, never added to the scene
    local frame = CCLayerColor:create(ccc4(140, 140, 170, 255), 324, 4)
    frame:setPosition(ccp(308, 288))
    scene:addChild(frame)

    local driver = CCNode:create()
    scene:addChild(driver)
    driver:scheduleUpdateWithPriorityLua(function(dt)
        t = t + dt
        local k = 1 + 0.3 * math.sin(t * 2)
        panels[3]:setPreferredSize(CCSizeMake(160 * k, 160 / k))
        radial:setPercentage((t * 40) % 100)
        bar:setPercentage((t * 25) % 100)
        brush:setPosition(ccp(160 + 130 * math.sin(t * 1.3), 100 + 70 * math.sin(t * 2.1)))
        brush:setRotation(t * 200)
        canvas:begin()
        brush:visit()
        canvas:endToLua()
    end, 0)
    scene:registerScriptHandler(function(event)
        if event == "cleanup" then brush:release() end
    end)
    return screen
end

return M
