-- Services: stored settings that survive the run, sound effects and music.
local ui = require("script.showcase.ui")
local M = {}

function M.build(app)
    local screen = ui.screen()
    local scene = screen.scene
    ui.title(scene, ui.text("services"))

    -- Every visit of this screen is counted in the stored settings.
    local settings = CCUserDefault:sharedUserDefault()
    local visits = settings:getIntegerForKey("showcaseVisits", 0) + 1
    settings:setIntegerForKey("showcaseVisits", visits)
    settings:flush()
    local count = ui.label("visits of this screen, kept in the settings: " .. visits, 26, ccc3(220, 230, 255))
    count:setPosition(ccp(ui.W / 2, 470))
    scene:addChild(count)

    local audio = SimpleAudioEngine:sharedEngine()
    local status = ui.label("", 22, ccc3(200, 200, 230))
    status:setPosition(ccp(ui.W / 2, 200))
    scene:addChild(status)
    ui.button(screen, "play a sound", ui.W / 2 - 140, 340, function()
        local id = audio:playEffect("sounds/blip.wav")
        status:setString("effect id " .. tostring(id))
    end, 240)
    ui.button(screen, "music on/off", ui.W / 2 + 140, 340, function()
        if audio:isBackgroundMusicPlaying() then
            audio:stopBackgroundMusic()
            status:setString("music stopped")
        else
            audio:playBackgroundMusic("sounds/blip.wav", true)
            status:setString("music playing: " .. tostring(audio:isBackgroundMusicPlaying()))
        end
    end, 240)
    return screen
end

return M
