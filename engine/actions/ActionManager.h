#pragma once
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

// Runs actions per target. Actions pause with their target and may add or remove
// actions (their own included) while they step. An action leaves through its
// stop(), whether it finished or was removed (except when the manager itself
// is destroyed).
class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;

    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, Node* target) const;
    unsigned int numberOfRunningActionsInTarget(Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(Node* target) const;

    void update(float dt);

private:
    struct Element {
        Node* target = nullptr; // retained while the element exists
        std::vector<RefPtr<Action>> actions;
        int actionIndex = 0;
        Action* currentAction = nullptr;
        bool currentActionSalvaged = false;
        bool paused = false;
        bool removed = false;
    };
    Element* find(Node* target) const;
    void removeActionAtIndex(int index, Element* e);
    void deleteElement(Element* e);
    void stopRemoved(Action* action);
    void purgeRemoved();

    std::vector<std::unique_ptr<Element>> _elements;
    std::unordered_map<Node*, Element*> _index;
    Element* _currentTarget = nullptr;
    bool _currentTargetSalvaged = false;
    int _updating = 0;
    bool _tearingDown = false;
};

} // namespace engine
