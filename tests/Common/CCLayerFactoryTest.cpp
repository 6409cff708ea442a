#include "Common/VeskController/VeskCCLayerFactory.h"
#include "Common/VeskEventManager.h"
#include "LogCapture.h"
#include "engine/base/AutoreleasePool.h"
#include <gtest/gtest.h>

using VESK::VeskCCLayer;
using VESK::VeskCCLayerFactory;

namespace {
VeskCCLayer* makeLayer() { return VeskCCLayer::create(); }
VeskCCLayer* makeNothing() { return nullptr; }
} // namespace

TEST(VeskCCLayerFactory, MakesNamedLayersAndRefusesBadRegistrations) {
    testing_support::LogCapture log;
    VeskCCLayerFactory* f = VeskCCLayerFactory::getInstance();
    EXPECT_TRUE(f->registerLayer("shop", &makeLayer));
    EXPECT_FALSE(f->registerLayer("shop", &makeLayer));
    EXPECT_TRUE(log.contains("error at registerLayer"));
    EXPECT_FALSE(f->registerLayer("", &makeLayer));
    EXPECT_FALSE(f->registerLayer(nullptr, &makeLayer));
    EXPECT_FALSE(f->registerLayer("x", nullptr));
    EXPECT_EQ(log.count("argments invaild at registerLayer"), 3);
    EXPECT_TRUE(f->registerLayer("nothing", &makeNothing));
    EXPECT_EQ(f->getVeskCCLayer("nothing"), nullptr);
    EXPECT_EQ(f->getVeskCCLayer("unknown"), nullptr);
    EXPECT_EQ(f->getVeskCCLayer(nullptr), nullptr);

    unsigned int listeners = VESK::VeskEventManager::getInstance()->getListeners()->count();
    {
        engine::RefPtr<VeskCCLayer> layer = f->getVeskCCLayer("shop");
        ASSERT_NE(layer, nullptr);
        EXPECT_STREQ(layer->getCCLayerName(), "shop");
        EXPECT_EQ(layer->getCCLayer(), layer.get());
        EXPECT_EQ(layer->getInTransition(), nullptr);
        EXPECT_EQ(VESK::VeskEventManager::getInstance()->getListeners()->count(), listeners + 1);
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
    }
    EXPECT_TRUE(log.contains("shop dealloc"));
    EXPECT_EQ(VESK::VeskEventManager::getInstance()->getListeners()->count(), listeners);
    engine::RefPtr<VeskCCLayer> unnamed = VeskCCLayer::create();
    EXPECT_STREQ(unnamed->getCCLayerName(), "this layer has no name");
}
