#pragma once
#include "Extends/node/LinearLayout2D.h"
#include "Extends/node/text/StyleRange.h"
#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"
#include "engine/input/TouchDelegate.h"
#include <memory>
#include <string>
#include <vector>

namespace engine {
class ElfTouchHandler;
}

namespace elf {

class ElfRenderTexture;

// A wrapping paragraph of text pieces, each styled by the last range added
// over its index; a tap on a piece whose range has a handler runs it with the
// tap position. compress() freezes it into a render texture that keeps
// answering taps from the pieces' saved boxes.
class TalkNode : public LinearLayout2D, public engine::TouchDelegate {
public:
    static TalkNode* create();
    TalkNode();
    ~TalkNode() override;

    void addText(const char* text);
    // Null is ignored; inverted ranges are logged and cover nothing.
    void addStyleRange(StyleRange* range);
    // One label per piece, laid out as a wrapping line; earlier children stay.
    void pack();
    // Index of the piece under a world point: -1 outside the node, -2 on no piece.
    int getChildByTouch(const engine::Point& point);
    void saveChildrenAsBox();
    ElfRenderTexture* compress();

    // The style of piece i (the default range where none was added).
    StyleRange* getStyleOfPiece(int index) const;
    int getPieceCount() const { return static_cast<int>(_texts.size()); }

    void setPriorityLevel(int priority) { _priorityLevel = priority; }
    int getPriorityLevel() const { return _priorityLevel; }
    void setTouchEnable(bool enable) { _touchEnable = enable; }
    bool getTouchEnable() const { return _touchEnable; }
    bool hasSavedBoxes() const { return _savedPositions != nullptr; }

    void onEnter() override;
    void onExit() override;
    void visit() override;
    bool elfTouchBegan(engine::Touch* touch, engine::Event* event) override;
    bool elfTouchMoved(engine::Touch* touch, engine::Event* event) override;
    bool elfTouchEnded(engine::Touch* touch, engine::Event* event) override;
    bool elfTouchCancelled(engine::Touch* touch, engine::Event* event) override;

private:
    void rebuildStyles();
    bool finishTouch(engine::Touch* touch);
    bool hasHandler(int piece) const;

    std::vector<StyleRange*> _styles; // index = piece; each retained by _ranges or the default
    std::vector<std::string> _texts;
    engine::RefPtr<engine::Array> _ranges;
    std::unique_ptr<std::vector<engine::Point>> _savedPositions;
    std::unique_ptr<std::vector<engine::Size>> _savedSizes;
    int _priorityLevel = 128;
    bool _touchEnable = true;
    int _touchedPiece = -1;
    engine::Point _touchStart;
    engine::ElfTouchHandler* _handler = nullptr; // owned by the dispatcher while in the running scene
};

} // namespace elf
