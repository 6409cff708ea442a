#pragma once
#include "Extends/node/progress/ElfProgressTimer.h"

namespace elf {

// The gauge of layout documents: its image is named by a resid.
class ProgressNode : public ElfProgressTimer {
public:
    static ProgressNode* create();
    // A new framework image node showing resid becomes the gauge's image.
    void setResid(const char* resid) override;
    // Stops every action of the node, then animates to percentage over seconds.
    void setPercentageInTime(float percentage, float seconds);
};

} // namespace elf
