#pragma once
#include "Extends/node/animate/KeyFrames.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include <string>
#include <vector>

namespace elf {

class ElfNode;
class Interpolator;

class IModifierVector {
public:
    virtual void setFp(float fp) = 0;

protected:
    ~IModifierVector() = default;
};

// A track: keys in frame order driving one named node (retained). The track
// owns its keys: addKey adopts the caller's reference, the track releases it.
class PropertyModifierVector : public engine::Ref, public IModifierVector {
public:
    ~PropertyModifierVector() override;

    virtual void modifier(float fraction, AbstractKeyFrame* a, AbstractKeyFrame* b, ElfNode* target) = 0;
    virtual void modifierWithAnchor(float fraction, AbstractKeyFrame* a, AbstractKeyFrame* b, ElfNode* target) = 0;
    void setFp(float fp) override;
    virtual void setFpWithAnchor(float fp);
    virtual PropertyModifierVector* clone() = 0;

    // False (and nothing kept) for null or a key this track already holds.
    bool addKey(AbstractKeyFrame* key);
    // By frame position, ascending; equal positions may change order.
    void sortVector();
    AbstractKeyFrame* getKeyByIndex(int index) const;
    bool removeKeyByIndex(int index);
    int getSize() const { return int(_keys.size()); }
    void setLastIndex(int index) { _lastIndex = index; }
    int getLastIndex() const { return _lastIndex; }
    void setName(const char* name) { _name = name ? name : ""; }
    const char* getName() const { return _name.c_str(); }
    void setTarget(ElfNode* target);
    ElfNode* getTarget() const;
    // The keys around fp and the fraction between them (through the earlier
    // key's curve); null keys and 0 when the track cannot be sampled.
    float findKeyRangeByFp(float fp, AbstractKeyFrame** a, AbstractKeyFrame** b);

    void translateKeyIndex(int delta, int index, int n);
    void setKeyLoopMode(LoopMode mode, int index, int n);
    void setKeyInter(const Interpolator* inter, int index, int n);

protected:
    PropertyModifierVector() = default;
    // Keys index, index + 1, ... while fewer than n are done and keys remain.
    template <class F>
    void forRange(int index, int n, F f) {
        if (index < 0) return;
        for (int i = index, done = 0; done < n && i < int(_keys.size()); ++i, ++done) f(_keys[size_t(i)]);
    }

    std::vector<AbstractKeyFrame*> _keys; // owned references
    int _lastIndex = -1;
    std::string _name;
    engine::RefPtr<engine::Ref> _target; // an ElfNode
};

// A track of FullPropertyKeyFrame keys.
class FullPropertyModifierVector : public PropertyModifierVector {
public:
    // The caller owns it (not autoreleased).
    static FullPropertyModifierVector* create();
    // Autoreleased, for scripts: whoever keeps it retains it.
    static FullPropertyModifierVector* createForScript();

    void modifier(float fraction, AbstractKeyFrame* a, AbstractKeyFrame* b, ElfNode* target) override;
    void modifierWithAnchor(float fraction, AbstractKeyFrame* a, AbstractKeyFrame* b, ElfNode* target) override;
    // Name, last index and copies of the keys; no target.
    PropertyModifierVector* clone() override;

    void setKeyPos(const engine::Point& pos, int index, int n);
    void translateKeyPos(const engine::Point& delta, int index, int n);
    void setKeyScale(const engine::Point& scale, int index, int n);
    void translateKeyScale(const engine::Point& delta, int index, int n);
    void setKeyRotate(float rotate, int index, int n);
    void translateKeyRotate(float delta, int index, int n);
    void setKeyVisible(bool visible, int index, int n);
    void switchKeyVisible(int index, int n);
    void setKeyAlpha(float alpha, int index, int n);
    void translateKeyAlpha(float delta, int index, int n);
    void setKeyResid(const char* resid, int index, int n);

private:
    template <class F>
    void forFullRange(int index, int n, F f) {
        forRange(index, n, [&](AbstractKeyFrame* k) {
            if (auto* full = dynamic_cast<FullPropertyKeyFrame*>(k)) f(full);
        });
    }
};

} // namespace elf
