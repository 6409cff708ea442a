#pragma once
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"
#include <vector>

namespace engine {

class TiledGrid3D;
struct Quad3;

// An action that draws its target through a grid of tiles. Starting it gives
// the target a fresh grid (or reuses one that asked to be reused).
class GridAction : public ActionInterval {
public:
    bool initWithDuration(float duration, const Size& gridSize);
    const Size& getGridSize() const { return _gridSize; }
    void startWithTarget(Node* target) override;
    // Runs a copy backwards.
    ActionInterval* reverse() override;
    // The grid this action needs (a new one each call).
    virtual TiledGrid3D* getGrid();

protected:
    Size _gridSize;
};

// Moves whole tiles of the target's grid.
class TiledGrid3DAction : public GridAction {
public:
    Quad3 tile(const Point& pos);
    Quad3 originalTile(const Point& pos);
    void setTile(const Point& pos, const Quad3& coords);
    TiledGrid3D* targetGrid();
};

// Switches the target's grid off.
class StopGrid : public ActionInstant {
public:
    static StopGrid* create() { return autoreleased(new StopGrid()); }
    void startWithTarget(Node* target) override;
    StopGrid* copy() override { return create(); }
    FiniteTimeAction* reverse() override { return create(); }
};

// Marks the target's grid for reuse by the next grid actions.
class ReuseGrid : public ActionInstant {
public:
    static ReuseGrid* create(int times);
    void startWithTarget(Node* target) override;
    ReuseGrid* copy() override { return create(_times); }
    FiniteTimeAction* reverse() override { return create(_times); }

protected:
    int _times = 1;
};

// Removes tiles in a shuffled (seeded, repeatable) order.
class TurnOffTiles : public TiledGrid3DAction {
public:
    static TurnOffTiles* create(float duration, const Size& gridSize, unsigned int seed = 0);
    bool initWithDuration(float duration, const Size& gridSize, unsigned int seed);
    TurnOffTiles* copy() override { return create(_duration, _gridSize, _seed); }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void turnOnTile(const Point& pos);
    void turnOffTile(const Point& pos);

protected:
    unsigned int _seed = 0;
    std::vector<unsigned int> _tilesOrder;
};

// Shrinks tiles away, starting at the bottom left and sweeping to the top right.
class FadeOutTRTiles : public TiledGrid3DAction {
public:
    static FadeOutTRTiles* create(float duration, const Size& gridSize);
    FadeOutTRTiles* copy() override { return create(_duration, _gridSize); }
    void update(float t) override;
    // 1 = whole, 0 = gone, in between = shrunk.
    virtual float testFunc(const Size& pos, float t);
    void turnOnTile(const Point& pos);
    void turnOffTile(const Point& pos);
    virtual void transformTile(const Point& pos, float distance);
};

// The same sweep from the top right towards the bottom left.
class FadeOutBLTiles : public FadeOutTRTiles {
public:
    static FadeOutBLTiles* create(float duration, const Size& gridSize);
    FadeOutBLTiles* copy() override { return create(_duration, _gridSize); }
    float testFunc(const Size& pos, float t) override;
};

// Rows flatten from the bottom upwards.
class FadeOutUpTiles : public FadeOutTRTiles {
public:
    static FadeOutUpTiles* create(float duration, const Size& gridSize);
    FadeOutUpTiles* copy() override { return create(_duration, _gridSize); }
    float testFunc(const Size& pos, float t) override;
    void transformTile(const Point& pos, float distance) override;
};

// Rows flatten from the top downwards.
class FadeOutDownTiles : public FadeOutUpTiles {
public:
    static FadeOutDownTiles* create(float duration, const Size& gridSize);
    FadeOutDownTiles* copy() override { return create(_duration, _gridSize); }
    float testFunc(const Size& pos, float t) override;
};

// Slides alternate rows out to the left and right.
class SplitRows : public TiledGrid3DAction {
public:
    static SplitRows* create(float duration, unsigned int rows);
    SplitRows* copy() override { return create(_duration, _rows); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    unsigned int _rows = 1;
    Size _winSize;
};

// Slides alternate columns out at the bottom and top.
class SplitCols : public TiledGrid3DAction {
public:
    static SplitCols* create(float duration, unsigned int cols);
    SplitCols* copy() override { return create(_duration, _cols); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    unsigned int _cols = 1;
    Size _winSize;
};

} // namespace engine
