-- Actions and eases: each ball runs the same move with a different curve.
local ui = require("script.showcase.ui")
local M = {}

local eases = {
    {"linear", function(a) return a end},
    {"ease in", function(a) return CCEaseIn:create(a, 2.5) end},
    {"ease out", function(a) return CCEaseOut:create(a, 2.5) end},
    {"sine in-out", function(a) return CCEaseSineInOut:create(a) end},
    {"exponential out", function(a) return CCEaseExponentialOut:create(a) end},
    {"elastic out", function(a) return CCEaseElasticOut:create(a, 0.3) end},
    {"bounce out", function(a) return CCEaseBounceOut:create(a) end},
    {"back in-out", function(a) return CCEaseBackInOut:create(a) end},
}

function M.build(app)
    local screen = ui.screen()
    local scene = screen.scene
    ui.title(scene, ui.text("actions"))
    for i, e in ipairs(eases) do
        local y = 540 - i * 58
        local name = ui.label(e[1], 20, ccc3(200, 200, 230))
        name:setPosition(ccp(120, y))
        scene:addChild(name)
        local ball = CCSprite:createWithSpriteFrameName(i % 2 == 0 and "ball_blue.png" or "ball_red.png")
        ball:setScale(0.6)
        ball:setPosition(ccp(260, y))
        scene:addChild(ball)
        local go = e[2](CCMoveBy:create(1.6, ccp(600, 0)))
        local back = e[2](CCMoveBy:create(1.6, ccp(-600, 0)))
        local pause = CCDelayTime:create(0.4)
        ball:runAction(CCRepeatForever:create(CCSequence:createWithTwoActions(
            CCSequence:createWithTwoActions(go, pause),
            CCSequence:createWithTwoActions(back, CCDelayTime:create(0.4)))))
    end
    -- A star that spins, pulses, fades and jumps, all at once.
    local star = CCSprite:createWithSpriteFrameName("star.png")
    star:setPosition(ccp(880, 110))
    scene:addChild(star)
    star:runAction(CCRepeatForever:create(CCRotateBy:create(2, 360)))
    star:runAction(CCRepeatForever:create(CCSequence:createWithTwoActions(CCScaleTo:create(0.5, 1.3), CCScaleTo:create(0.5, 1.0))))
    star:runAction(CCRepeatForever:create(CCSequence:createWithTwoActions(CCTintTo:create(1, 255, 120, 120), CCTintTo:create(1, 255, 255, 255))))
    return screen
end

return M
