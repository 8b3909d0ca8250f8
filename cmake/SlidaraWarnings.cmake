# Warnings every target of the project builds with.
add_library(slidara_warnings INTERFACE)
target_compile_options(slidara_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wno-multichar
  $<$<BOOL:${SLIDARA_WERROR}>:-Werror>)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12 reports -Wrestrict inside std::string's operator+ at -O3 (a known false positive).
  target_compile_options(slidara_warnings INTERFACE -Wno-restrict)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  target_compile_options(slidara_warnings INTERFACE -Wno-four-char-constants)
endif()

# Adds every *.cpp of DIR (recursively) to TARGET.
function(slidara_glob_sources target dir)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  target_sources(${target} PRIVATE ${_srcs})
endfunction()
