#pragma once
#include "GLFixture.h"
#include "Extends/node/ElfNode.h"
#include "Extends/utils/ElfLoader.h"
#include "Extends/utils/ElfResMap.h"
#include "Extends/utils/ResConverterManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/SpriteFrameCache.h"
#include <string>
#include <vector>

namespace elf_testing {

// A GL test whose file search starts at tests/fixtures/elf and that leaves the
// framework's process-wide state (resource maps, caches, loader) as it found it.
class ElfTest : public testing_support::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        engine::FileUtils::getInstance()->addSearchPath(ELF_SOURCE_DIR "/tests/fixtures/elf", true);
        resetFramework();
    }
    void TearDown() override {
        resetFramework();
        GLTest::TearDown();
    }
    static void resetFramework() {
        elf::ElfLoader* loader = elf::ElfLoader::shared();
        loader->setLoadEnable(false);
        loader->clean();
        loader->setLoadTimePerFrame(5);
        elf::ElfLoader::setTimeSource(nullptr);
        elf::ElfResMap::clear();
        elf::ElfResMap::setDefaultPngDir("image/");
        elf::ResConverterManager::clear();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
    }
};

} // namespace elf_testing
