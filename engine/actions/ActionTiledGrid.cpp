/*
 * Effects that distort a node through a grid of tiles. Starting one gives the target a new active
 * TiledGrid3D, or reuses the current one if ReuseGrid has raised its count; StopGrid switches the
 * grid off. On each update(t) an effect reads a tile's original corners, derives the new ones from
 * t and the tile's place, and writes them back. Nothing accumulates between updates, so progress
 * may also run backwards, as reverse() requires. Without such a grid on the target, tile reads
 * give a default Quad3 and writes do nothing.
 */
#include "engine/actions/ActionTiledGrid.h"
#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/transitions/Grid.h"
#include <cmath>
#include <random>

namespace engine {

// ------------------------------------------------------------------ GridAction

bool GridAction::initWithDuration(float duration, const Size& gridSize) {
    ActionInterval::initWithDuration(duration);
    _gridSize = gridSize;
    return true;
}

TiledGrid3D* GridAction::getGrid() { return TiledGrid3D::create(_gridSize); }

void GridAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* current = dynamic_cast<TiledGrid3D*>(target->getGrid());
    // A positive count means the grid now on the node is to be kept for this action, so no new one
    // is made.
    if (current && current->getReuseGrid() > 0) {
        if (current->isActive() && current->getGridSize() == _gridSize) current->reuse();
        else ENGINE_ASSERT(false, "a reused grid must be active and of the same size");
        return;
    }
    // The old grid is switched off before it is replaced, and the new one is on the node before it
    // is switched on.
    if (current && current->isActive()) current->setActive(false);
    TiledGrid3D* grid = getGrid();
    target->setGrid(grid);
    if (grid) grid->setActive(true);
}

ActionInterval* GridAction::reverse() {
    // Wraps a copy, so this action is not tied to the reversed one.
    ActionInterval* c = copy();
    return c ? ReverseTime::create(c) : nullptr;
}

TiledGrid3D* TiledGrid3DAction::targetGrid() {
    // Looked up on each use, since another action may replace the node's grid while this one runs.
    // A grid of another type gives null.
    return _target ? dynamic_cast<TiledGrid3D*>(_target->getGrid()) : nullptr;
}

Quad3 TiledGrid3DAction::tile(const Point& pos) {
    TiledGrid3D* g = targetGrid();
    return g ? g->tile(pos) : Quad3();
}

Quad3 TiledGrid3DAction::originalTile(const Point& pos) {
    TiledGrid3D* g = targetGrid();
    return g ? g->originalTile(pos) : Quad3();
}

void TiledGrid3DAction::setTile(const Point& pos, const Quad3& coords) {
    if (TiledGrid3D* g = targetGrid()) g->setTile(pos, coords);
}

// ------------------------------------------------------------------ StopGrid / ReuseGrid

void StopGrid::startWithTarget(Node* target) {
    ActionInstant::startWithTarget(target);
    auto* g = dynamic_cast<TiledGrid3D*>(target->getGrid());
    if (g && g->isActive()) g->setActive(false);
}

ReuseGrid* ReuseGrid::create(int times) {
    auto* a = new ReuseGrid();
    a->_times = times;
    return autoreleased(a);
}

void ReuseGrid::startWithTarget(Node* target) {
    ActionInstant::startWithTarget(target);
    auto* g = dynamic_cast<TiledGrid3D*>(target->getGrid());
    // Adds to the count instead of setting it, so several of these in a row sum up.
    if (g && g->isActive()) g->setReuseGrid(g->getReuseGrid() + _times);
}

// ------------------------------------------------------------------ TurnOffTiles

TurnOffTiles* TurnOffTiles::create(float duration, const Size& gridSize, unsigned int seed) {
    auto* a = new TurnOffTiles();
    a->initWithDuration(duration, gridSize, seed);
    return autoreleased(a);
}

bool TurnOffTiles::initWithDuration(float duration, const Size& gridSize, unsigned int seed) {
    GridAction::initWithDuration(duration, gridSize);
    _seed = seed;
    return true;
}

