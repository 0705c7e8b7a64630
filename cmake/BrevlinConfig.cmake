# Language standard, warnings and sanitizers for every target of the project.
add_library(brevlin_config INTERFACE)
target_compile_features(brevlin_config INTERFACE cxx_std_17)
set(CMAKE_CXX_EXTENSIONS OFF)
target_compile_options(brevlin_config INTERFACE -Wall -Wextra -Wshadow -Wnon-virtual-dtor)
option(BREVLIN_WERROR "Treat warnings as errors (continuous integration)" OFF)
if(BREVLIN_WERROR)
  target_compile_options(brevlin_config INTERFACE -Werror)
endif()
# The usual hardening of optimised builds: checked buffer functions and stack guards.
set(brevlin_optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
target_compile_options(brevlin_config INTERFACE
  "$<${brevlin_optimised}:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2;-fstack-protector-strong>")
# Relocations read-only and bound at start, as Debian's packages are linked.
target_link_options(brevlin_config INTERFACE "$<${brevlin_optimised}:LINKER:-z,relro,-z,now>")
if(BREVLIN_SANITIZE)
  target_compile_options(brevlin_config INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(brevlin_config INTERFACE -fsanitize=address,undefined)
endif()

# Fuzz targets need clang's libFuzzer; the project code is instrumented for it too.
option(BREVLIN_FUZZ "Build the libFuzzer targets under fuzz/ (clang only)" OFF)
if(BREVLIN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "BREVLIN_FUZZ needs clang: configure with CXX=clang++")
  endif()
  target_compile_options(brevlin_config INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(brevlin_config INTERFACE -fsanitize=address,undefined)
endif()
