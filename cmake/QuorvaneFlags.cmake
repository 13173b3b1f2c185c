# quorvane_apply_flags(<dir>)
# Puts our warning and floating-point flags (and, with QUORVANE_SANITIZE,
# QUORVANE_FUZZ or QUORVANE_TSAN, the sanitizer flags) on every target defined in <dir> and the folders below it.
# They are target properties, never directory or global flags, so a host
# project that adds this tree keeps its own; and because the walk runs after
# every folder is read, a new target anywhere in the tree is covered without
# having to ask for it.

# The model relies on IEEE semantics and the floating-point exception flags:
# no -ffast-math, and the compiler must not move or drop flag-raising code.
set(QUORVANE_COMPILE_OPTIONS -Wall -Wextra -frounding-math -fno-fast-math)
if(QUORVANE_SANITIZE)
  # Every object of ours is instrumented, executables and plugins link the
  # runtimes. GCC leaves float-cast-overflow out of "undefined": name it.
  list(APPEND QUORVANE_COMPILE_OPTIONS
       -fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
       -fno-sanitize-recover=undefined,float-cast-overflow)
  set(QUORVANE_LINK_OPTIONS -fsanitize=address,undefined,float-cast-overflow)
endif()
if(QUORVANE_FUZZ)
  # Built with clang in a folder of its own (scripts/fuzz): every object of
  # ours gets the fuzzer's coverage instrumentation and ASan + UBSan; only
  # the fuzz programs link libFuzzer's main (fuzz/CMakeLists.txt).
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QUORVANE_FUZZ needs clang (for example -DCMAKE_CXX_COMPILER=clang++-14)")
  endif()
  list(APPEND QUORVANE_COMPILE_OPTIONS
       -fsanitize=fuzzer-no-link,address,undefined,float-cast-overflow
       -fno-sanitize-recover=all -fno-omit-frame-pointer)
  list(APPEND QUORVANE_LINK_OPTIONS -fsanitize=address,undefined,float-cast-overflow)
endif()
if(QUORVANE_TSAN)
  # The threaded parts (the spectrum, the paths, the command line) under
  # ThreadSanitizer, built with clang (scripts/tsan). With GCC, the model's
  # target_clones resolvers run while the loader relocates the program,
  # before the TSan runtime has started, and every program linking the model
  # crashes at load; clang builds the model without the clones
  # (model/multiversion.h).
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QUORVANE_TSAN needs clang (for example -DCMAKE_CXX_COMPILER=clang++-14)")
  endif()
  list(APPEND QUORVANE_COMPILE_OPTIONS -fsanitize=thread -fno-omit-frame-pointer)
  list(APPEND QUORVANE_LINK_OPTIONS -fsanitize=thread)
endif()

function(quorvane_apply_flags dir)
  get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t IN LISTS _targets)
    get_target_property(_type ${t} TYPE)
    if(_type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$")
      # BEFORE: a target's own options (the model's) still come after ours.
      target_compile_options(${t} BEFORE PRIVATE ${QUORVANE_COMPILE_OPTIONS})
      if(QUORVANE_LINK_OPTIONS AND _type MATCHES "^(SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$")
        target_link_options(${t} PRIVATE ${QUORVANE_LINK_OPTIONS})
      endif()
    endif()
  endforeach()
  get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(d IN LISTS _subdirs)
    quorvane_apply_flags(${d})
  endforeach()
endfunction()