void TurnOffTiles::startWithTarget(Node* target) {
    TiledGrid3DAction::startWithTarget(target);
    unsigned int n = unsigned(_gridSize.width) * unsigned(_gridSize.height);
    _tilesOrder.resize(n);
    for (unsigned int i = 0; i < n; ++i) _tilesOrder[i] = i;
    // Our own shuffle over a fixed generator, so a seed gives the same order everywhere.
    std::mt19937 rng(_seed);
    // Goes down from the last slot, swapping each with a slot at or below it, so every tile number
    // stays in the list exactly once. The generator is seeded anew at each start, so running the
    // action again repeats the order.
    for (unsigned int i = n; i > 1; --i) {
        unsigned int j = unsigned(rng() % i);
        std::swap(_tilesOrder[i - 1], _tilesOrder[j]);
    }
}

void TurnOffTiles::turnOnTile(const Point& pos) { setTile(pos, originalTile(pos)); }
void TurnOffTiles::turnOffTile(const Point& pos) { setTile(pos, Quad3()); }

void TurnOffTiles::update(float t) {
    unsigned int n = unsigned(_tilesOrder.size());
    unsigned int rows = unsigned(_gridSize.height);
    if (rows == 0) return;
    // The first l entries of the shuffled order are off. For a 4 by 3 grid at t = 0.5 that is 6 of
    // 12.
    unsigned int l = unsigned(t * float(n));
    for (unsigned int i = 0; i < n; ++i) {
        unsigned int tileNo = _tilesOrder[i];
        // Tile numbers run up each column in turn: with 3 rows, tile 7 is column 2, row 1.
        Point pos{float(tileNo / rows), float(tileNo % rows)};
        // Every tile is written on every update, so tiles come back when t falls.
        if (i < l) turnOffTile(pos);
        else turnOnTile(pos);
    }
}

// ------------------------------------------------------------------ tile fades

FadeOutTRTiles* FadeOutTRTiles::create(float duration, const Size& gridSize) {
    auto* a = new FadeOutTRTiles();
    a->initWithDuration(duration, gridSize);
    return autoreleased(a);
}

float FadeOutTRTiles::testFunc(const Size& pos, float t) {
    Point n = Point(_gridSize.width, _gridSize.height) * t;
    // At t = 0 there is nothing to divide by, and the tiles are still whole.
    if (n.x + n.y == 0.0f) return 1.0f;
    return std::pow((pos.width + pos.height) / (n.x + n.y), 6.0f);
}

void FadeOutTRTiles::turnOnTile(const Point& pos) { setTile(pos, originalTile(pos)); }
void FadeOutTRTiles::turnOffTile(const Point& pos) { setTile(pos, Quad3()); }

void FadeOutTRTiles::transformTile(const Point& pos, float distance) {
    Quad3 c = originalTile(pos);
    TiledGrid3D* g = targetGrid();
    if (!g) return;
    Point step = g->getStep();
    // Pulls each corner towards the middle by the missing share of half a step. With a step of 40
    // and a distance of 0.5 that is 10 on each side.
    float dx = step.x / 2 * (1.0f - distance), dy = step.y / 2 * (1.0f - distance);
    c.bl.x += dx; c.bl.y += dy;
    c.br.x -= dx; c.br.y += dy;
    c.tl.x += dx; c.tl.y -= dy;
    c.tr.x -= dx; c.tr.y -= dy;
    setTile(pos, c);
}

void FadeOutTRTiles::update(float t) {
    unsigned int cols = unsigned(_gridSize.width), rows = unsigned(_gridSize.height);
    for (unsigned int i = 0; i < cols; ++i)
        for (unsigned int j = 0; j < rows; ++j) {
            Point pos{float(i), float(j)};
            float distance = testFunc(Size(float(i), float(j)), t);
            // Values of 1 and above must not reach transformTile(), where a negative inset would
            // enlarge the tile.
            if (distance == 0) turnOffTile(pos);
            else if (distance < 1) transformTile(pos, distance);
            else turnOnTile(pos);
        }
}

FadeOutBLTiles* FadeOutBLTiles::create(float duration, const Size& gridSize) {
    auto* a = new FadeOutBLTiles();
    a->initWithDuration(duration, gridSize);
    return autoreleased(a);
}

