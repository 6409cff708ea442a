#include "ElfTestSupport.h"
#include "Golden.h"
#include "Extends/converter/NodeSet.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/ElfLayer.h"
#include "Extends/node/ElfScene.h"
#include "engine/scene/Director.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace engine;
using namespace elf;

namespace {

class LayoutScreenGolden : public elf_testing::ElfTest {
protected:
    void SetUp() override {
        ElfTest::SetUp();
        FileUtils::getInstance()->addSearchPath(ELF_SOURCE_DIR "/samples/showcase", true);
        XMLFactory::setConvertScaleFactor(1.0f);
        XMLFactory::setManifestToLayerOrScene(true);
        XMLFactory::getInstance()->setZipFilePath("");
    }
};

} // namespace

// The showcase's document screen, built only from its layout documents: a
// sized frame whose corner balls sit from its centre, colours and opacity from
// the documents, a hidden node, and stars built from their own document.
TEST_F(LayoutScreenGolden, ShowcaseFrameworkDocument) {
    useFrame(960, 640);
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("images/showcase.plist");
    XMLFactory* factory = XMLFactory::getInstance();
    RefPtr<NodeSet> screen(factory->create("layout/framework.xml"));
    ASSERT_TRUE(screen);
    ElfLayer* layer = screen->getElfLayer("#screen");
    ASSERT_NE(layer, nullptr);
    ElfNode* stars = screen->getElfNode("stars");
    ASSERT_NE(stars, nullptr);
    for (float x : {-120.0f, 0.0f, 120.0f}) {
        NodeSet* star = factory->create("layout/star.xml");
        ASSERT_NE(star, nullptr);
        ElfNode* node = star->getRootElfNode();
        ASSERT_NE(node, nullptr);
        node->setPosition(Point(x, 0));
        stars->addChild(node);
    }
    ElfScene* scene = ElfScene::create();
    scene->addChild(layer);
    Director::getInstance()->runWithScene(scene);
    step(2);
    int w = 0, h = 0;
    auto px = readFrame(&w, &h);
    EXPECT_TRUE(testing_support::matchesGolden("layout_showcase_framework", px, w, h));
}
