-- A tap replayed from the timeline reaches a layer's script touch handler in GL points.
local director = CCDirector:sharedDirector()
local scene = CCScene:create()
local button = CCLayerColor:create(ccc4(0, 128, 255, 255), 200, 100)
button:setPosition(ccp(100, 400)) -- covers x 100..300, y 400..500 (GL, origin bottom left)
scene:addChild(button)
local layer = CCLayer:create()
local began, ended = nil, nil
layer:registerScriptTouchHandler(function(event, x, y)
    if event == "began" then
        began = {x, y}
        return x >= 100 and x <= 300 and y >= 400 and y <= 500
    elseif event == "ended" then
        ended = {x, y}
    end
    return 0
end, false, 0, true)
layer:setTouchEnabled(true)
scene:addChild(layer)
director:runWithScene(scene)
local frames = 0
director:getScheduler():scheduleScriptFunc(function()
    frames = frames + 1
    if ended then
        -- window (150, 170) from the top left of a 640-high frame is GL (150, 470)
        local ok = math.abs(began[1] - 150) < 0.01 and math.abs(began[2] - 470) < 0.01 and
                   math.abs(ended[1] - 160) < 0.01 and math.abs(ended[2] - 465) < 0.01
        if not ok then print(string.format("CHECK FAILED: began %s,%s ended %s,%s", began[1], began[2], ended[1], ended[2])) end
        os.exit(ok and 0 or 1)
    end
    if frames > 40 then
        print("CHECK FAILED: the tap never arrived")
        os.exit(1)
    end
end, 0, false)
