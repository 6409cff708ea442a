-- Small helpers the screens share: text, buttons that react to taps, a back button.
local ui = {}

ui.W, ui.H = 960, 640

function ui.text(s)
    return LanguageManager:getInstance():getValue(s)
end

function ui.label(text, size, color)
    local label = CCLabelTTF:create(text, FontManager:getInstance():getValue("body"), size or 28)
    if color then label:setColor(color) end
    return label
end

function ui.background(scene)
    local bg = CCLayerColor:create(ccc4(28, 32, 48, 255))
    scene:addChild(bg, -10)
    return bg
end

function ui.title(scene, text)
    local t = ui.label(text, 40, ccc3(255, 230, 150))
    t:setPosition(ccp(ui.W / 2, ui.H - 50))
    scene:addChild(t, 5)
    return t
end

-- A screen: its scene and the buttons on it.
function ui.screen(framework)
    -- Framework screens run on an ElfScene, whose per-frame walk drives framework nodes.
    local screen = {scene = framework and ElfScene:create() or CCScene:create(), buttons = {}}
    ui.background(screen.scene)
    return screen
end

-- Buttons are sprites with a label; one touch layer per screen finds the one tapped.
function ui.button(screen, text, x, y, onTap, width)
    local parent = screen.scene
    local b = CCSprite:createWithSpriteFrameName("button.png")
    b:setPosition(ccp(x, y))
    if width then b:setScaleX(width / 160) end
    local l = ui.label(text, 24, ccc3(255, 255, 255))
    l:setPosition(ccp(x, y))
    parent:addChild(b, 1)
    parent:addChild(l, 2)
    table.insert(screen.buttons, {sprite = b, onTap = onTap, name = text})
    return b
end

-- A button that a layout document placed: an ElfNode showing "button.png".
-- Its caption goes on the screen above it, so the button's scale leaves the text alone.
function ui.documentButton(screen, node, text, onTap)
    local l = ui.label(text, 24, ccc3(255, 255, 255))
    l:setPosition(node:convertToWorldSpaceAR(ccp(0, 0)))
    screen.scene:addChild(l, 50)
    table.insert(screen.buttons, {node = node, onTap = onTap, name = text})
    return node
end

local function hit(sprite, x, y)
    local bb = sprite:boundingBox()
    return x >= bb.origin.x and x <= bb.origin.x + bb.size.width and y >= bb.origin.y and y <= bb.origin.y + bb.size.height
end

-- Makes the buttons of `scene` tappable: press shows the pressed frame, release on the same button taps it.
function ui.enableButtons(screen)
    local layer = CCLayer:create()
    local pressed = nil
    local pressedFrame = CCSpriteFrameCache:sharedSpriteFrameCache():spriteFrameByName("button_pressed.png")
    local normalFrame = CCSpriteFrameCache:sharedSpriteFrameCache():spriteFrameByName("button.png")
    layer:registerScriptTouchHandler(function(event, x, y)
        if event == "began" then
            for _, b in ipairs(screen.buttons) do
                if b.node and b.node:isTouchInSize(x, y) then
                    pressed = b
                    b.node:setResid("button_pressed.png")
                    return true
                elseif b.sprite and hit(b.sprite, x, y) then
                    pressed = b
                    b.sprite:setDisplayFrame(pressedFrame)
                    return true
                end
            end
            return false
        elseif event == "ended" or event == "cancelled" then
            local b = pressed
            pressed = nil
            if b then
                local inside
                if b.node then
                    b.node:setResid("button.png")
                    inside = b.node:isTouchInSize(x, y)
                else
                    b.sprite:setDisplayFrame(normalFrame)
                    inside = hit(b.sprite, x, y)
                end
                if event == "ended" and inside then
                    print("[showcase] tapped " .. tostring(b.name or "button"))
                    b.onTap()
                end
            end
        end
        return 0
    end, false, 0, true)
    layer:setTouchEnabled(true)
    -- The back key (Escape in a window) does what the back button does.
    layer:registerScriptKeypadHandler(function(event)
        if event == "backClicked" and screen.onBack then
            print("[showcase] back key")
            screen.onBack()
        end
        return 0
    end)
    layer:setKeypadEnabled(true)
    screen.scene:addChild(layer, 100)
    return layer
end

function ui.backButton(screen, goBack)
    screen.onBack = goBack
    ui.button(screen, ui.text("back"), 90, ui.H - 50, goBack, 140)
end

return ui
