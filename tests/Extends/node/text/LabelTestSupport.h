#pragma once
#include "ElfTestSupport.h"
#include "Extends/converter/NodeSet.h"
#include "Extends/converter/XMLDocumentReader.h"
#include "Extends/converter/XMLFactory.h"
#include "app/FontManager.h"
#include "app/LanguageManager.h"
#include "engine/platform/FileUtils.h"
#include <tinyxml.h>
#include <memory>
#include <string>

namespace elf_testing {

// Labels with the test font map ("Helvetica" -> "DejaVu Sans", "title" ->
// "DejaVu Sans Mono") and language table ("hello" -> "你好"); documents are
// built from text through the factory.
class LabelTest : public ElfTest {
protected:
    void SetUp() override {
        ElfTest::SetUp();
        engine::FileUtils::getInstance()->addSearchPath(ELF_SOURCE_DIR "/tests/fixtures/text", true);
        elf::FontManager::getInstance()->setFontMap("config/LabelFonts.plist");
        elf::LanguageManager::getInstance()->setMap("config/LabelTexts.plist");
        elf::XMLFactory::setConvertScaleFactor(1.0f);
    }
    void TearDown() override {
        elf::FontManager::getInstance()->setFontMap("");
        elf::LanguageManager::getInstance()->setMap("");
        elf::XMLFactory::setConvertScaleFactor(1.0f);
        ElfTest::TearDown();
    }
    // The node named "n" of a one-element document.
    template <class T>
    T* build(const std::string& element) {
        doc.reset(elf::XMLDocumentReader::parse(element.data(), element.size(), "label.xml"));
        if (!doc) return nullptr;
        elf::NodeSet* set = elf::XMLFactory::getInstance()->createWithElement(doc->RootElement());
        return set ? dynamic_cast<T*>(set->getCCNode("n")) : nullptr;
    }
    std::unique_ptr<TiXmlDocument> doc;
};


} // namespace elf_testing
