/*
 * Picks an image from the elapsed time on every update and shows it on an ElfNode. The node is
 * looked up at start and dropped at stop, where the optional stop image is applied first. With a
 * target of another type, update and stop leave the node alone.
 */
#include "Extends/action/ElfAnimateAction.h"
#include "Extends/node/ElfNode.h"
#include "engine/base/Assert.h"
#include <cmath>
#include <cstring>

using namespace engine;

namespace elf {

ElfAnimateAction* ElfAnimateAction::create(float duration) {
    auto* a = new ElfAnimateAction();
    if (a->initWithDuration(duration)) return autoreleased(a);
    delete a;
    return nullptr;
}

void ElfAnimateAction::addResid(const char* resid) {
    if (resid) _resids.emplace_back(resid);
}

// The text "NULL" is the marker for no stop image, so passing null switches the stop image off.
void ElfAnimateAction::setStopResid(const char* resid) { _stopResid = resid ? resid : "NULL"; }

ElfAnimateAction* ElfAnimateAction::copy() {
    ElfAnimateAction* a = create(_duration);
    a->_frameDelay = _frameDelay;
    a->_stopResid = _stopResid;
    a->_resids = _resids;
    return a;
}

void ElfAnimateAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _node = dynamic_cast<ElfNode*>(target);
    if (!_node) ENGINE_ASSERT(false, "ElfAnimateAction target must be a ElfNode!");
}

void ElfAnimateAction::update(float) {
    if (!_node) return;
    const double n = static_cast<double>(_resids.size());
    const double cycle = n * _frameDelay;
    // Written as a negated test so that NaN returns too. It also catches an empty list and a zero
    // delay before the division.
    if (!(cycle > 0)) return;
    // Elapsed seconds, not t: the frames loop for the whole duration.
    const double index = std::floor(std::fmod(static_cast<double>(_elapsed), cycle) / _frameDelay);
    if (index < 0 || index >= n) return;
    const std::string& resid = _resids[static_cast<size_t>(index)];
    // Sets the image only when it changes, not on every update within a frame.
    if (std::strcmp(_node->getResid(), resid.c_str()) != 0) _node->setResid(resid.c_str());
}

void ElfAnimateAction::stop() {
    if (_node && _stopResid != "NULL") _node->setResid(_stopResid.c_str());
    _node = nullptr;
    ActionInterval::stop();
}

} // namespace elf
