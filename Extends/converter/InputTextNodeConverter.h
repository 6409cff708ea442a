/*
 * Declares the edit box converter and its static keyboard word lookups, which work without an
 * instance.
 */
#pragma once
#include "Extends/converter/ElfNodeConverter.h"

namespace elf {

// Builds an ElfEditBox.
class InputTextNodeConverter : public ElfNodeConverter {
public:
    InputTextNodeConverter();
    engine::Node* createNode(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
    void setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) override;

    // The keyboard words; -1 for any other word.
    static int inputMode(const char* word);
    static int inputFlag(const char* word);
    static int returnType(const char* word);
    // Position 0 is a known word, so the test is for at least 0: "EditBoxInputModeAny" returns 0
    // and counts as valid.
    static bool isInputModeWord(const char* word) { return inputMode(word) >= 0; }
    static bool isInputFlagWord(const char* word) { return inputFlag(word) >= 0; }
    static bool isReturnTypeWord(const char* word) { return returnType(word) >= 0; }
};

} // namespace elf
