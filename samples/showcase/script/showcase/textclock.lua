-- Text and clocks: a name and a password box filled through the platform's text
-- dialog, a paragraph whose coloured word changes a caption (and its frozen copy
-- in a render texture does too), a ticker, a count-down that says "Go!" and a clock.
local ui = require("script.showcase.ui")
local M = {}

local function paragraph(onWord)
    local talk = TalkNode:create()
    talk:setDesignedWidth(400)
    talk:addText("Tap the ")
    talk:addText("coloured word")
    talk:addText(" to change the caption below.")
    local word = StyleRange:create()
    word:setRange(1, 2)
    word:setStyle(1)
    word:setFontSize(26)
    word:setColor(1, 0.75, 0.2, 1)
    word:registerScriptHandler(onWord)
    talk:addStyleRange(word)
    talk:pack()
    return talk
end

function M.build(app)
    local screen = ui.screen(true)
    local scene = screen.scene
    ui.title(scene, ui.text("textclock"))
    local set = XMLFactory:getInstance():create("layout/textclock.xml")
    if not set then
        print("[showcase] layout/textclock.xml did not build")
        return screen
    end
    scene:addChild(set:getRootObject(), 1)

    -- What the boxes hear from the keyboard listener: 1 when editing begins, -2 when it ends.
    local status = LabelNode:create()
    status:setFontSize(22)
    status:setPosition(ccp(-250, 20))
    status:setString("Tap a box to type")
    set:getRootObject():addChild(status)
    for _, name in ipairs({"name", "password"}) do
        local box = set:getInputTextNode(name)
        box:setKeyBoardListener(function(event)
            if event == -2 then
                -- The password itself is never shown, only its length.
                local text = box:getText()
                status:setString(name == "password" and ("password: " .. #text .. " bytes") or (name .. ": " .. text))
                print("[showcase] " .. name .. " entered")
            elseif event == 1 then
                status:setString("Typing the " .. name .. "...")
            end
        end)
    end

    -- An in-scene field: a tap attaches the keyboard, typed keys arrive through the input method.
    local nick = InputTextNode:create("Tap here and type", FontManager:getInstance():getValue("body"), 24, 12)
    nick:setPosition(ccp(230, 20))
    set:getRootObject():addChild(nick)

    -- The count-down says "Go!" from its listener at zero.
    local countdown = set:getTimeNode("countdown")
    local go = LabelNode:create()
    go:setFontSize(40)
    go:setPosition(ccp(400, 170))
    set:getRootObject():addChild(go)
    countdown:addListener(function()
        countdown:setUpdateRate(0)
        countdown:setVisible(false)
        go:setString("Go!")
        print("[showcase] count-down reached zero")
    end)

    -- A live paragraph and its copy frozen into a render texture; both words change the caption.
    local caption = LabelNode:create()
    caption:setFontSize(24)
    caption:setPosition(ccp(0, -170))
    caption:setString("The caption")
    set:getRootObject():addChild(caption)
    local taps = 0
    local function onWord(x, y)
        taps = taps + 1
        caption:setString("Word tapped " .. taps .. " at " .. math.floor(x) .. "," .. math.floor(y))
    end
    local live = paragraph(onWord)
    live:setPosition(ccp(-230, -60))
    set:getRootObject():addChild(live)
    local frozen = paragraph(onWord)
    frozen:setPosition(ccp(230, -60))
    local copy = frozen:compress()
    set:getRootObject():addChild(copy)

    -- The ticker: items enter on the right, one ticker width apart.
    local ticker = set:getNoticeLabelNode("ticker")
    for _, text in ipairs({"Ticker: tap the boxes to type", "Clocks tick in the scene walk", "The copy on the right is a texture"}) do
        local item = LabelNode:create()
        item:setFontSize(24)
        item:setString(text)
        ticker:addChild(item)
    end
    local frame = CCLayerColor:create(ccc4(50, 55, 80, 255), 700, 40)
    frame:setPosition(ccp(ui.W / 2 - 350, ui.H / 2 - 250 - 20))
    scene:addChild(frame, 0)
    return screen
end

return M
