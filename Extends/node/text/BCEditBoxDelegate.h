#pragma once
#include <string>

namespace elf {
class ElfEditBox;
}

namespace engine {
namespace extension {

// What an edit box tells its delegate while it is edited.
class BCEditBoxDelegate {
public:
    virtual ~BCEditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(elf::ElfEditBox* box) { (void)box; }
    virtual void editBoxEditingDidEnd(elf::ElfEditBox* box) { (void)box; }
    virtual void editBoxTextChanged(elf::ElfEditBox* box, const std::string& text) { (void)box; (void)text; }
    virtual void editBoxReturn(elf::ElfEditBox* box) = 0;
};

} // namespace extension
} // namespace engine
