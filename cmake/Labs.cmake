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

# labs_man_page(<name>): data/<name>.1.in with the project's version filled
# in, compressed, installed in section 1 of the manual.
function(labs_man_page name)
  set(page ${CMAKE_CURRENT_BINARY_DIR}/${name}.1)
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/data/${name}.1.in ${page} @ONLY)
  add_custom_command(OUTPUT ${page}.gz
    COMMAND gzip -9 -n -f -k ${page}
    DEPENDS ${page}
    COMMENT "Compressing the manual page ${name}.1"
    VERBATIM)
  add_custom_target(${name}_man_page ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()

# labs_desktop_files(<id>): what a desktop needs to list and start the window
# program, from the program's data/ folder, all named by the AppStream id:
#   <id>.desktop              the desktop entry
#   <id>.svg                  the icon, drawn on a 256 x 256 canvas; the PNGs
#                             of the hicolor theme's fixed sizes are rendered
#                             from it at build time
#   <id>.metainfo.xml.in      the AppStream metainfo, LABS_REPOSITORY_URL
#                             filled in (its screenshots lie in docs/)
function(labs_desktop_files id)
  find_program(RSVG_CONVERT rsvg-convert REQUIRED)
  set(data ${CMAKE_CURRENT_SOURCE_DIR}/data)
  set(icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
  set(pngs)
  foreach(size 16 22 24 32 48 64 128 256)
    set(png ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}/${id}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${data}/${id}.svg
      DEPENDS ${data}/${id}.svg
      COMMENT "Rendering the ${size} x ${size} icon of ${id}"
      VERBATIM)
    file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size})
    list(APPEND pngs ${png})
    install(FILES ${png} DESTINATION ${icons}/${size}x${size}/apps)
  endforeach()
  add_custom_target(${id}_icons ALL DEPENDS ${pngs})
  install(FILES ${data}/${id}.svg DESTINATION ${icons}/scalable/apps)
  install(FILES ${data}/${id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  configure_file(${data}/${id}.metainfo.xml.in ${CMAKE_CURRENT_BINARY_DIR}/${id}.metainfo.xml @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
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

# labs_program(<name>
#   CORE <folder>...                 the numeric core, <name>_core (no GUI)
#   UI <folder>...                   the window library, <name>_ui; its
#                                    main.cpp becomes the program <name>
#   UI_LIBRARIES <target>...         what the window library links besides the core
#   GUI_TEST_ENVIRONMENT <env>       how CTest runs the widget tests (the Qt platform)
#   LUPDATE_OPTIONS <option>...      how lupdate reads the texts of the core and the window
#   RUNNER_BAD_ARGUMENTS <arg>...    arguments the runner must refuse after --version
#   PROGRAM_BAD_ARGUMENTS <arg>...   likewise for the window program)
#
# One program of the tree, in four targets: the core, the command-line
# runner <name>-run (from cli/), the window library and the window program,
# with their tests (tests/*_test.cpp on the core, tests/*_uitest.cpp on the
# window), benchmarks (bench/) and installed files (data/: the manual pages
# <name>.1.in and <name>-run.1.in, the desktop entry, icon and metainfo). The English
# translation i18n/<name>_en.ts is compiled into the window library; the
# target <name>_ui_lupdate refreshes it from the sources of the core and of
# the window. Every test is given RUNNER_PATH, the runner's path; the
# language test also TS_FILE, PROGRAM_PATH and what it needs to run lupdate
# as the build does (LUPDATE_PATH, LUPDATE_OPTIONS, SOURCE_DIR,
# TRANSLATED_FOLDERS), to see that the translation file is up to date.
function(labs_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg ""
    "GUI_TEST_ENVIRONMENT"
    "CORE;UI;UI_LIBRARIES;LUPDATE_OPTIONS;RUNNER_BAD_ARGUMENTS;PROGRAM_BAD_ARGUMENTS")
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})

  labs_sources(core_sources ${arg_CORE})
  add_library(${name}_core STATIC ${core_sources})
  target_include_directories(${name}_core PUBLIC ${dir})

  labs_sources(cli_sources cli)
  add_executable(${name}-run ${cli_sources})
  target_link_libraries(${name}-run PRIVATE ${name}_core)
  labs_executable(${name}-run)
  labs_man_page(${name}-run)
  labs_program_info_tests(${name}-run ${arg_RUNNER_BAD_ARGUMENTS})

  labs_core_tests(${name} ${name}_core)

  set(ui_lib "")
  if(WITH_GUI)
    labs_sources(ui_sources ${arg_UI})
    set(main_sources ${ui_sources})
    list(FILTER main_sources INCLUDE REGEX "/main\\.cpp$")
    list(FILTER ui_sources EXCLUDE REGEX "/main\\.cpp$")
    add_library(${name}_ui STATIC ${ui_sources})
    set_target_properties(${name}_ui PROPERTIES AUTOMOC ON)
    target_link_libraries(${name}_ui PUBLIC ${name}_core ${arg_UI_LIBRARIES})
    target_include_directories(${name}_ui PUBLIC ${dir})

    find_package(Qt6 REQUIRED COMPONENTS LinguistTools)
    set(ts_file ${dir}/i18n/${name}_en.ts)
    qt_add_translations(${name}_ui
      TS_FILES ${ts_file}
      SOURCES ${ui_sources} ${main_sources} ${core_sources}
      LUPDATE_OPTIONS ${arg_LUPDATE_OPTIONS}
      RESOURCE_PREFIX /i18n)

    add_executable(${name} ${main_sources})
    target_link_libraries(${name} PRIVATE ${name}_ui)
    labs_executable(${name})
    labs_man_page(${name})
    labs_desktop_files(org.minimization_labs.${name})
    labs_program_info_tests(${name} ${arg_PROGRAM_BAD_ARGUMENTS})

    labs_gui_tests(${name} ${name}_ui "${arg_GUI_TEST_ENVIRONMENT}")
    file(GLOB gui_tests CONFIGURE_DEPENDS ${dir}/tests/*_uitest.cpp)
    foreach(src IN LISTS gui_tests)
      get_filename_component(test ${src} NAME_WE)
      target_compile_definitions(${name}_${test} PRIVATE RUNNER_PATH="$<TARGET_FILE:${name}-run>")
      add_dependencies(${name}_${test} ${name}-run)
    endforeach()
    if(TARGET ${name}_language_uitest)
      list(JOIN arg_LUPDATE_OPTIONS "|" joined_options)
      set(folders ${arg_UI} ${arg_CORE})
      list(JOIN folders "|" joined_folders)
      target_compile_definitions(${name}_language_uitest PRIVATE
        TS_FILE="${ts_file}" PROGRAM_PATH="$<TARGET_FILE:${name}>" SOURCE_DIR="${dir}"
        LUPDATE_PATH="$<TARGET_FILE:Qt6::lupdate>" LUPDATE_OPTIONS="${joined_options}"
        TRANSLATED_FOLDERS="${joined_folders}")
      add_dependencies(${name}_language_uitest ${name})
    endif()
    set(ui_lib ${name}_ui)
  endif()

  labs_benchmarks(${name} ${name}_core "${ui_lib}")
endfunction()
