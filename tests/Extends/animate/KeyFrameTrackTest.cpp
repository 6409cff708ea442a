/*
 * Checks how key frames turn into node poses, first on a single track and then through the
 * controller that plays tracks. A track finds the two keys around a frame position, takes the
 * fraction between them and writes the blended values to its target. The controller adds up
 * milliseconds, converts them to a frame position with its FPS and drives the tracks it has bound
 * to nodes by name. The last test builds the same objects from XML. Keys and tracks come from bare
 * create calls and are handed over: a track owns its keys, a controller its tracks.
 */
#include "ElfTestSupport.h"
#include "LogCapture.h"
#include "Extends/action/InterHelper.h"
#include "Extends/converter/NodeSet.h"
#include "Extends/converter/XMLDocumentReader.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/animate/KeyFrames.h"
#include "Extends/node/animate/ModifierController.h"
#include "Extends/node/animate/ModifierVectors.h"
#include "engine/actions/ActionInstant.h"

#include <tinyxml.h>

#include <memory>
#include <string>

using namespace engine;
using namespace elf;
using testing_support::LogCapture;

namespace {

class KeyFrameTrack : public elf_testing::ElfTest {};

// The returned key has no owner yet, so the caller must hand it to a track. The interpolation
// stays at its linear default, which is why the midpoints expected below are plain averages.
FullPropertyKeyFrame* key(int frame, float x, float alpha = 1, LoopMode mode = STAY) {
    FullPropertyKeyFrame* k = FullPropertyKeyFrame::create();
    k->frame = frame;
    k->x = x;
    k->a = alpha;
    k->scaleX = k->scaleY = 1;
    k->mode = mode;
    return k;
}

// A track of its own, released at the end of the test.
struct Track {
    Track() : v(FullPropertyModifierVector::create()) {}
    ~Track() { v->release(); }
    FullPropertyModifierVector* operator->() { return v; }
    FullPropertyModifierVector* v;
};

// Reads the track through its effect on a fresh node: the target has to be set before setFp,
// because setFp is what writes the pose. The target is taken off again before the node goes out of
// scope, so the track is not left pointing at it.
float sampleX(FullPropertyModifierVector* v, float fp) {
    RefPtr<ElfNode> target(ElfNode::create());
    v->setTarget(target.get());
    v->setFp(fp);
    v->setTarget(nullptr);
    return target->getPosition().x;
}

} // namespace

// Keys at frames 0 and 10 (x 0 to 100): past the end the last key's mode
// wraps, runs back, holds or extrapolates.
TEST_F(KeyFrameTrack, TheLastKeysLoopModeSamplesPastTheEnd) {
    // With a span of 10 frames, LOOP takes 15 to frame 5 and RELOOP runs 5 back from the end, so
    // both give 50; only frame 20 shows RELOOP back at the first key. ENDLESS goes on at the same
    // slope, 1.5 times 100. The last case lies inside the track, where the mode of the last key
    // has no say.
    struct Case {
        LoopMode mode;
        float fp, x;
    } cases[] = {{LOOP, 15, 50},    {RELOOP, 15, 50}, {RELOOP, 20, 0}, {STAY, 15, 100},
                 {ENDLESS, 15, 150}, {LOOP, 5, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " at " << c.fp);
        Track t;
        t->addKey(key(0, 0));
        t->addKey(key(10, 100, 1, c.mode));
        EXPECT_FLOAT_EQ(sampleX(t.v, c.fp), c.x);
    }
}

