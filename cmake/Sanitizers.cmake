if(ELF_SANITIZE)
  message(STATUS "elf: building with ASan + UBSan")
  # GCC leaves float-to-integer overflow out of "undefined"; scripts hand us
  # doubles for integer parameters, so that check is wanted too.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()
