/*
 * Finds the two keys around a frame position and writes the pose between them to a target node.
 * setFp and setFpWithAnchor ask findKeyRangeByFp for the pair and its curved fraction, then hand
 * both to the virtual modifier methods, which do the blending. The search expects keys in
 * ascending frame order, while addKey just appends, so keys added out of order need sortVector
 * before playing. The key editing methods change stored keys only, and the target shows the result
 * at the next setFp.
 */
#include "Extends/node/animate/ModifierVectors.h"
#include "Extends/action/Interpolator.h"
#include "Extends/node/ElfNode.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace engine;

namespace elf {

namespace {

// The fraction of fp between a and b; a zero span holds a.
float fractionBetween(float fp, AbstractKeyFrame* a, AbstractKeyFrame* b) {
    const float span = float(b->frame) - float(a->frame);
    if (span == 0) return 0;
    float f = (fp - float(a->frame)) / span;
    // The segment's first key supplies the curve; without one the fraction stays linear. Between
    // frames 10 and 20, position 15 gives 0.5 before the curve.
    if (a->inter) f = a->inter->getInterpolation(f);
    return f;
}

// Fractions are cut off, so 0.5 gives 127. NaN fails the first test and gives 0.
uint8_t opacityOf(float alpha) {
    float v = alpha * 255.0f;
    // Overshooting curves leave 0..1: hold the edge rather than wrap around.
    if (!(v > 0)) return 0;
    if (v >= 255) return 255;
    return uint8_t(int(v));
}

} // namespace

PropertyModifierVector::~PropertyModifierVector() {
    for (AbstractKeyFrame* k : _keys) k->release();
}

void PropertyModifierVector::setTarget(ElfNode* target) { _target = target; }

// setTarget accepts only an ElfNode, which is what makes this cast down valid.
ElfNode* PropertyModifierVector::getTarget() const { return static_cast<ElfNode*>(_target.get()); }

// On false the reference stays with the caller. A key held twice would be released twice in the
// destructor.
bool PropertyModifierVector::addKey(AbstractKeyFrame* key) {
    if (!key) return false;
    if (std::find(_keys.begin(), _keys.end(), key) != _keys.end()) {
        log("PropertyModifierVector %s: a key is added only once", _name.c_str());
        return false;
    }
    _keys.push_back(key);
    return true;
}

void PropertyModifierVector::sortVector() {
    // std::sort is not stable, so keys on the same frame may change places.
    std::sort(_keys.begin(), _keys.end(), [](AbstractKeyFrame* l, AbstractKeyFrame* r) { return l->frame < r->frame; });
}

AbstractKeyFrame* PropertyModifierVector::getKeyByIndex(int index) const {
    if (index < 0 || index >= int(_keys.size())) return nullptr;
    return _keys[size_t(index)];
}

bool PropertyModifierVector::removeKeyByIndex(int index) {
    if (index < 0 || index >= int(_keys.size())) return false;
    AbstractKeyFrame* key = _keys[size_t(index)];
    // Taken out of the list before its reference is given up; the keys after it move down one
    // index.
    _keys.erase(_keys.begin() + index);
    key->release();
    return true;
}

// Returns the curved fraction and puts the pair in a and b. Both stay null when there is no pair
// to blend, which the callers take as nothing to pose.
float PropertyModifierVector::findKeyRangeByFp(float fp, AbstractKeyFrame** a, AbstractKeyFrame** b) {
    if (a) *a = nullptr;
    if (b) *b = nullptr;
    const int n = int(_keys.size());
    if (n < 2) return 0;
    // An index outside the list means the final key: with 4 keys, -1 gives 3.
    const int i = _lastIndex < 0 || _lastIndex >= n ? n - 1 : _lastIndex;
    if (i <= 0) return 0;
    AbstractKeyFrame* last = _keys[size_t(i)];
    const float c = float(last->frame);
    if (fp > c) {
        switch (last->mode) {
        case RELOOP: {
            const float m = float(2 * last->frame);
            // A track that ends where it starts has nothing to run through.
            if (m <= 0) {
                fp = float(_keys[0]->frame);
                break;
            }
            // With the last key at frame 10, m is 20: position 13 runs back to 7, and 24 is on the
            // way forward again at 4.
            fp = std::fmod(fp, m);
            if (fp > c) fp = m - fp;
            break;
        }
        case STAY: fp = c; break;
        case LOOP:
            if (c <= 0) {
                fp = float(_keys[0]->frame);
                break;
            }
            // With the last key at frame 10, position 13 wraps to 3.
            fp = std::fmod(fp, c);
            break;
        // ENDLESS leaves fp beyond the last key, to be carried on by the fallback below if no pair
        // holds it.
        default: break;
        }
    }
    // Pairs (k - 1, k) up to the last index; never past the end.
    const int lastPair = std::min(i + 1, n - 1);
    for (int k = 1; k <= lastPair; ++k) {
        AbstractKeyFrame* p = _keys[size_t(k - 1)];
        AbstractKeyFrame* q = _keys[size_t(k)];
        // Both ends count, so on a shared key the earlier pair wins: keys at 0, 10 and 20 with fp
        // 10 give the pair 0 and 10 at fraction 1 before the curve.
        if (float(p->frame) <= fp && fp <= float(q->frame)) {
            if (a) *a = p;
            if (b) *b = q;
            return fractionBetween(fp, p, q);
        }
    }
    // Reached when no pair holds fp. With keys at 0, 10 and 20, the last one ENDLESS, position 25
    // gives (25 - 10) / 10 = 1.5 before the curve, so the motion can continue past its end.
    AbstractKeyFrame* p = _keys[size_t(n - 2)];
    if (a) *a = p;
    if (b) *b = last;
    return fractionBetween(fp, p, last);
}

void PropertyModifierVector::setFp(float fp) {
    if (!_target) return;
    AbstractKeyFrame *a = nullptr, *b = nullptr;
    float f = findKeyRangeByFp(fp, &a, &b);
    if (!a || !b) return;
    // Holds the target until all its properties are written, in case a setter leads to its
    // release.
    RefPtr<Ref> keep(_target);
    modifier(f, a, b, getTarget());
}

void PropertyModifierVector::setFpWithAnchor(float fp) {
    if (!_target) return;
    AbstractKeyFrame *a = nullptr, *b = nullptr;
    float f = findKeyRangeByFp(fp, &a, &b);
    if (!a || !b) return;
    RefPtr<Ref> keep(_target);
    modifierWithAnchor(f, a, b, getTarget());
}

// Keys are not sorted again here. Moving only some of them can break the ascending order the
// search needs, and sortVector restores it.
void PropertyModifierVector::translateKeyIndex(int delta, int index, int n) {
    forRange(index, n, [&](AbstractKeyFrame* k) { k->frame += delta; });
}

// Only the mode of the key that ends the track is read during playback.
void PropertyModifierVector::setKeyLoopMode(LoopMode mode, int index, int n) {
    forRange(index, n, [&](AbstractKeyFrame* k) { k->mode = mode; });
}

void PropertyModifierVector::setKeyInter(const Interpolator* inter, int index, int n) {
    forRange(index, n, [&](AbstractKeyFrame* k) { k->inter = inter; });
}

// ---------------------------------------------------------------- full property

FullPropertyModifierVector* FullPropertyModifierVector::create() { return new FullPropertyModifierVector(); }

FullPropertyModifierVector* FullPropertyModifierVector::createForScript() { return autoreleased(create()); }

void FullPropertyModifierVector::modifier(float f, AbstractKeyFrame* ka, AbstractKeyFrame* kb, ElfNode* target) {
    auto* a = dynamic_cast<FullPropertyKeyFrame*>(ka);
    auto* b = dynamic_cast<FullPropertyKeyFrame*>(kb);
    // Keys of another type carry no full pose, so the target is left untouched.
    if (!a || !b || !target) return;
    target->setPosition(Point(a->x + (b->x - a->x) * f, a->y + (b->y - a->y) * f));
    // A plain difference, with no shortest way round: from 350 to 10, a fraction of 0.5 gives 180.
    target->setRotation(a->rotate + (b->rotate - a->rotate) * f);
    target->setScaleX(a->scaleX + (b->scaleX - a->scaleX) * f);
    target->setScaleY(a->scaleY + (b->scaleY - a->scaleY) * f);
    target->setOpacity(opacityOf(a->a + (b->a - a->a) * f));
    // Visibility and resid cannot be blended, so the first key's values hold until the fraction
    // reaches 1. A curve that overshoots can therefore switch them before the second key's frame.
    FullPropertyKeyFrame* shown = f < 1 ? a : b;
    target->setVisible(shown->visible);
    // The same image again would only be looked up again.
    if (std::strcmp(target->getResid(), shown->resid.c_str()) != 0) target->setResid(shown->resid.c_str());
}

void FullPropertyModifierVector::modifierWithAnchor(float f, AbstractKeyFrame* ka, AbstractKeyFrame* kb,
                                                    ElfNode* target) {
    modifier(f, ka, kb, target);
    auto* a = dynamic_cast<FullPropertyKeyFrame*>(ka);
    // The anchor is taken from the first key without blending, so it changes in steps from segment
    // to segment.
    if (a && target) target->setAnchorPoint(Point(a->anchorX, a->anchorY));
}

// Each key is cloned, so edits to the copy leave this track alone, and the copy owns the new
// references. The target is not carried over; the copy must be bound before it can pose anything.
PropertyModifierVector* FullPropertyModifierVector::clone() {
    FullPropertyModifierVector* copy = create();
    copy->_name = _name;
    copy->_lastIndex = _lastIndex;
    for (AbstractKeyFrame* k : _keys) copy->_keys.push_back(k->clone());
    return copy;
}

void FullPropertyModifierVector::setKeyPos(const Point& pos, int index, int n) {
    forFullRange(index, n, [&](FullPropertyKeyFrame* k) {
        k->x = pos.x;
        k->y = pos.y;
    });
}

void FullPropertyModifierVector::translateKeyPos(const Point& delta, int index, int n) {
    forFullRange(index, n, [&](FullPropertyKeyFrame* k) {
        k->x += delta.x;
        k->y += delta.y;
    });
}

void FullPropertyModifierVector::setKeyScale(const Point& scale, int index, int n) {
    forFullRange(index, n, [&](FullPropertyKeyFrame* k) {
        k->scaleX = scale.x;
        k->scaleY = scale.y;
    });
}

// Adds to the scales rather than multiplying them: 1 with a delta of 0.5 becomes 1.5.
void FullPropertyModifierVector::translateKeyScale(const Point& delta, int index, int n) {
    forFullRange(index, n, [&](FullPropertyKeyFrame* k) {
        k->scaleX += delta.x;
        k->scaleY += delta.y;
    });
}

void FullPropertyModifierVector::setKeyRotate(float rotate, int index, int n) {
    forFullRange(index, n, [&](FullPropertyKeyFrame* k) { k->rotate = rotate; });
}

void FullPropertyModifierVector::translateKeyRotate(float delta, int index, int n) {
    forFullRange(index, n, [&](FullPropertyKeyFrame* k) { k->rotate += delta; });
}

void FullPropertyModifierVector::setKeyVisible(bool visible, int index, int n) {
    forFullRange(index, n, [&](FullPropertyKeyFrame* k) { k->visible = visible; });
}

void FullPropertyModifierVector::switchKeyVisible(int index, int n) {
    forFullRange(index, n, [&](FullPropertyKeyFrame* k) { k->visible = !k->visible; });
}

void FullPropertyModifierVector::setKeyAlpha(float alpha, int index, int n) {
    forFullRange(index, n, [&](FullPropertyKeyFrame* k) { k->a = alpha; });
}

// The sum is stored without limits and opacityOf holds it only when posing: 0.8 plus 0.5 is kept
// as 1.3 and shown at opacity 255.
void FullPropertyModifierVector::translateKeyAlpha(float delta, int index, int n) {
    forFullRange(index, n, [&](FullPropertyKeyFrame* k) { k->a += delta; });
}

void FullPropertyModifierVector::setKeyResid(const char* resid, int index, int n) {
    // Null cannot be assigned to a std::string, so it is refused before any key is touched; an
    // empty resid is accepted.
    if (!resid) {
        log("FullPropertyModifierVector::setKeyResid: no resid given");
        return;
    }
    forFullRange(index, n, [&](FullPropertyKeyFrame* k) { k->resid = resid; });
}

} // namespace elf