TEST_F(KeyFrameTrack, KeyRangesNeverReachOutsideTheTrack) {
    Track t;
    AbstractKeyFrame *a = nullptr, *b = nullptr;
    // A segment needs two keys. With none or one the fraction is 0 and the key pointers are null,
    // so a caller has to check them before use.
    EXPECT_EQ(t->findKeyRangeByFp(1, &a, &b), 0);
    t->addKey(key(0, 0));
    EXPECT_EQ(t->findKeyRangeByFp(1, &a, &b), 0);
    EXPECT_EQ(a, nullptr);
    t->addKey(key(10, 100));
    t->addKey(key(20, 300, 1, ENDLESS));
    // Frame 15 lies halfway between the keys at 10 and 20; the indexes prove that the second
    // segment was picked, not the first.
    EXPECT_FLOAT_EQ(t->findKeyRangeByFp(15, &a, &b), 0.5f);
    EXPECT_EQ(a, t->getKeyByIndex(1));
    EXPECT_EQ(b, t->getKeyByIndex(2));
    // Beyond the end under ENDLESS: the last two keys, fraction past 1.
    EXPECT_FLOAT_EQ(t->findKeyRangeByFp(30, &a, &b), 2.0f);
    EXPECT_EQ(a, t->getKeyByIndex(1));
    // A last index of 0 leaves one usable key. Both pointers still hold keys from the call before,
    // so the null check on b proves that the call clears it.
    t->setLastIndex(0);
    EXPECT_EQ(t->findKeyRangeByFp(5, &a, &b), 0);
    EXPECT_EQ(b, nullptr);
    t->setLastIndex(1); // the track ends at key 1 (STAY)
    EXPECT_FLOAT_EQ(sampleX(t.v, 18), 100);
    // An index past the last key means the whole track: frame 15 is again halfway from 100 to 300.
    // With the track still ending at key 1 the result would be 100.
    t->setLastIndex(7);
    EXPECT_FLOAT_EQ(sampleX(t.v, 15), 200);

    // Keys sharing one frame: no span to divide, the first value holds.
    for (LoopMode mode : {LOOP, RELOOP}) {
        Track z;
        z->addKey(key(0, 40));
        z->addKey(key(0, 90, 1, mode));
        EXPECT_FLOAT_EQ(sampleX(z.v, 5), 40) << mode;
    }
    Track same;
    same->addKey(key(5, 40));
    same->addKey(key(5, 90, 1, LOOP));
    // Either key's value will do, since both sit on frame 5. What is ruled out is a value from
    // neither key, such as an extrapolated one or a NaN.
    float x = sampleX(same.v, 7);
    EXPECT_TRUE(x == 40 || x == 90) << x;
}

// Alpha past 0..1 holds the edge; visibility and image switch at the later
// key; the anchor comes only with the anchor form.
TEST_F(KeyFrameTrack, ModifierWritesEveryPropertyOfTheSegment) {
    // The two keys differ in each property under test, and the fraction is passed in directly, so
    // no key search is involved.
    Track t;
    FullPropertyKeyFrame* a = key(0, 0, 0.5f);
    a->visible = false;
    a->resid = "image/red.png";
    a->rotate = 10;
    a->anchorX = 0.25f;
    FullPropertyKeyFrame* b = key(10, 100, 1.0f);
    b->visible = true;
    b->resid = "image/cell.png";
    b->rotate = 30;
    b->scaleX = 3;
    b->anchorX = 0.75f;
    t->addKey(a);
    t->addKey(b);
    RefPtr<ElfNode> node(ElfNode::create());
    // Set to a value that differs from both keys' anchors, so a write by the plain form would
    // show.
    node->setAnchorPoint(Point(0.5f, 0.5f));
    t->modifier(0.5f, a, b, node.get());
    EXPECT_FLOAT_EQ(node->getPosition().x, 50);
    EXPECT_FLOAT_EQ(node->getRotation(), 20);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2);
    // Halfway between 0.5 and 1.0 is 0.75, and 0.75 * 255 = 191.25 is truncated to 191.
    EXPECT_EQ(node->getOpacity(), 191);
    EXPECT_FALSE(node->isVisible());
    EXPECT_STREQ(node->getResid(), "image/red.png");
    EXPECT_FLOAT_EQ(node->getAnchorPoint().x, 0.5f);
    // Unclamped, the alpha would be 0.5 + 3 * 0.5 = 2.0 here and 0.5 - 2 * 0.5 = -0.5 in the next
    // call, both outside what an opacity byte can hold.
    t->modifier(3.0f, a, b, node.get()); // an overshooting curve
    EXPECT_EQ(node->getOpacity(), 255);
    t->modifier(-2.0f, a, b, node.get());
    EXPECT_EQ(node->getOpacity(), 0);
    t->modifier(1.0f, a, b, node.get());
    EXPECT_TRUE(node->isVisible());
    EXPECT_STREQ(node->getResid(), "image/cell.png");
    // A blended anchor would be 0.5, which is also the value the node already has; 0.25 can only
    // come from the earlier key.
    t->modifierWithAnchor(0.5f, a, b, node.get());
    EXPECT_FLOAT_EQ(node->getAnchorPoint().x, 0.25f);
    t->setTarget(node.get());
    // Frame 10 is exactly on the later key, yet the segment is still the one from a to b and its
    // earlier key supplies the anchor.
    t->setFpWithAnchor(10);
    EXPECT_FLOAT_EQ(node->getAnchorPoint().x, 0.25f) << "the earlier key's anchor, not interpolated";
}

