-- The boot ran us: the engine's classes are there under their script names and
-- the library's statics answer.
local failures = 0
local function check(cond, what)
    if not cond then
        failures = failures + 1
        print("CHECK FAILED: " .. what)
    end
end

for _, name in ipairs({"CCObject", "CCNode", "CCSprite", "CCScene", "CCLayer", "CCLayerColor", "CCDirector",
                       "CCScheduler", "CCArray", "CCDictionary", "CCString", "CCFileUtils", "SystemHelper",
                       "DirectorHelper", "LuaCaller", "FontManager", "LanguageManager"}) do
    check(_G[name] ~= nil, name .. " is bound")
end

local director = CCDirector:sharedDirector()
local size = director:getWinSize()
check(size.width == 960 and size.height == 640, "window is 960x640 points")
check(LanguageManager:getInstance():getValue("@title") == "title", "a missing table gives the key")

local scene = CCScene:create()
local node = CCNode:create()
node:setPosition(ccp(10, 20))
scene:addChild(node, 3, 7)
check(scene:getChildByTag(7) == node, "the same object comes back as the same value")
check(node:getZOrder() == 3, "z-order kept")
director:runWithScene(scene)

local frames = 0
director:getScheduler():scheduleScriptFunc(function(dt)
    frames = frames + 1
    if frames == 3 then
        check(node:isRunning(), "node runs with its scene")
        check(math.abs(dt - 1 / 60) < 1e-4, "headless runs step 1/60 s")
        os.exit(failures == 0 and 0 or 1)
    end
end, 0, false)
