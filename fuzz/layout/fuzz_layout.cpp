// Layout documents from untrusted bytes: parsed, built through the factory's
// two passes and linted, with every object freed again before the next input.
//
//   fuzz_layout -dict=fuzz/layout/layout.dict -close_fd_mask=2 NEW_CORPUS fuzz/layout/corpus
//
// (-close_fd_mask=2 keeps the log lines of bad documents off the console.)
#include "Extends/converter/LayoutChecker.h"
#include "Extends/converter/NodeSet.h"
#include "Extends/converter/XMLDocumentReader.h"
#include "Extends/converter/XMLFactory.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/view/GLView.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace {

engine::HeadlessGLView* sView = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Nodes compile their shaders on creation, so there has to be a context.
    sView = engine::HeadlessGLView::create(64, 64);
    if (!sView) {
        std::fprintf(stderr, "fuzz_layout: no headless GL\n");
        return 1;
    }
    sView->makeCurrent();
    engine::Director::getInstance()->setOpenGLView(sView);
    engine::FileUtils::getInstance()->addSearchPath(ELF_FUZZ_FIXTURES, true);
    elf::XMLFactory::setConvertScaleFactor(1.0f);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    {
        std::unique_ptr<TiXmlDocument> doc(elf::XMLDocumentReader::parse(text, size, "fuzz.xml"));
        if (doc) {
            // The switches change which converters run; take them from the input.
            elf::XMLFactory::setManifestToLayerOrScene((size & 1) == 0);
            elf::XMLFactory::setReverseChildrenEnable((size & 2) != 0);
            elf::XMLFactory* factory = elf::XMLFactory::getInstance();
            engine::RefPtr<elf::NodeSet> set(factory->createWithElement(doc->RootElement()));
            // Keep the root alive past the drain, as a caller would, then let go.
            engine::RefPtr<engine::Ref> root(set ? set->getRootObject() : nullptr);
            factory->findElementByName(doc.get(), "@row");
            engine::PoolManager::getInstance()->getCurrentPool()->clear();
        }
    }
    elf::LayoutChecker checker;
    checker.checkText("fuzz.xml", std::string(text, size));
    checker.finish();
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    return 0;
}
