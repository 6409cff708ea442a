-- Script-driven sprites: BUNNIES sprites of one 16x16 white image, placed by
-- the same seeded generator as the peer engine's bunnymark, each moved and
-- bounced by this script every frame at 960x640. After 30 warm-up frames it
-- measures wall and processor milliseconds per frame over the rest of FRAMES
-- (default 300) and prints one line, then quits. Run it with --real-clocks:
-- under a fixed step the clocks would read the step, not the machine.
local N = tonumber(os.getenv("BUNNIES") or "10000")
local FRAMES = tonumber(os.getenv("FRAMES") or "300")
local WARMUP = 30

local okSocket, socket = pcall(require, "socket")
local function wallSeconds()
    if okSocket then return socket.gettime() end
    return SystemHelper:currentTimeMillis() / 1000
end

local director = CCDirector:sharedDirector()
director:setAnimationInterval(0) -- a window runs as fast as it can too
director:setDisplayStats(false) -- the peer draws no statistics either
local size = director:getWinSize()
local W, H = size.width, size.height

local scene = CCScene:create()
local layer = CCLayer:create()
scene:addChild(layer)

local bunnies = {}
local seed = 1
local function rnd()
    seed = (seed * 1103515245 + 12345) % 2147483648
    return seed / 2147483648
end
for i = 1, N do
    local b = { x = rnd() * W, y = rnd() * H, vx = rnd() * 4 - 2, vy = rnd() * 4 - 2 }
    b.sprite = CCSprite:create("images/white16.png")
    b.sprite:setAnchorPoint(ccp(0, 0))
    b.sprite:setPosition(b.x, b.y)
    layer:addChild(b.sprite)
    bunnies[i] = b
end
director:runWithScene(scene)

local frame, t0, w0, draws = 0, nil, nil, 0
director:getScheduler():scheduleScriptFunc(function()
    for i = 1, N do
        local b = bunnies[i]
        b.x = b.x + b.vx; b.y = b.y + b.vy
        if b.x < 0 or b.x > W then b.vx = -b.vx end
        if b.y < 0 or b.y > H then b.vy = -b.vy end
        b.sprite:setPosition(b.x, b.y)
    end
    frame = frame + 1
    if frame > WARMUP + 1 then draws = draws + director:getLastDrawCalls() end
    if frame == WARMUP then t0 = os.clock(); w0 = wallSeconds() end
    if frame == FRAMES then
        local n = FRAMES - WARMUP
        print(string.format("elf bunnymark: %d quads, %.3f ms wall and %.3f ms CPU per frame over %d frames, %d draw calls per frame",
            N, (wallSeconds() - w0) * 1000 / n, (os.clock() - t0) * 1000 / n, n, math.floor(draws / (n - 1) + 0.5)))
        io.stdout:flush()
        os.exit(0)
    end
end, 0, false)
