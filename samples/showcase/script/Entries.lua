-- The showcase: a menu of what the framework can do, one screen per capability.
local director = CCDirector:sharedDirector()
DirectorHelper:setDesignResolutionSize(960, 640)
CCSpriteFrameCache:sharedSpriteFrameCache():addSpriteFramesWithFile("images/showcase.plist")

local app = require("script.showcase.app")

-- The host says "Sync" when the game comes back to the foreground.
LuaCaller:getInstance():checkIn("Entries", function(message)
    print("[showcase] Entries got " .. tostring(message))
    return 0
end)
SystemHelper:setListener(function(state)
    print("[showcase] lifecycle " .. tostring(state))
    return 0
end)

-- The controller manager hands its root scene to the director first; the menu
-- then runs above it, and the controllers screen switches to it.
VeskControllerManager:getInstance()

app.start()
