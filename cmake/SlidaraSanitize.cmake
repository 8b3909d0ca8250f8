# Sanitizer builds of the tests (the sanitize and tsan presets): SLIDARA_SANITIZE names the
# sanitizers, as -fsanitize takes them, and every target of the project is compiled and linked
# with them. Qt, FFmpeg, SDL and FluidSynth are used as Debian builds them, uninstrumented; what
# lies wholly inside them is suppressed in tests/sanitizers/ (one file a sanitizer), each entry
# with its reason. The runtime options are the test preset's. Included before any target is
# made, so every later target gets the flags too.
set(SLIDARA_SANITIZE "" CACHE STRING "Sanitizers over every target (-fsanitize=...), empty for none")
if(NOT SLIDARA_SANITIZE)
  return()
endif()
add_compile_options(-fsanitize=${SLIDARA_SANITIZE} -fno-omit-frame-pointer)
add_link_options(-fsanitize=${SLIDARA_SANITIZE})
# Instrumented tests run several times slower: their time limits grow as much (tests/).
set(SLIDARA_TEST_SLOWDOWN 5)
