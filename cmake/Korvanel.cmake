# Helpers shared by every folder: one library target per source folder,
# one test program per test file.

# The folders' libraries are shared by default: the three hundred test
# programs then hold only their own code, not a copy of the whole program
# each (a sanitizer build went past 20 GB with static libraries).
if(KORVANEL_PARTAGEES)
  set(KORVANEL_TYPE_BIBLIOTHEQUE SHARED)
else()
  set(KORVANEL_TYPE_BIBLIOTHEQUE STATIC)
endif()

# korvanel_installe_bibliotheque(<target>)
# Installs a shared library of the project beside the programs' own folder
# (lib/korvanel, found through the programs' RPATH).
# Every symbol of a shared library must come from the library itself or
# from those it links (-z defs): a folder that calls a folder above it, which
# it does not link, fails to link instead of working only inside programs
# that happen to link both.
function(korvanel_installe_bibliotheque cible)
  if(KORVANEL_PARTAGEES)
    target_link_options(${cible} PRIVATE -Wl,-z,defs)
    set_target_properties(${cible} PROPERTIES INSTALL_RPATH "$ORIGIN")
    install(TARGETS ${cible} LIBRARY DESTINATION lib/korvanel)
  endif()
endfunction()

# korvanel_unite(<target>)
# With KORVANEL_UNITE, the target's files are compiled sixteen to a unit.
# Files of one library then share their file-local names: a helper or a
# constant in an anonymous namespace must not have the name of another
# file's (a file that cannot avoid it sets SKIP_UNITY_BUILD_INCLUSION).
# Files with compile options of their own are compiled alone by CMake.
function(korvanel_unite cible)
  if(KORVANEL_UNITE)
    set_target_properties(${cible} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  endif()
endfunction()

# korvanel_liens_descendants(<subsystem> <targets...>)
# A folder's library links only the libraries of folders on lower floors
# (cmake/couches.txt): with -z defs, a call upwards then fails to link.
function(korvanel_liens_descendants sub)
  foreach(cible ${ARGN})
    if(cible MATCHES "^korvanel_([a-z]+)(_ui)?$")
      set(autre ${CMAKE_MATCH_1})
      if(NOT autre STREQUAL sub AND NOT KORVANEL_ETAGE_${autre} LESS KORVANEL_ETAGE_${sub})
        message(FATAL_ERROR "korvanel_${sub} lie ${cible}, qui n'est pas d'un étage plus bas (cmake/couches.txt)")
      endif()
    endif()
  endforeach()
endfunction()

# korvanel_core_library(<subsystem> [DEPS targets...])
# Builds korvanel_<subsystem> from every .cpp at the top of src/<subsystem>/.
# korvanel_bibliotheque(<target> DEPS <targets...> SOURCES <files...>)
# The files are compiled once, into the objects <target>_objets; the
# library <target> (shared, or static for the fuzz build) is made of them.
# The tests link the libraries; the program links the objects themselves
# (KORVANEL_OBJETS_PROGRAMME), one object with no project library to load
# or relocate at start. What changes how a folder's files compile (include
# folders, definitions, the libraries they call) is set on <target>_objets;
# the library and the program take it from there.
function(korvanel_bibliotheque cible)
  cmake_parse_arguments(K "" "" "DEPS;SOURCES" ${ARGN})
  add_library(${cible}_objets OBJECT ${K_SOURCES})
  if(KORVANEL_PARTAGEES)
    set_target_properties(${cible}_objets PROPERTIES POSITION_INDEPENDENT_CODE ON)
  endif()
  korvanel_unite(${cible}_objets)
  target_include_directories(${cible}_objets PUBLIC ${PROJECT_SOURCE_DIR}/src)
  # The objects see the folders below through their objects' targets: a
  # target that links objects links only those it names.
  set(deps_objets)
  foreach(d ${K_DEPS})
    if(d MATCHES "^korvanel_[a-z_]+$" AND TARGET ${d}_objets)
      list(APPEND deps_objets ${d}_objets)
    else()
      list(APPEND deps_objets ${d})
    endif()
  endforeach()
  target_link_libraries(${cible}_objets PUBLIC ${deps_objets})
  add_library(${cible} ${KORVANEL_TYPE_BIBLIOTHEQUE})
  target_link_libraries(${cible} PUBLIC ${cible}_objets ${K_DEPS})
  korvanel_installe_bibliotheque(${cible})
  set_property(GLOBAL APPEND PROPERTY KORVANEL_OBJETS_PROGRAMME ${cible}_objets)
endfunction()

function(korvanel_core_library sub)
  cmake_parse_arguments(K "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  korvanel_liens_descendants(${sub} ${K_DEPS})
  korvanel_bibliotheque(korvanel_${sub} DEPS ${K_DEPS} SOURCES ${srcs} ${hdrs})
endfunction()

# korvanel_ui_library(<subsystem> [DEPS targets...])
# Builds korvanel_<subsystem>_ui from src/<subsystem>/ui/*.cpp (Qt 6 Widgets).
function(korvanel_ui_library sub)
  cmake_parse_arguments(K "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  korvanel_liens_descendants(${sub} ${K_DEPS})
  korvanel_bibliotheque(korvanel_${sub}_ui DEPS korvanel_${sub} Qt6::Widgets ${K_DEPS} SOURCES ${srcs} ${hdrs})
  set_target_properties(korvanel_${sub}_ui_objets PROPERTIES AUTOMOC ON)
endfunction()

# Test programs are compiled lightly: they are half of the compile time and
# run for seconds, so -O0 and no debug information (the libraries under test
# keep the build type's options). -O0 takes a third less time than -O1 on
# a file of assertions.
set(KORVANEL_OPTIONS_TESTS -O0 -g0)
# Under the sanitizers, the test files themselves are not instrumented (a
# third less compile time again): the program's code they call is, every
# allocation goes through the sanitizer's allocator and its leak check,
# and the programs link the sanitizers' runtime. What is lost is a check of
# the test's own code and of the project's inline code copied into it.
# KORVANEL_SOUS_SANITIZERS tells a test that it runs under them (timings and
# resident sizes mean nothing there), since __SANITIZE_ADDRESS__ is no
# longer defined in its file.
if(KORVANEL_SANITIZE)
  list(APPEND KORVANEL_OPTIONS_TESTS -fno-sanitize=all -DKORVANEL_SOUS_SANITIZERS)
endif()

# No precompiled header: measured here, the compiled Qt header (300 MB
# under the sanitizers) costs every file more to load than it saves in
# parsing, and GoogleTest's saves a tenth. What a test file costs is mostly
# the code generated for its assertions, hence -O0 above.

# korvanel_tests(<label> LIBS targets...)
# One GoogleTest program per test_*.cpp of the current folder.
function(korvanel_tests label)
  cmake_parse_arguments(K "" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" prefix "${rel}")
  foreach(t ${tests})
    get_filename_component(name ${t} NAME_WE)
    set(target ${prefix}_${name})
    add_executable(${target} ${t})
    target_link_libraries(${target} PRIVATE ${K_LIBS} GTest::gtest GTest::gtest_main)
    target_compile_options(${target} PRIVATE ${KORVANEL_OPTIONS_TESTS})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    add_test(NAME ${target} COMMAND sh ${PROJECT_SOURCE_DIR}/tests/isole.sh $<TARGET_FILE:${target}>)
    set_tests_properties(${target} PROPERTIES LABELS ${label} TIMEOUT ${KORVANEL_DELAI_TEST}
      ENVIRONMENT "LC_ALL=C.UTF-8;${KORVANEL_ENV_TESTS}")
  endforeach()
endfunction()

# korvanel_qt_tests(LIBS targets...)
# One Qt Test program per test_*.cpp of the current folder, run offscreen.
function(korvanel_qt_tests)
  cmake_parse_arguments(K "" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" prefix "${rel}")
  foreach(t ${tests})
    get_filename_component(name ${t} NAME_WE)
    set(target ${prefix}_${name})
    add_executable(${target} ${t})
    target_link_libraries(${target} PRIVATE ${K_LIBS} korvanel_qt_test Qt6::Widgets)
    target_compile_options(${target} PRIVATE ${KORVANEL_OPTIONS_TESTS})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    add_test(NAME ${target} COMMAND sh ${PROJECT_SOURCE_DIR}/tests/isole.sh $<TARGET_FILE:${target}>)
    set_tests_properties(${target} PROPERTIES LABELS ui TIMEOUT ${KORVANEL_DELAI_TEST}
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;${KORVANEL_ENV_TESTS}")
  endforeach()
endfunction()

# korvanel_tests_regex(<targets...>)
# Tests that use std::regex: with the sanitizers and optimisation, GCC 12
# warns, wrongly, that std::function members inside libstdc++'s regex
# automaton may be used uninitialised, which -Werror makes an error.
function(korvanel_tests_regex)
  if(KORVANEL_SANITIZE)
    foreach(cible ${ARGN})
      target_compile_options(${cible} PRIVATE -Wno-maybe-uninitialized)
    endforeach()
  endif()
endfunction()
