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
    {name = "layout", title = "layout"},
    {name = "effects", title = "effects"},
    {name = "services", title = "services"},
    {name = "curves", title = "curves"},
    {name = "gestures", title = "gestures"},
    {name = "controllers", title = "controllers"},
    {name = "containers", title = "containers"},
    {name = "keyframes", title = "keyframes"},
    {name = "network", title = "network"},
    {name = "lists", title = "lists"},
    {name = "flash", title = "flash"},
    {name = "textclock", title = "textclock"},
    {name = "dials", title = "dials"},
}

local function transitionTo(scene, kind)
    local t = kind and kind(0.4, scene)
    if t then director:replaceScene(t) else director:replaceScene(scene) end
end

-- The menu comes from layout/menu.xml; its buttons are named "btn_<screen>".
function app.menu()
    local screen = ui.screen(true)
    ui.title(screen.scene, ui.text("title"))
    local set = XMLFactory:getInstance():create("layout/menu.xml")
    local layer = set and set:getElfLayer("#screen")
    if not layer then
        print("[showcase] layout/menu.xml did not build")
        return screen
    end
    screen.scene:addChild(layer)
    for _, s in ipairs(app.screens) do
        local node = set:getElfNode("btn_" .. s.name)
        if node then
            ui.documentButton(screen, node, ui.text(s.title), function() app.open(s.name) end)
        end
    end
    local hint = ui.label("tap a button", 20, ccc3(170, 170, 200))
    hint:setPosition(ccp(ui.W / 2, 40))
    screen.scene:addChild(hint)
    ui.enableButtons(screen)
    return screen
end

-- Each screen switch collects the script garbage in full: the collector lets
-- its heap grow to twice what is live before it finishes a cycle, and the
-- garbage of the screens left behind raised the game's peak memory tour
-- after tour (about 3 MiB over 20,000 frames of the tour).
function app.open(name)
    collectgarbage("collect")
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
    collectgarbage("collect")
    app.current = "menu"
    local screen = app.menu()
    transitionTo(screen.scene, CCTransitionSlideInL and function(t, s) return CCTransitionSlideInL:create(t, s) end)
end

function app.start()
    app.current = "menu"
    director:runWithScene(app.menu().scene)
end

return app
