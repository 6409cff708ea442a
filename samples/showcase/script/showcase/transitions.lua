-- Scene transitions: each button shows the next screen through one kind.
local ui = require("script.showcase.ui")
local M = {}

local kinds = {
    {"fade", "CCTransitionFade"}, {"cross-fade", "CCTransitionCrossFade"},
    {"move in", "CCTransitionMoveInL"}, {"slide in", "CCTransitionSlideInR"},
    {"flip x", "CCTransitionFlipX"}, {"zoom flip", "CCTransitionZoomFlipAngular"},
    {"rotate zoom", "CCTransitionRotoZoom"}, {"jump zoom", "CCTransitionJumpZoom"},
    {"shrink grow", "CCTransitionShrinkGrow"}, {"split cols", "CCTransitionSplitCols"},
    {"split rows", "CCTransitionSplitRows"}, {"turn off tiles", "CCTransitionTurnOffTiles"},
    {"fade tiles up", "CCTransitionFadeUp"}, {"fade tiles TR", "CCTransitionFadeTR"},
}

local function make(app, index)
    local screen = ui.screen()
    local scene = screen.scene
    ui.title(scene, ui.text("transitions"))
    local colors = {ccc4(60, 30, 80, 255), ccc4(20, 70, 60, 255), ccc4(80, 50, 20, 255)}
    local tint = CCLayerColor:create(colors[index % #colors + 1])
    scene:addChild(tint, -5)
    for i, k in ipairs(kinds) do
        local col, row = (i - 1) % 4, math.floor((i - 1) / 4)
        ui.button(screen, k[1], 150 + col * 220, 480 - row * 90, function()
            local cls = _G[k[2]]
            local nextScreen = make(app, index + 1)
            ui.backButton(nextScreen, function() app.back() end)
            ui.enableButtons(nextScreen)
            if cls then
                CCDirector:sharedDirector():replaceScene(cls:create(0.8, nextScreen.scene))
            else
                print("[showcase] " .. k[2] .. " is not available")
                CCDirector:sharedDirector():replaceScene(nextScreen.scene)
            end
        end, 200)
    end
    return screen
end

function M.build(app)
    return make(app, 0)
end

return M