// The opposite direction: the limit shrinks as t grows, so tiles with the largest column plus row
// go first. On a 4 by 4 grid at t = 0.5, tile (3,3) gets (4 / 6) to the 6th, about 0.09, while
// (1,1) gets 2 to the 6th and is intact.
float FadeOutBLTiles::testFunc(const Size& pos, float t) {
    Point n = Point(_gridSize.width, _gridSize.height) * (1.0f - t);
    // Tile (0,0) would divide by zero, so it counts as intact.
    if (pos.width + pos.height == 0) return 1.0f;
    return std::pow((n.x + n.y) / (pos.width + pos.height), 6.0f);
}

FadeOutUpTiles* FadeOutUpTiles::create(float duration, const Size& gridSize) {
    auto* a = new FadeOutUpTiles();
    a->initWithDuration(duration, gridSize);
    return autoreleased(a);
}

// Only the row matters here, so whole rows fade together from row 0 on. With 4 rows at t = 0.5,
// row 1 gets about 0.016 and row 2 exactly 1.
float FadeOutUpTiles::testFunc(const Size& pos, float t) {
    Point n = Point(_gridSize.width, _gridSize.height) * t;
    if (n.y == 0.0f) return 1.0f;
    return std::pow(pos.height / n.y, 6.0f);
}

void FadeOutUpTiles::transformTile(const Point& pos, float distance) {
    Quad3 c = originalTile(pos);
    TiledGrid3D* g = targetGrid();
    if (!g) return;
    // Only the heights change, so a tile closes like a blind at full width.
    float dy = g->getStep().y / 2 * (1.0f - distance);
    c.bl.y += dy;
    c.br.y += dy;
    c.tl.y -= dy;
    c.tr.y -= dy;
    setTile(pos, c);
}

FadeOutDownTiles* FadeOutDownTiles::create(float duration, const Size& gridSize) {
    auto* a = new FadeOutDownTiles();
    a->initWithDuration(duration, gridSize);
    return autoreleased(a);
}

// The mirror of the upward fade: the highest row goes first, and row 0 counts as intact.
float FadeOutDownTiles::testFunc(const Size& pos, float t) {
    Point n = Point(_gridSize.width, _gridSize.height) * (1.0f - t);
    if (pos.height == 0) return 1.0f;
    return std::pow(n.y / pos.height, 6.0f);
}

// ------------------------------------------------------------------ splits

SplitRows* SplitRows::create(float duration, unsigned int rows) {
    auto* a = new SplitRows();
    // A single column, so each tile is a full row.
    a->initWithDuration(duration, Size(1, float(rows)));
    a->_rows = rows;
    return autoreleased(a);
}

void SplitRows::startWithTarget(Node* target) {
    TiledGrid3DAction::startWithTarget(target);
    // Read at start, not at creation, so the window size in force when the action runs is used.
    _winSize = Director::getInstance()->getWinSize();
}

void SplitRows::update(float t) {
    for (unsigned int j = 0; j < unsigned(_gridSize.height); ++j) {
        Point pos(0, float(j));
        Quad3 c = originalTile(pos);
        // Even rows go left and odd rows right, by a full window width at t = 1. With a width of
        // 480, t = 0.25 moves row 0 by -120 and row 1 by 120.
        float direction = (j % 2 == 0) ? -1.0f : 1.0f;
        float dx = direction * _winSize.width * t;
        c.bl.x += dx;
        c.br.x += dx;
        c.tl.x += dx;
        c.tr.x += dx;
        setTile(pos, c);
    }
}

SplitCols* SplitCols::create(float duration, unsigned int cols) {
    auto* a = new SplitCols();
    a->initWithDuration(duration, Size(float(cols), 1));
    a->_cols = cols;
    return autoreleased(a);
}

void SplitCols::startWithTarget(Node* target) {
    TiledGrid3DAction::startWithTarget(target);
    _winSize = Director::getInstance()->getWinSize();
}

void SplitCols::update(float t) {
    for (unsigned int i = 0; i < unsigned(_gridSize.width); ++i) {
        Point pos(float(i), 0);
        Quad3 c = originalTile(pos);
        // Even columns move towards negative y and odd ones towards positive y, by a full window
        // height at t = 1.
        float direction = (i % 2 == 0) ? -1.0f : 1.0f;
        float dy = direction * _winSize.height * t;
        c.bl.y += dy;
        c.br.y += dy;
        c.tl.y += dy;
        c.tr.y += dy;
        setTile(pos, c);
    }
}

} // namespace engine
