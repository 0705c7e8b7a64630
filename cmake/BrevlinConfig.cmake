# Language standard, warnings and sanitizers for every target of the project.
add_library(brevlin_config INTERFACE)
target_compile_features(brevlin_config INTERFACE cxx_std_17)
set(CMAKE_CXX_EXTENSIONS OFF)
target_compile_options(brevlin_config INTERFACE -Wall -Wextra -Wshadow -Wnon-virtual-dtor)
if(BREVLIN_SANITIZE)
  target_compile_options(brevlin_config INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(brevlin_config INTERFACE -fsanitize=address,undefined)
endif()
