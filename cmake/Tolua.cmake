# tolua++ code generation: bindings/*.pkg -> C++ in the build tree.
find_program(TOLUA_EXECUTABLE NAMES tolua++5.1 tolua++ REQUIRED)
find_library(TOLUA_LIBRARY NAMES tolua++5.1 libtolua++5.1.a PATHS /usr/lib REQUIRED)
set(ELF_TOLUA_FIX_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/ToluaFix.cmake)

# elf_tolua_generate(<out var> <package name> <pkg file> DEPENDS <files...>)
# Runs tolua++ on the package and rewrites the result so that engine objects
# go through the script host's identity mapping and script functions become
# handlers (see ToluaFix.cmake).
function(elf_tolua_generate out_var name pkg)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  get_filename_component(pkg_abs ${pkg} ABSOLUTE)
  get_filename_component(pkg_dir ${pkg_abs} DIRECTORY)
  set(raw ${CMAKE_CURRENT_BINARY_DIR}/tolua_${name}.raw.cpp)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/tolua_${name}.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E remove -f ${raw}
    COMMAND ${TOLUA_EXECUTABLE} -n ${name} -o ${raw} ${pkg_abs}
    COMMAND ${CMAKE_COMMAND} -DIN=${raw} -DOUT=${out} -P ${ELF_TOLUA_FIX_SCRIPT}
    WORKING_DIRECTORY ${pkg_dir}
    DEPENDS ${pkg_abs} ${ARG_DEPENDS} ${ELF_TOLUA_FIX_SCRIPT} ${TOLUA_EXECUTABLE}
    COMMENT "tolua++ ${name}"
    VERBATIM)
  set(${out_var} ${out} PARENT_SCOPE)
endfunction()
