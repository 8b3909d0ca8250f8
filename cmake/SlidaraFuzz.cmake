# The fuzz build (clang, SLIDARA_FUZZ): every target of the project is compiled with libFuzzer's
# coverage, AddressSanitizer and UndefinedBehaviorSanitizer, so that the fuzzers steer by the
# code they test and the sanitizers check it; only the fuzz targets link libFuzzer's driver
# (tests/fuzz). Qt and the system libraries are used as they are. Included before any target
# is made, so every later target gets the flags too.
if(NOT SLIDARA_FUZZ)
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "SLIDARA_FUZZ needs clang (the fuzz preset chooses it)")
endif()
# A fault that UndefinedBehaviorSanitizer finds stops the input, so that libFuzzer keeps it.
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined)
# Line tables are all that a fault's report needs; full debug information slows the build.
add_compile_options(-gline-tables-only)
add_link_options(-fsanitize=address,undefined)
# What the fuzz targets need and nothing more (scripts/fuzz builds this target alone).
add_custom_target(slidara_fuzz_targets)