TEST_F(KeyFrameTrack, KeysAreOwnedOnceEditedByRangeAndClonedWithoutTarget) {
    Track t;
    // The raw pointer stays usable after addKey because the track keeps this very object, which
    // the later checks on k0 rely on.
    FullPropertyKeyFrame* k0 = key(20, 0);
    EXPECT_TRUE(t->addKey(k0));
    EXPECT_FALSE(t->addKey(k0)) << "a key added twice would be released twice";
    EXPECT_FALSE(t->addKey(nullptr));
    t->addKey(key(0, 1));
    t->addKey(key(10, 2));
    // addKey appends in call order, here frames 20, 0, 10. Sorting moves k0 from index 0 to index
    // 2, and the range edits below count on that order.
    t->sortVector();
    EXPECT_EQ(t->getKeyByIndex(0)->frame, 0);
    EXPECT_EQ(t->getKeyByIndex(2), k0);

    // The range arguments are a start index and a count. A count past the end is cut, so 5 keys
    // from index 1 means keys 1 and 2: 10 becomes 15 and 20 becomes 25.
    t->translateKeyIndex(5, 1, 5); // from key 1 to the end
    EXPECT_EQ(t->getKeyByIndex(0)->frame, 0);
    EXPECT_EQ(t->getKeyByIndex(1)->frame, 15);
    EXPECT_EQ(t->getKeyByIndex(2)->frame, 25);
    t->setKeyLoopMode(LOOP, 0, 1);
    EXPECT_EQ(t->getKeyByIndex(0)->mode, LOOP);
    EXPECT_EQ(t->getKeyByIndex(1)->mode, STAY);
    t->setKeyInter(&InterHelper::EaseSineIn, -1, 3); // a negative index edits nothing
    EXPECT_EQ(t->getKeyByIndex(0)->inter, InterHelper::getInterpolator("Linear"));
    // Key 1 was made with x 2 and moves by (1, 2) to x 3, y 2.
    t->translateKeyPos(Point(1, 2), 1, 2);
    t->setKeyAlpha(0.25f, 2, 9);
    // Toggles keys 0 and 1, which start hidden; k0 at index 2 lies outside the range and stays
    // hidden.
    t->switchKeyVisible(0, 2);
    // A null image name must be accepted. The next call then gives key 2 its image again, which
    // the checks below and the clone use.
    t->setKeyResid(nullptr, 0, 3);
    t->setKeyResid("image/red.png", 2, 1);
    auto* k1 = static_cast<FullPropertyKeyFrame*>(t->getKeyByIndex(1));
    EXPECT_FLOAT_EQ(k1->x, 3);
    EXPECT_FLOAT_EQ(k1->y, 2);
    EXPECT_TRUE(k1->visible);
    EXPECT_FLOAT_EQ(k0->a, 0.25f);
    EXPECT_EQ(k0->resid, "image/red.png");
    EXPECT_FALSE(k0->visible);

    RefPtr<ElfNode> target(ElfNode::create());
    t->setName("hero");
    t->setLastIndex(1);
    t->setTarget(target.get());
    // The clone takes over the name and last index and gets keys of its own, but no target, so two
    // tracks do not drive the same node. It belongs to the caller, who has to release it.
    PropertyModifierVector* copy = t->clone();
    EXPECT_STREQ(copy->getName(), "hero");
    EXPECT_EQ(copy->getLastIndex(), 1);
    EXPECT_EQ(copy->getTarget(), nullptr);
    ASSERT_EQ(copy->getSize(), 3);
    EXPECT_NE(copy->getKeyByIndex(2), k0);
    EXPECT_EQ(static_cast<FullPropertyKeyFrame*>(copy->getKeyByIndex(2))->resid, "image/red.png");
    copy->release();

    // Three keys make 3 the first index out of range. A refused removal returns false and leaves
    // the size alone.
    EXPECT_FALSE(t->removeKeyByIndex(3));
    EXPECT_FALSE(t->removeKeyByIndex(-1));
    EXPECT_TRUE(t->removeKeyByIndex(0));
    EXPECT_EQ(t->getSize(), 2);
}

