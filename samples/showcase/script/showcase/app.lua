-- The menu and the list of screens.
local ui = require("script.showcase.ui")
local app = {}

local director = CCDirector:sharedDirector()

-- Every capability gets a module script/showcase/<name>.lua with build(app) -> screen.
app.screens = {
    {name = "sprites", title = "sprites"},
    {name = "actions", title = "actions"},
    {name = "transitions", title = "transitions"},
    {name = "labels", title = "labels"},
    {name = "framework", title = "framework"},
}

local function transitionTo(scene, kind)
    local t = kind and kind(0.4, scene)
    if t then director:replaceScene(t) else director:replaceScene(scene) end
end

function app.menu()
    local screen = ui.screen()
    ui.title(screen.scene, ui.text("title"))
    local logo = CCSprite:create("images/logo.png")
    logo:setPosition(ccp(ui.W / 2, ui.H - 150))
    screen.scene:addChild(logo)
    for i, s in ipairs(app.screens) do
        local col, row = (i - 1) % 2, math.floor((i - 1) / 2)
        ui.button(screen, ui.text(s.title), ui.W / 2 - 130 + col * 260, 330 - row * 80, function()
            app.open(s.name)
        end, 220)
    end
    local hint = ui.label("tap a button", 20, ccc3(170, 170, 200))
    hint:setPosition(ccp(ui.W / 2, 60))
    screen.scene:addChild(hint)
    ui.enableButtons(screen)
    return screen
end

function app.open(name)
    local ok, mod = pcall(require, "script.showcase." .. name)
    if not ok then
        print("[showcase] cannot open " .. name .. ": " .. tostring(mod))
        return
    end
    local screen = mod.build(app)
    ui.backButton(screen, function() app.back() end)
    ui.enableButtons(screen)
    app.current = name
    transitionTo(screen.scene, CCTransitionFade and function(t, s) return CCTransitionFade:create(t, s) end)
end

function app.back()
    app.current = "menu"
    local screen = app.menu()
    transitionTo(screen.scene, CCTransitionSlideInL and function(t, s) return CCTransitionSlideInL:create(t, s) end)
end

function app.start()
    app.current = "menu"
    director:runWithScene(app.menu().scene)
end

return app
