# Rewrites tolua++ output (IN) into OUT:
#  - pushes of pointers go through elf_tolua_push, which maps engine objects to
#    one script value each; objects a script owns are released by its collector;
#  - LUA_FUNCTION parameters accept script functions and arrive as handlers,
#    taken only once self has been checked;
#  - object arguments are checked through a cache of accepted metatables;
#  - numbers for unsigned parameters convert without undefined behaviour;
#  - operations implemented outside their class report their script name;
#  - read-only fields refuse assignment instead of being shadowed by it;
#  - every bound class registers how to recognise its objects, so they are
#    pushed under their most derived bound class.
if(NOT EXISTS "${IN}")
  message(FATAL_ERROR "tolua++ produced no output (${IN})")
endif()
file(READ "${IN}" code)
string(LENGTH "${code}" len)
if(len LESS 100)
  message(FATAL_ERROR "tolua++ output is empty (${IN})")
endif()

string(REPLACE "tolua_pushusertype(tolua_S,(void*)" "elf_tolua_push(tolua_S," code "${code}")
# Objects made by new_local belong to the script; its collector releases them.
string(REGEX REPLACE
  "elf_tolua_push\\(tolua_S,tolua_ret,(\"[A-Za-z0-9_:<>* ]+\")\\);[ \t\r\n]*tolua_register_gc\\(tolua_S,lua_gettop\\(tolua_S\\)\\);"
  "elf_tolua_push_owned(tolua_S,tolua_ret,\\1);" code "${code}")
string(REGEX REPLACE
  "(static int tolua_collect_[A-Za-z0-9_]+ \\(lua_State\\* tolua_S\\)[ \t\r\n]*{[ \t\r\n]*[^;]*;[ \t\r\n]*)Mtolua_delete\\(self\\);"
  "\\1elf_tolua_collect(self);" code "${code}")
string(REGEX REPLACE
  "\\(tolua_isvaluenil\\(tolua_S,([0-9]+),&tolua_err\\) \\|\\| !tolua_isusertype\\(tolua_S,[0-9]+,\"LUA_FUNCTION\",0,&tolua_err\\)\\)"
  "!elf_tolua_isfunction(tolua_S,\\1,&tolua_err)" code "${code}")
string(REGEX REPLACE
  "!tolua_isusertype\\(tolua_S,([0-9]+),\"LUA_FUNCTION\",[01],&tolua_err\\)"
  "!elf_tolua_isfunction(tolua_S,\\1,&tolua_err)" code "${code}")
string(REGEX REPLACE
  "\\*\\(\\(LUA_FUNCTION\\*\\) +tolua_tousertype\\(tolua_S,([0-9]+),0\\)\\)"
  "elf_tolua_ref_function(tolua_S,\\1)" code "${code}")
# The self check comes before the arguments are taken, so a call on nil or on a
# destroyed object raises before a script function has been given a handler.
string(REGEX REPLACE
  "(\n  [^\n]* self = \\([^\n]*\\) +tolua_tousertype\\(tolua_S,1,0\\);\n)((  [^\n#]*\n)*)(#ifndef TOLUA_RELEASE\n  if \\(!self\\) tolua_error\\([^\n]*\n#endif\n)"
  "\\1\\4\\2" code "${code}")
# Object arguments (self first of all) are checked with tolua's results, but
# a metatable accepted once for a type passes again after two look-ups.
string(REGEX REPLACE
  "tolua_isusertype\\(tolua_S,([0-9]+),(\"[A-Za-z0-9_:<>* ]+\"),0,&tolua_err\\)"
  "elf_tolua_isusertype(tolua_S,\\1,\\2,&tolua_err)" code "${code}")
# Script numbers reach unsigned parameters through a 64-bit integer, so -1
# arrives as the largest value on every processor.
string(REGEX REPLACE "\\(\\(unsigned (int|char|short|long)\\) +tolua_tonumber\\(" "((unsigned \\1) elf_tolua_tounsigned(" code "${code}")
string(REGEX REPLACE
  "in function 'elfx_[A-Za-z0-9]+_([A-Za-z0-9_]+)'"
  "in function '\\1'" code "${code}")

string(REGEX REPLACE
  "tolua_variable\\(tolua_S,(\"[A-Za-z0-9_]+\"),([A-Za-z0-9_]+),NULL\\)"
  "tolua_variable(tolua_S,\\1,\\2,elf_tolua_readonly)" code "${code}")

string(REGEX REPLACE
  "(tolua_cclass\\(tolua_S,\"[A-Za-z0-9_]+\",\"([A-Za-z0-9_]+)\",\"[A-Za-z0-9_]*\",[A-Za-z0-9_]+\\);)"
  "\\1 elf_tolua_class<\\2>(tolua_S,\"\\2\");" code "${code}")

file(WRITE "${OUT}.tmp" "${code}")
file(RENAME "${OUT}.tmp" "${OUT}")