TEST_F(KeyFrameTrack, KeysTakeANodesPose) {
    RefPtr<ElfNode> node(ElfNode::create());
    node->setPosition(Point(3, 4));
    node->setScaleX(2);
    node->setRotation(45);
    node->setOpacity(51);
    node->setResid("image/red.png");
    node->setAnchorPoint(Point(0, 1));
    // No track takes this key over, so the deleter releases it, even when an assertion ends the
    // test early.
    std::unique_ptr<FullPropertyKeyFrame, void (*)(FullPropertyKeyFrame*)> k(FullPropertyKeyFrame::create(),
                                                                              [](FullPropertyKeyFrame* p) { p->release(); });
    EXPECT_EQ(k->frame, 0);
    EXPECT_EQ(k->mode, STAY);
    EXPECT_EQ(k->inter, InterHelper::getInterpolator("Linear"));
    EXPECT_FLOAT_EQ(k->x, 0);
    EXPECT_FALSE(k->visible);
    k->propertyFromNode(node.get());
    EXPECT_FLOAT_EQ(k->x, 3);
    EXPECT_FLOAT_EQ(k->y, 4);
    EXPECT_FLOAT_EQ(k->scaleX, 2);
    EXPECT_FLOAT_EQ(k->rotate, 45);
    // Opacity is a byte on the node but a fraction in the key: 51 / 255 = 0.2.
    EXPECT_FLOAT_EQ(k->a, 0.2f);
    EXPECT_EQ(k->resid, "image/red.png");
    EXPECT_TRUE(k->visible);
    EXPECT_FLOAT_EQ(k->anchorY, 1);
    AbstractKeyFrame* c = k->clone();
    EXPECT_FLOAT_EQ(static_cast<FullPropertyKeyFrame*>(c)->rotate, 45);
    c->release();
}

