#pragma once
#include "Extends/node/ElfNode.h"
#include "app/ElfFunc.h"
#include "engine/renderer/ShaderProgram.h"
#include <string>
#include <vector>

namespace elf {

// Flip-book of resids shown by the node itself at a fixed frame delay, for a
// limited duration or for ever. Unless auto free is set, every frame's image
// is loaded when its resid is added and held, so switching never loads.
class SimpleAnimateNode : public ElfNode {
public:
    static SimpleAnimateNode* create();
    SimpleAnimateNode();
    ~SimpleAnimateNode() override;

    void start();
    // Shows the stop frame (hides the node when there is none), pauses and
    // fires the listener.
    void stop();
    void reset();

    void addResidToArray(const char* resid);
    void clearResidArray();
    int getResidArraySize() const { return int(_resids.size()); }
    const char* getResidByIndex(int index) const;
    void setCurrentIndex(int index);
    int getCurrentIndex() const { return _currentIndex; }

    void setFrameDelay(float delay) { _frameDelay = delay; }
    float getFrameDelay() const { return _frameDelay; }
    void setPaused(bool paused) { _paused = paused; }
    bool getPaused() const { return _paused; }
    void setAutoFree(bool autoFree) { _autoFree = autoFree; }
    bool getAutoFree() const { return _autoFree; }
    void setDuration(float duration) { _duration = duration; }
    float getDuration() const { return _duration; }
    void setLoops(float loops) { _duration = float(_resids.size()) * _frameDelay * loops; }
    // A jump by the difference: the next update steps the frames it covers.
    void setProgress(float progress);
    float getProgress() const { return _progress; }
    void setRemainProgress(float remain) { _remainProgress = remain; }
    float getRemainProgress() const { return _remainProgress; }
    float getLoopTime() const { return float(_resids.size()) * _frameDelay; }
    void setStayFrameIndex(int index) { _stopIndex = index; }
    int getStayFrameIndex() const { return _stopIndex; }
    engine::Array* getPreloaded() const { return _preloaded.get(); }

    void setListener(int handler);
    void setListenerFunc(engine::FiniteTimeAction* callFunc);
    ElfFunc* getListener() const { return _listener.get(); }

    // Neither file: the standard program. Fragment only: cached under the
    // fragment file's name. Both: a new program of their own.
    void setShaderVertFrag(const char* vertexFile, const char* fragmentFile);

    void reload() override;
    // A program of setShaderVertFrag stays across texture changes.
    void setTexture(engine::Texture2D* texture) override;
    void setVisible(bool visible) override;
    void update(float dt) override;

private:
    void step(float x);

    std::vector<std::string> _resids;
    int _currentIndex = 0;
    float _frameDelay = 0.1f;
    bool _paused = false;
    float _progress = 0;
    float _remainProgress = 0;
    float _duration = -1.0f;
    int _stopIndex = -1;
    engine::RefPtr<ElfFunc> _listener;
    bool _autoFree = false;
    engine::RefPtr<engine::Array> _preloaded;
    engine::RefPtr<engine::ShaderProgram> _customProgram;
};

} // namespace elf
