/*
 * Adds elapsed milliseconds to a raw counter and derives the progress from it: calcProgress folds
 * the counter by the loop mode into a fraction, bends that through the interpolator and rounds it
 * onto the range. count and setProgress end there; the loop setters do not, so a new range or mode
 * shows only after the next calculation. reset writes both values directly, without the curve.
 */
#include "Extends/node/animate/MotionCounter.h"
#include "Extends/action/InterHelper.h"

#include <climits>
#include <cmath>

namespace elf {

MotionCounter* MotionCounter::create() { return engine::autoreleased(new MotionCounter()); }

MotionCounter::MotionCounter() : _inter(InterHelper::getInterpolator("Linear")) {}

void MotionCounter::setInterType(const Interpolator* inter) {
    if (inter) _inter = inter;
}

void MotionCounter::count(int ms) {
    long long c = (long long)_counter + ms;
    // Clamps the 64-bit sum, so a counter at INT_MAX stays there instead of overflowing.
    _counter = int(c > INT_MAX ? INT_MAX : c < INT_MIN ? INT_MIN : c);
    calcProgress();
}

void MotionCounter::calcProgress() {
    const long long span = (long long)_loopEnd - _loopStart;
    float c = 0;
    // An empty range has nowhere to go: it holds its start.
    if (span != 0) {
        switch (_loopMode) {
        case LOOP:
            // With a span of -1 the modulus below would be zero.
            if (span + 1 == 0) break;
            _counter = int(_counter % (span + 1));
            c = float(_counter) / float(span);
            break;
        case RELOOP:
            // With a span of 5000, a counter of 7500 gives 1.5, which folds back to 0.5.
            _counter = int(_counter % (2 * span + 1));
            c = float(_counter) / float(span);
            if (_counter > span) c = 2 - c;
            break;
        case STAY:
            if (_counter > span) _counter = int(span);
            c = float(_counter) / float(span);
            break;
        case ENDLESS: c = float(_counter) / float(span); break;
        default: c = 0; break;
        }
    }
    double v = std::round(double(float(span) * _inter->getInterpolation(c)));
    double p = double(_loopStart) + v;
    _progress = int(p > INT_MAX ? INT_MAX : p < INT_MIN ? INT_MIN : p);
}

void MotionCounter::setProgress(int p) {
    if (p == _progress) return;
    _counter = p;
    calcProgress();
}

void MotionCounter::reset() {
    _counter = _loopStart;
    _progress = _loopStart;
}

} // namespace elf
