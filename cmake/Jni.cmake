# ELF_REAL_JNI: the Java bridge calls a real Java VM through jni.h instead of
# the native stand-ins for the Java classes. Needs a JDK's (or the NDK's) jni.h.
option(ELF_REAL_JNI "Call the Java side through a real Java VM (needs jni.h)" OFF)

if(ELF_REAL_JNI)
  find_path(ELF_JNI_INCLUDE_DIR jni.h
    HINTS ENV JAVA_HOME
    PATH_SUFFIXES include
    PATHS /usr/lib/jvm/default-java /usr/lib/jvm/java-17-openjdk-amd64 /usr/lib/jvm/java-17-openjdk-arm64)
  if(NOT ELF_JNI_INCLUDE_DIR)
    message(FATAL_ERROR "ELF_REAL_JNI is on but jni.h was not found; set JAVA_HOME")
  endif()
  get_filename_component(_elf_jni_os_dir "${ELF_JNI_INCLUDE_DIR}/linux" ABSOLUTE)
  target_include_directories(engine SYSTEM PUBLIC ${ELF_JNI_INCLUDE_DIR})
  if(EXISTS ${_elf_jni_os_dir})
    target_include_directories(engine SYSTEM PUBLIC ${_elf_jni_os_dir})
  endif()
  target_compile_definitions(engine PUBLIC ELF_REAL_JNI=1)
endif()