TEST_F(KeyFrameTrack, ControllerTimingFollowsFpsLoopsAndRange) {
    struct Case {
        int progress, period, life;
        LoopMode mode;
        int time;
    } cases[] = {{500, 1000, 3000, LOOP, 500},     {1500, 1000, 3000, LOOP, 500}, {1500, 1000, 3000, RELOOP, 1000},
                 {1500, 1000, 3000, STAY, 1000},   {5000, 1000, 3000, LOOP, 0},   {1500, 1000, -1, ENDLESS, 1000},
                 {1500, 0, 3000, LOOP, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ModifierController::progress2time(c.progress, c.period, c.life, c.mode), c.time)
            << c.progress << " " << c.mode;

    RefPtr<ModifierController> mc(ModifierController::createForScript());
    EXPECT_EQ(mc->getFPS(), 20);
    EXPECT_EQ(mc->getLoopMode(), STAY);
    // 40 frames at 20 per second take 2000 ms. One loop makes the life equal to the period, three
    // loops make it 6000.
    mc->setMaxF(40);
    EXPECT_EQ(mc->getPeriod(), 2000);
    EXPECT_EQ(mc->getLife(), 2000);
    mc->setLoops(3);
    EXPECT_EQ(mc->getLife(), 6000);
    // The range replaces MaxF as the length: 30 - 10 = 20 frames, or 1000 ms. Its first frame is
    // also where the position rests once the FPS is 0.
    mc->setIndexRange(10, 30);
    EXPECT_EQ(mc->getPeriod(), 1000);
    mc->setFPS(0);
    EXPECT_EQ(mc->getPeriod(), 0);
    EXPECT_FLOAT_EQ(mc->progress2fp(), 10) << "without fps the first frame holds";
    mc->setProgress(500, false);
    EXPECT_FLOAT_EQ(mc->progress2fp(), 10);
}

// FPS 20, MaxF 40, one loop: 2000 ms in rounded 17 ms steps; fp runs to 40
// and the listener fires on the frame that reaches the end, once.
TEST_F(KeyFrameTrack, ControllerRunsToItsLifeAndFiresOnce) {
    RefPtr<ModifierController> mc(ModifierController::createForScript());
    mc->setMaxF(40);
    FullPropertyModifierVector* track = FullPropertyModifierVector::create();
    track->setName("hero");
    track->addKey(key(0, 0));
    track->addKey(key(40, 400));
    mc->addFullPropertyModifierVector(track);
    // The controller took the track over with the first call, so adding it again is refused, as
    // with keys.
    EXPECT_FALSE(mc->addFullPropertyModifierVector(track));
    RefPtr<ElfNode> hero(ElfNode::create());
    hero->setName("hero");
    RefPtr<ElfNode> other(ElfNode::create());
    std::vector<ElfNode*> nodes{other.get(), hero.get()};
    // Binds by name: the track "hero" finds the second node, while "other" has no name that a
    // track asks for.
    mc->scanf(&nodes);
    EXPECT_EQ(track->getTarget(), hero.get());
    EXPECT_EQ(mc->getFullPropertyModifierVectorByTarget(hero.get()), track);
    EXPECT_EQ(mc->getFullPropertyModifierVectorByTarget(other.get()), nullptr);
    EXPECT_EQ(ModifierController::findNodeByName(&nodes, "nobody"), nullptr);

    int calls = 0;
    int progressAtCall = -1;
    RefPtr<CallFunc> count(CallFunc::create([&] {
        ++calls;
        // Reads the progress inside the callback to show that it has reached the end before the
        // listener is called.
        progressAtCall = mc->getProgress();
    }));
    mc->getListener()->setCallFunc(count.get());
    mc->update(1.0f / 60);
    EXPECT_EQ(mc->getProgress(), 17);
    int frames = 1;
    // The frame cap ends the loop if the progress never reaches the life.
    while (mc->getProgress() < 2000 && frames < 1000) {
        mc->update(1.0f / 60);
        ++frames;
    }
    EXPECT_EQ(frames, 118); // 117 · 17 = 1989, the next one is cut at 2000
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(progressAtCall, 2000);
    EXPECT_FLOAT_EQ(hero->getPosition().x, 400);
    for (int i = 0; i < 5; ++i) mc->update(1.0f / 60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(mc->getProgress(), 2000);
    // Going back after the end still poses the node: 1000 ms at 20 FPS is frame 20, half of 400.
    mc->setProgress(1000);
    EXPECT_FLOAT_EQ(hero->getPosition().x, 200);
    mc->setProgress(9000, false);
    EXPECT_EQ(mc->getProgress(), 2000);

    mc->scanf(nullptr);
    EXPECT_EQ(track->getTarget(), nullptr);
}

TEST_F(KeyFrameTrack, DocumentsBuildControllersTracksAndKeys) {
    LogCapture log;
    // The later key comes first, which makes the sorting visible. The document also holds one
    // misplaced child on each level, and each leaves its own message in the log.
    std::string xml = R"(<KeyStorageNode FPS="10" SpeedRate="2" MaxF="20" Name="walk" ApplyAnchor="true" FixedFrameEnable="true">
        <KeyFrameArrayNode Name="hero">
          <KeyFrameNode FrameIndex="11" Position="100,5" Scale="2,2" AnchorPosition="0.5,0.5" Color="1,1,1,0.5" Rotate="9"
              Visible="true" Resid="image/cell.png" InterType="EaseSineIn" LoopMode="LOOP"/>
          <KeyFrameNode FrameIndex="1" Position="3,4" Color="1,1,1,1"/>
          <ElfNode Name="stray"/>
        </KeyFrameArrayNode>
        <KeyFrameNode FrameIndex="1"/>
      </KeyStorageNode>)";
    std::unique_ptr<TiXmlDocument> doc(XMLDocumentReader::parse(xml.data(), xml.size(), "keys.xml"));
    ASSERT_TRUE(doc);
    NodeSet* set = XMLFactory::getInstance()->createWithElement(doc->RootElement());
    ASSERT_NE(set, nullptr);
    // Holds the root object while the raw pointers below are in use.
    RefPtr<Ref> root(set->getRootObject());
    auto* mc = dynamic_cast<ModifierController*>(root.get());
    ASSERT_NE(mc, nullptr);
    EXPECT_EQ(mc->getFPS(), 10);
    EXPECT_FLOAT_EQ(mc->getSpeedRate(), 2);
    EXPECT_EQ(mc->getMaxF(), 20);
    // 20 frames at 10 per second; the SpeedRate of 2 does not shorten the period.
    EXPECT_EQ(mc->getPeriod(), 2000);
    EXPECT_STREQ(mc->getName(), "walk");
    EXPECT_TRUE(mc->getApplyAnchor());
    EXPECT_TRUE(mc->getFixedFrameEnable());
    ASSERT_EQ(mc->getTracks().size(), 1u);
    FullPropertyModifierVector* track = mc->getTracks()[0];
    EXPECT_STREQ(track->getName(), "hero");
    ASSERT_EQ(track->getSize(), 2) << "the stray node is no key";
    EXPECT_TRUE(log.contains("is not a KeyFrameNode"));
    EXPECT_TRUE(log.contains("is not a KeyFrameArrayNode"));
    auto* first = static_cast<FullPropertyKeyFrame*>(track->getKeyByIndex(0));
    auto* second = static_cast<FullPropertyKeyFrame*>(track->getKeyByIndex(1));
    EXPECT_EQ(first->frame, 0) << "sorted, counted from 0";
    EXPECT_FLOAT_EQ(first->x, 3);
    EXPECT_FLOAT_EQ(first->scaleX, 0) << "no Scale: not the position read before it";
    EXPECT_FLOAT_EQ(first->anchorX, 0);
    EXPECT_FLOAT_EQ(first->a, 1);
    EXPECT_EQ(second->frame, 10);
    EXPECT_FLOAT_EQ(second->a, 0.5f);
    EXPECT_FLOAT_EQ(second->scaleY, 2);
    EXPECT_FLOAT_EQ(second->anchorX, 0.5f);
    EXPECT_FLOAT_EQ(second->rotate, 9);
    EXPECT_TRUE(second->visible);
    EXPECT_EQ(second->resid, "image/cell.png");
    EXPECT_EQ(second->inter, &InterHelper::EaseSineIn);
    EXPECT_EQ(second->mode, LOOP);
}
