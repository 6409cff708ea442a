-- With --real-clocks under a fixed step, the processor and millisecond clocks
-- are the system's: they move inside a frame while the frame works.
local failures = 0
local function check(cond, what)
    if not cond then
        failures = failures + 1
        print("CHECK FAILED: " .. what)
    end
end

local scene = CCScene:create()
CCDirector:sharedDirector():runWithScene(scene)
CCDirector:sharedDirector():getScheduler():scheduleScriptFunc(function(dt)
    check(math.abs(dt - 0.02) < 1e-6, "the frame step stays fixed")
    local cpu, millis = os.clock(), SystemHelper:currentTimeMillis()
    local x, rounds = 0, 0
    -- Bounded: a clock that never moves fails instead of hanging.
    while (os.clock() == cpu or SystemHelper:currentTimeMillis() == millis) and rounds < 2e8 do
        x = x + math.sin(rounds)
        rounds = rounds + 1
    end
    check(os.clock() > cpu, "the processor clock moves inside a frame")
    check(SystemHelper:currentTimeMillis() > millis, "the millisecond clock moves inside a frame")
    os.exit(failures == 0 and 0 or 1)
end, 0, false)
