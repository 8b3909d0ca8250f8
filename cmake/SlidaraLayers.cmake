# The system's own code is four libraries whose arrows run one way:
# platform <- engine <- export <- app (with the program's entry point).
# slidara_layer(NAME DIR DEPS...) makes slidara_NAME from every .cpp of DIR but main.cpp.
# The system code is built with SLIDARA_SYSTEM_CODE: a platform header that shows an outside
# library (toolbox/PlatformInternal.h) then stops the build.
function(slidara_layer name dir)
  file(GLOB _srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(FILTER _srcs EXCLUDE REGEX "/main\\.cpp$")
  if(_srcs)
    add_library(slidara_${name} STATIC ${_srcs})
    target_include_directories(slidara_${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(slidara_${name} PUBLIC ${ARGN} PRIVATE slidara_warnings)
    target_compile_definitions(slidara_${name} PRIVATE SLIDARA_SYSTEM_CODE)
  else()
    add_library(slidara_${name} INTERFACE)
    target_include_directories(slidara_${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(slidara_${name} INTERFACE ${ARGN})
  endif()
endfunction()
