#pragma once

namespace elf {

// Told when an intro video has played to its end.
class IVideoView {
public:
    virtual ~IVideoView() = default;
    virtual void playEnd() = 0;
};

} // namespace elf
