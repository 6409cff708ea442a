#pragma once
// Bound operations of engine classes that are not members of the engine class
// itself: each takes the object first, the way the binding calls them.
#include "bindings/CCTypes.h"

void elfx_CCNode_scheduleUpdateWithPriorityLua(CCNode* self, int handler, int priority);
unsigned int elfx_CCScheduler_scheduleScriptFunc(CCScheduler* self, int handler, float interval, bool paused);
void elfx_CCScheduler_unscheduleScriptEntry(CCScheduler* self, unsigned int entryId);
std::string elfx_CCNode_description(CCNode* self);
void elfx_CCLayer_setTouchMode(CCLayer* self, int mode);
int elfx_CCProgressTimer_getType(CCProgressTimer* self);
void elfx_CCProgressTimer_setType(CCProgressTimer* self, int type);
