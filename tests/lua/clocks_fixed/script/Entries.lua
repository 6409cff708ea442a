-- Under a fixed step of 0.02 s the millisecond and processor clocks a script
-- reads advance by exactly that step between frames, however much work a frame
-- does, and stand still inside a frame; the calendar stays real.
local failures = 0
local function check(cond, what)
    if not cond then
        failures = failures + 1
        print("CHECK FAILED: " .. what)
    end
end

-- Work that takes real processor time, as a loaded machine would.
local function burn(n)
    local x = 0
    for i = 1, n do x = x + math.sin(i) end
    return x
end

local lastMillis, lastCpu
local frames = 0
local scene = CCScene:create()
CCDirector:sharedDirector():runWithScene(scene)
CCDirector:sharedDirector():getScheduler():scheduleScriptFunc(function(dt)
    frames = frames + 1
    local millis, cpu = SystemHelper:currentTimeMillis(), os.clock()
    if lastMillis then
        check(millis - lastMillis == 20, "frame " .. frames .. ": 20 ms between frames, saw " .. (millis - lastMillis))
        check(math.abs(cpu - lastCpu - 0.02) < 1e-9, "frame " .. frames .. ": 0.02 s of processor clock, saw " .. (cpu - lastCpu))
    end
    burn(20000 * (frames % 5 + 1))
    check(SystemHelper:currentTimeMillis() == millis, "the millisecond clock stands still inside a frame")
    check(os.clock() == cpu, "the processor clock stands still inside a frame")
    lastMillis, lastCpu = millis, cpu
    if frames == 30 then
        check(math.abs(os.time() - millis / 1000) < 120, "the calendar and the millisecond clock start together")
        os.exit(failures == 0 and 0 or 1)
    end
end, 0, false)
