#pragma once
#include "engine/base/Ref.h"

namespace elf {

// The style of a run of pieces of a TalkNode, by piece index [begin, end):
// colour, font size, plain (0) / bold (1) / italic (other), and an optional
// script function run when one of the pieces is tapped.
class StyleRange : public engine::Ref {
public:
    static StyleRange* create();
    // Styles every piece that no added range covers.
    static StyleRange* getDefault();
    StyleRange() = default;
    ~StyleRange() override;

    // Inverted values are logged and stored all the same (they cover nothing).
    void setRange(int begin, int end);
    void setColor(float r, float g, float b, float a);
    void setFontSize(float size) { fontSize = size; }
    void setStyle(int s) { style = s; }
    void registerScriptHandler(int handler);
    void unregisterScriptHandler();
    int getScriptHandler() const { return _handler; }
    // Runs the handler with (x, y); nothing without one.
    void executeScriptHandler(float x, float y);

    int beginIndex = 0;
    int endIndex = 100;
    float red = 1, green = 1, blue = 1, alpha = 1;
    float fontSize = 15;
    int style = 0;

private:
    int _handler = 0;
};

} // namespace elf
