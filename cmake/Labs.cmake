# Helpers shared by both programs' build files: every folder's sources are
# picked up by globbing, so adding a file needs no edit here.

# labs_sources(<out-var> <dir>...): the .cpp and .h files of the folders
# (not recursive).
function(labs_sources out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS
      ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp
      ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# labs_core_tests(<prefix> <core-target>): each tests/*_test.cpp becomes a
# GoogleTest executable linked to the core; CTest lists every case.
# Files in tests/support/ are helpers linked into every one of them.
function(labs_core_tests prefix core)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*_test.cpp)
  file(GLOB helpers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/support/*.cpp)
  foreach(src IN LISTS tests)
    get_filename_component(name ${src} NAME_WE)
    add_executable(${prefix}_${name} ${src} ${helpers})
    target_link_libraries(${prefix}_${name} PRIVATE ${core} GTest::gtest GTest::gmock GTest::gtest_main)
    target_include_directories(${prefix}_${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
    if(TARGET ${prefix}-run)
      # Tests of the command-line runner start it by this path.
      target_compile_definitions(${prefix}_${name} PRIVATE RUNNER_PATH="$<TARGET_FILE:${prefix}-run>")
      add_dependencies(${prefix}_${name} ${prefix}-run)
    endif()
    gtest_discover_tests(${prefix}_${name} TEST_PREFIX "${prefix}." DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "LC_ALL=C.UTF-8")
  endforeach()
endfunction()

# labs_gui_tests(<prefix> <ui-target> <environment>): each tests/*_uitest.cpp
# becomes a QtTest executable linked to the window library, run by CTest with
# the given environment (the Qt platform plugin).
function(labs_gui_tests prefix ui env)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*_uitest.cpp)
  foreach(src IN LISTS tests)
    get_filename_component(name ${src} NAME_WE)
    add_executable(${prefix}_${name} ${src})
    set_target_properties(${prefix}_${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${prefix}_${name} PRIVATE ${ui} Qt6::Test)
    target_include_directories(${prefix}_${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
    add_test(NAME ${prefix}.${name} COMMAND ${prefix}_${name})
    set_tests_properties(${prefix}.${name} PROPERTIES ENVIRONMENT "${env}" RUN_SERIAL TRUE)
  endforeach()
endfunction()

# labs_benchmarks(<prefix> <core-target> [<ui-target>]): bench/*_bench.cpp
# link the core; bench/*_uibench.cpp link the window library too.
function(labs_benchmarks prefix core ui)
  if(NOT WITH_BENCHMARKS)
    return()
  endif()
  file(GLOB benches CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bench/*_bench.cpp)
  foreach(src IN LISTS benches)
    get_filename_component(name ${src} NAME_WE)
    add_executable(${prefix}_${name} ${src})
    target_link_libraries(${prefix}_${name} PRIVATE ${core} benchmark::benchmark benchmark::benchmark_main)
  endforeach()
  if(WITH_GUI AND ui)
    file(GLOB benches CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bench/*_uibench.cpp)
    foreach(src IN LISTS benches)
      get_filename_component(name ${src} NAME_WE)
      add_executable(${prefix}_${name} ${src})
      set_target_properties(${prefix}_${name} PROPERTIES AUTOMOC ON)
      target_link_libraries(${prefix}_${name} PRIVATE ${ui} benchmark::benchmark)
    endforeach()
  endif()
endfunction()

# labs_executable(<target>): the executable answers --version with the
# project's version (LABS_VERSION) and is installed into bin/.
function(labs_executable target)
  target_compile_definitions(${target} PRIVATE LABS_VERSION="${PROJECT_VERSION}")
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

# labs_program_info_tests(<target> <bad-argument>...): CTest cases that start
# the executable as a user would with --version and with --help, and with
# --version after the bad arguments, which it must answer before it looks at
# them (a window program before it starts the GUI).
function(labs_program_info_tests target)
  list(JOIN ARGN "|" bad)
  set(names version help version_before_bad_arguments)
  set(modes version help version)
  set(argument_lists --version --help "${bad}|--version")
  foreach(name mode arguments IN ZIP_LISTS names modes argument_lists)
    add_test(NAME ${target}.program_info.${name}
      COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> -DNAME=${target}
              -DVERSION=${PROJECT_VERSION} -DMODE=${mode} -DARGUMENTS=${arguments}
              -P ${PROJECT_SOURCE_DIR}/cmake/ExpectProgramInfo.cmake)
    set_tests_properties(${target}.program_info.${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endforeach()
endfunction()
