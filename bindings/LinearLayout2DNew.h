#pragma once
// Included by the generated framework binding in place of LinearLayout2D's
// generated `new`. Scripts make wrapped rows with new, there being no create:
// the node is autoreleased like a created one, so the parent it is added to
// keeps it and one nobody keeps goes away with the frame's pool instead of
// leaking.
#include "Extends/node/LinearLayout2D.h"
#include "engine/script/ToluaBridge.h"

#define TOLUA_DISABLE_tolua_elf_LinearLayout2D_new00

static int tolua_elf_LinearLayout2D_new00(lua_State* tolua_S) {
#ifndef TOLUA_RELEASE
    tolua_Error tolua_err;
    if (!tolua_isusertable(tolua_S, 1, "LinearLayout2D", 0, &tolua_err) || !tolua_isnoobj(tolua_S, 2, &tolua_err)) {
        tolua_error(tolua_S, "#ferror in function 'new'.", &tolua_err);
        return 0;
    }
#endif
    elf::LinearLayout2D* node = engine::autoreleased(new elf::LinearLayout2D());
    elf_tolua_push(tolua_S, node, "LinearLayout2D");
    return 1;
}
