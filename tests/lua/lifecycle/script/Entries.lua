-- Background then foreground: the lifecycle listener sees 1 then 2, and "Sync"
-- reaches the handler checked in as "Entries".
local seen = {}
SystemHelper:setListener(function(state)
    table.insert(seen, "state " .. tostring(state))
    return 0
end)
LuaCaller:getInstance():checkIn("Entries", function(message)
    table.insert(seen, "entries " .. tostring(message))
    return 0
end)
local director = CCDirector:sharedDirector()
director:runWithScene(CCScene:create())
local frames = 0
director:getScheduler():scheduleScriptFunc(function()
    frames = frames + 1
    if frames == 20 then
        local got = table.concat(seen, ", ")
        print("lifecycle: " .. got)
        if got == "state 1, state 2, entries Sync" then os.exit(0) end
        print("CHECK FAILED: expected state 1, state 2, entries Sync")
        os.exit(1)
    end
end, 0, false)
