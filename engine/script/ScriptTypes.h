#pragma once
// Which script type an engine object is pushed under. Every bound class that
// derives from Ref registers a caster when its binding opens; an object is then
// pushed under the most derived bound class it really is, whatever static type
// the operation returning it declares, so a node first met through
// `getObject` (a CCObject) is accepted later where its own class is expected.

struct lua_State;
struct tolua_Error;

namespace engine {

class Ref;

namespace script {

// The object seen as the class, or null when it is not one.
using RefCaster = void* (*)(Ref* object);
// The other way: an address seen as the class, back to the object.
using RefUpcaster = Ref* (*)(void* address);

// Called by the generated openers, once per bound class and state; repeats
// are ignored. `type` must outlive the process (the openers pass literals).
// The state forgets the classes it has chosen so far, since a class opened
// later may be a better fit for objects it has already seen.
void registerClassCaster(lua_State* L, const char* type, RefCaster caster, RefUpcaster upcaster);

// The type name to push `object` (seen at `address` under `type`) with: the
// most derived bound class of the object that this state knows, derives from
// `type` and sees the object at the same address; `type` itself otherwise.
const char* mostDerivedType(lua_State* L, Ref* object, void* address, const char* type);

// Replaces tolua.cast so that an unknown type name raises a script error
// naming it (tolua's own cast would hand back its second argument), and so
// that an engine object cast to a bound class it is not raises one naming
// both: tolua's own cast would give the object's one script value the other
// class's methods for good, and the next call through it would run on the
// wrong object layout.
void installCheckedCast(lua_State* L);

// Gives every bound class opened so far a faster field lookup for its
// objects (`obj.name`, `obj:name()`), with the same results as tolua's own:
// the object's peer table first, then each class up the chain, its members
// before its property getters. tolua's handler asks at every class whether
// the name is a number (a strtod for each method name) and interns ".get" each
// time; this one looks up names that cannot be numbers directly and leaves
// every other key, and array fields, to tolua's handler. Writes to a class
// table itself (a script adding a method to a bound class) land in that table
// or its static setter; writes to objects stay tolua's.
void installClassLookup(lua_State* L);

// tolua_isusertype(L, lo, type, 0, err) with the same results, faster for a
// value seen before: a metatable tolua once accepted for `type` is accepted
// again after two look-ups by address, where tolua asks the registry for the
// metatable's name, compares it, interns "tolua_super" and `type` and looks
// its bases up (every bound call checks its self this way). Only answers of
// yes are remembered: a class's bases are only ever added to. `type` must
// outlive the state (the generated code passes literals).
int isUsertype(lua_State* L, int lo, const char* type, tolua_Error* err);

// Registration of a bound function `name` into the table on top of the
// stack: a name registered again is an overload, and the state keeps how
// many forms each overloaded name has (for tools and tests).
void noteRegistration(lua_State* L, const char* name);
// The number of forms of `name` as registered in the table at `index`
// itself (not its bases): 0 when the table has no such entry.
int boundForms(lua_State* L, int index, const char* name);

} // namespace script
} // namespace engine
