# Shared helpers that give every library, test suite and benchmark the same settings.
include_guard(GLOBAL)
include("${CMAKE_CURRENT_LIST_DIR}/ZorvekLayerTable.cmake")

function(zorvek_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wcast-align -Woverloaded-virtual -Wformat=2 -Wimplicit-fallthrough)
  if(ZORVEK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_BYTEARRAY
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
endfunction()

# Precompiled headers. Nine tenths of what a compile step of this project parses are the
# standard library's and Qt's headers (and, in the tests, GoogleTest's): they are compiled once
# into a header that every library and benchmark reuses, and once more with GoogleTest for the
# test suites. GCC takes one precompiled header for targets whose macros differ as long as the
# header does not read them (the log category, which Qt modules a target links); the flags it
# does compare (position-independent code, the language standard) are the same for every
# target. The headers are only added to what a file reads: each file still includes what it
# uses, and a build with ZORVEK_PRECOMPILED_HEADERS=OFF proves it.
option(ZORVEK_UNITY_TESTS "Compile the test files of a suite a few at a time as one" ON)
option(ZORVEK_UNITY_LIBRARIES "Compile the files of a library a few at a time as one" ON)
option(ZORVEK_PRECOMPILED_HEADERS "Compile the common standard library and Qt headers once" ON)
set(ZORVEK_CORE_PRECOMPILED_HEADERS
  <algorithm> <array> <atomic> <chrono> <cstddef> <cstdint> <functional> <map> <memory> <mutex>
  <optional> <set> <stdexcept> <string> <string_view> <tuple> <unordered_map> <unordered_set>
  <utility> <variant> <vector>
  <QByteArray> <QDate> <QDateTime> <QHash> <QJsonArray> <QJsonDocument> <QJsonObject>
  <QJsonValue> <QList> <QObject> <QSet> <QString> <QStringList> <QStringView> <QVariant>)
# The aggregate of a project's records, which most files above the domain layer read: its
# twenty map classes were instantiated again in each of their steps. It joins the precompiled
# headers of the libraries whose links let them read the domain layer
# (zorvek_precompile_domain_for_libraries) and of the test suites; the libraries below it keep
# the headers without it, so that no file sees a layer that its links do not allow.
set(ZORVEK_DOMAIN_HEADERS [["domain/project_aggregate.h"]])
set(ZORVEK_DOMAIN_PRECOMPILED_HEADERS ${ZORVEK_CORE_PRECOMPILED_HEADERS} ${ZORVEK_DOMAIN_HEADERS})
# GoogleTest's matchers (<gmock/gmock.h>) stay out: two test files use them, and they made the
# header that every test step loads a tenth larger.
set(ZORVEK_TEST_PRECOMPILED_HEADERS ${ZORVEK_CORE_PRECOMPILED_HEADERS} <gtest/gtest.h> ${ZORVEK_DOMAIN_HEADERS})
# The widgets that half of the interface's files include, with the QtGui and QtWidgets headers
# they read: each step of the interface's libraries and test suites parsed them again. QtTest
# stays out: its header reads QT_TESTCASE_BUILDDIR, which each test suite defines differently.
set(ZORVEK_WIDGET_HEADERS <QWidget> <QLabel> <QPushButton> <QToolButton> <QFrame> <QPixmap>
  <QIcon> <QVBoxLayout> <QHBoxLayout>)
set(ZORVEK_WIDGET_PRECOMPILED_HEADERS ${ZORVEK_CORE_PRECOMPILED_HEADERS} ${ZORVEK_WIDGET_HEADERS})
set(ZORVEK_DOMAIN_WIDGET_PRECOMPILED_HEADERS ${ZORVEK_WIDGET_PRECOMPILED_HEADERS} ${ZORVEK_DOMAIN_HEADERS})
set(ZORVEK_GUI_TEST_PRECOMPILED_HEADERS ${ZORVEK_TEST_PRECOMPILED_HEADERS} ${ZORVEK_WIDGET_HEADERS})

# zorvek_define_precompiled_headers(<name> HEADERS <headers>... LINKS <targets>...)
# The target that compiles the headers once, with the links that give them their include
# folders and macros; others reuse it through zorvek_use_precompiled_headers.
function(zorvek_define_precompiled_headers name)
  cmake_parse_arguments(ARG "" "" "HEADERS;LINKS" ${ARGN})
  if(NOT ZORVEK_PRECOMPILED_HEADERS)
    return()
  endif()
  set(anchor "${PROJECT_BINARY_DIR}/generated/${name}.cpp")
  file(CONFIGURE OUTPUT "${anchor}" CONTENT "// The anchor of the precompiled headers ${name}.\n")
  add_library(${name} OBJECT "${anchor}")
  # Nothing of it declares a Qt object: no moc step and no moc file to compile.
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  target_link_libraries(${name} PRIVATE ${ARG_LINKS})
  # The project's headers among them are found as their users find them, without linking their
  # library: the headers then compile while the library's files do.
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}" "${PROJECT_BINARY_DIR}/generated")
  zorvek_warnings(${name})
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
endfunction()

# zorvek_test_code_optimisation(<target>)
# The test programs, and the precompiled header they share, compile at -Og (the header must be
# compiled with the options of the files that use it).
function(zorvek_test_code_optimisation target)
  target_compile_options(${target} PRIVATE -Og)
endfunction()

# The development build's libraries that the tests do not spend their time in, and the
# precompiled headers that only they read, compile at -Og as well (ZORVEK_LEAN_OPTIMISATION, on
# with the shared libraries): the interface's (ui/, ui_system/), whose code builds widgets and
# answers the user's clicks, and the file, import, output, editing and project layers, whose
# code reads, writes and edits a project once per test. At -O2 two fifths of the library steps'
# time went to the interface's code alone, while the tests spend theirs in the planning and
# check libraries, the domain and the libraries below it, which keep -O2. A release build
# (ZORVEK_SHARED_LIBS=OFF) keeps the build type's -O2 everywhere.
option(ZORVEK_LEAN_OPTIMISATION "The libraries that the tests do not spend their time in at -Og" ${ZORVEK_SHARED_LIBS})
set(ZORVEK_LEAN_INTERFACE_FOLDERS "^ui(_system)?(/|$)")
set(ZORVEK_LEAN_SERVICE_FOLDERS
  "^(persistence|importing|exporting|data|editing_session|local_logging|application/(editing|project|upgrades|updates|announcements|help|wizard|release))(/|$)")
function(zorvek_lean_code_optimisation target)
  if(ZORVEK_LEAN_OPTIMISATION)
    target_compile_options(${target} PRIVATE -Og)
  endif()
endfunction()

# zorvek_library_code_settings(<target> <folder>)
# The optimisation and precompiled headers of a library of the given folder (relative to the
# repository root): those of the interface (-Og, the widgets' headers), of the other lean
# libraries (-Og, the core headers compiled at -Og) or the build type's with the core headers.
# The precompiled header must be compiled with the optimisation of the files that read it:
# GCC takes one compiled at -O2 for a file at -Og without a warning, and then compiles the
# header's templates unlike either level.
function(zorvek_library_code_settings target folder)
  if(folder MATCHES "${ZORVEK_LEAN_INTERFACE_FOLDERS}")
    zorvek_lean_code_optimisation(${target})
    zorvek_use_precompiled_headers(${target} precompiled_widget_headers)
  elseif(ZORVEK_LEAN_OPTIMISATION AND folder MATCHES "${ZORVEK_LEAN_SERVICE_FOLDERS}")
    zorvek_lean_code_optimisation(${target})
    zorvek_use_precompiled_headers(${target} precompiled_lean_core_headers)
  else()
    zorvek_use_precompiled_headers(${target} precompiled_core_headers)
  endif()
endfunction()

# Test suites and benchmarks keep line tables and function names (a failure's stack still
# reads file and line) but not the description of every local variable and type: that part of
# the debug information took a third of their compile time and most of their size.
# The development build's libraries do the same (ZORVEK_LEAN_DEBUG_INFO): a debugger still
# shows every frame with its function, file and line, inlined ones too, but no local variables,
# arguments or members. Configure with -DZORVEK_LEAN_DEBUG_INFO=OFF to step through with them.
# A release build (ZORVEK_SHARED_LIBS=OFF) keeps the build type's full debug information.
option(ZORVEK_LEAN_DEBUG_INFO "Line tables and function names only in the libraries" ${ZORVEK_SHARED_LIBS})
function(zorvek_program_debug_information target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Debug>:-g1>)
endfunction()

# The debug information of a library, or of what compiles with the libraries' precompiled
# header: lean in the development build (above), the build type's otherwise.
function(zorvek_library_debug_information target)
  if(ZORVEK_LEAN_DEBUG_INFO)
    zorvek_program_debug_information(${target})
  endif()
endfunction()

function(zorvek_use_precompiled_headers target holder)
  if(ZORVEK_PRECOMPILED_HEADERS AND TARGET ${holder})
    target_precompile_headers(${target} REUSE_FROM ${holder})
    _zorvek_empty_moc_file_without_precompiled_headers(${target})
  endif()
endfunction()

# The moc file of a target (<target>_autogen/mocs_compilation.cpp) holds the moc code of its
# headers that declare Q_OBJECT, Q_GADGET or Q_NAMESPACE, and nothing for a target without such
# a header: six targets in seven. Empty, it took most of a second only to load the precompiled
# header and instantiate what the header leaves pending, so a target whose headers declare none
# compiles it without the precompiled header (the moc steps of a cold build: 1.5 summed minutes
# instead of 2.6). Moc itself looks at the headers while building; this look decides only the
# speed: a header that declares one later, before CMake runs again, has its moc code compiled
# without the precompiled header, and that compiles as well.
# Moc reads the headers among the target's sources and those beside a source of the same name.
function(_zorvek_empty_moc_file_without_precompiled_headers target)
  get_target_property(automoc ${target} AUTOMOC)
  if(NOT automoc)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  foreach(source IN LISTS sources)
    if(source MATCHES "^\\$<")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${source_dir}" OUTPUT_VARIABLE path)
    if(path MATCHES "\\.cpp$")
      string(REGEX REPLACE "\\.cpp$" "" stem "${path}")
      set(headers "${stem}.h" "${stem}_p.h")
    elseif(path MATCHES "\\.h$")
      set(headers "${path}")
    else()
      continue()
    endif()
    foreach(header IN LISTS headers)
      if(EXISTS "${header}")
        file(STRINGS "${header}" declarations REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
        if(declarations)
          return()
        endif()
      endif()
    endforeach()
  endforeach()
  get_target_property(binary_dir ${target} BINARY_DIR)
  set_source_files_properties("${binary_dir}/${target}_autogen/mocs_compilation.cpp"
    TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# zorvek_precompile_domain_for_libraries()
# Once every library is declared and the layer table knows their links: each library that may
# read the domain layer (and is not the domain itself) reuses the precompiled headers with the
# project's aggregate instead of those without it.
function(zorvek_precompile_domain_for_libraries)
  if(NOT TARGET precompiled_domain_headers)
    return()
  endif()
  get_property(libraries GLOBAL PROPERTY ZORVEK_LAYER_LIBRARIES)
  foreach(target IN LISTS libraries)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR target STREQUAL "zorvek_domain")
      continue()
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    _zorvek_reachable_libraries(readable "${links}" TRUE)
    if(NOT zorvek_domain IN_LIST readable)
      continue()
    endif()
    get_target_property(holder ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    if(holder STREQUAL "precompiled_core_headers")
      set(holder precompiled_domain_headers)
    elseif(holder STREQUAL "precompiled_widget_headers")
      set(holder precompiled_domain_widget_headers)
    elseif(holder STREQUAL "precompiled_lean_core_headers")
      set(holder precompiled_lean_domain_headers)
    else()
      continue()
    endif()
    set_target_properties(${target} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM ${holder})
    add_dependencies(${target} ${holder})
  endforeach()
endfunction()

# zorvek_folder_sources(<out-var> <extensions>...)
# The files with the given extensions below the calling folder, without the sub-folders that
# hold a CMakeLists.txt: such a sub-folder is a target of its own and builds its own files.
function(zorvek_folder_sources out_var)
  set(patterns)
  foreach(extension IN LISTS ARGN)
    list(APPEND patterns "${CMAKE_CURRENT_SOURCE_DIR}/*.${extension}")
  endforeach()
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${patterns})
  file(GLOB_RECURSE own_lists CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt")
  foreach(own_list IN LISTS own_lists)
    get_filename_component(own_folder "${own_list}" DIRECTORY)
    set(kept)
    foreach(file IN LISTS files)
      string(FIND "${file}" "${own_folder}/" position)
      if(NOT position EQUAL 0)
        list(APPEND kept "${file}")
      endif()
    endforeach()
    set(files ${kept})
  endforeach()
  set(${out_var} ${files} PARENT_SCOPE)
endfunction()

# zorvek_unity_batches(<target> <switch>)
# With the switch on, the target's files compile six at a time as one: the headers that they
# share are parsed and Qt's and the standard library's templates instantiated once for the six
# instead of once for each. Six keep a compile error's file easy to find and a rebuild after
# touching one file short. No file can break the build of another: a batch that does not
# compile as one (two file-local helpers of one name, a file that leans on a batch-mate's
# includes) compiles file by file (unity_batch_compile.sh), with a note that names it. Every
# file compiles on its own as well: with ZORVEK_CHECK_BATCHED_FILES_ALONE (which
# scripts/test.sh turns on) a batch's step then compiles each file that a batch-mate precedes
# alone with -fsyntax-only, beside the rest of the build and again whenever the batch is
# compiled again. It is off by default because a new build folder over a full compiler cache
# would otherwise spend most of its time checking files that the cache already built.
option(ZORVEK_CHECK_BATCHED_FILES_ALONE "Compile each batched file alone as well, to hold that it stands alone" OFF)
set(ZORVEK_UNITY_BATCH_COMPILE "${CMAKE_CURRENT_LIST_DIR}/unity_batch_compile.sh")
function(zorvek_unity_batches target switch)
  if(NOT ${switch})
    return()
  endif()
  set(launcher "${ZORVEK_UNITY_BATCH_COMPILE}")
  if(ZORVEK_CHECK_BATCHED_FILES_ALONE)
    # How many launcher words come before the compiler, which the check leaves out.
    list(LENGTH CMAKE_CXX_COMPILER_LAUNCHER launcher_words)
    list(APPEND launcher --check-alone ${launcher_words})
  endif()
  if(CMAKE_CXX_COMPILER_LAUNCHER)
    list(APPEND launcher ${CMAKE_CXX_COMPILER_LAUNCHER})
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 6
    CXX_COMPILER_LAUNCHER "${launcher}")
endfunction()

# zorvek_library_unity_batches(<target>)
# A library's files compile in batches (ZORVEK_UNITY_LIBRARIES) unless each file is to be
# checked alone: a library compiles at -O2, where most of a step goes to code generation that a
# batch does not share, so that a batch and the checks of its files cost as much as compiling
# the files one by one, or more. With the check on, a library's files then compile one by one,
# and each stands alone by that, without a check.
function(zorvek_library_unity_batches target)
  if(NOT ZORVEK_CHECK_BATCHED_FILES_ALONE)
    zorvek_unity_batches(${target} ZORVEK_UNITY_LIBRARIES)
  endif()
endfunction()

# zorvek_add_library(<name> [LOG_CATEGORY <name>] [LINKS <targets>...] [PRIVATE_LINKS <targets>...]
#                    [PARTS <object libraries>...])
# Builds every .cpp of the calling folder (sub-folders with a CMakeLists.txt of their own
# excepted) into one library whose include root is the repository root, so that headers are
# included as "domain/records.h". LINKS are the layers and libraries that the library's
# headers expose to its users; PRIVATE_LINKS are used by its .cpp files only. These links are
# the library's one declaration of its dependencies: the layer table is written from them.
# A library that links zorvek_local_logging logs under a category of its own
# (local_logging/library_log.h): LOG_CATEGORY, by default "zorvek_v2." and the folder with
# dots, such as "zorvek_v2.application.updates".
# A sub-folder that forms a layer of its own holds a CMakeLists.txt that the parent folder
# adds; its target is named after the folder (application/project gives zorvek_project).
# PARTS: object libraries of files of this folder that a build-time tool uses as well; they
# compile once for both, and the library takes their objects instead of its own copies.
function(zorvek_add_library name)
  cmake_parse_arguments(ARG "" "LOG_CATEGORY" "LINKS;PRIVATE_LINKS;PARTS" ${ARGN})
  zorvek_folder_sources(sources cpp)
  zorvek_folder_sources(headers h)
  foreach(part IN LISTS ARG_PARTS)
    get_target_property(part_sources ${part} SOURCES)
    list(REMOVE_ITEM sources ${part_sources})
    list(APPEND sources $<TARGET_OBJECTS:${part}>)
  endforeach()
  if(NOT sources)
    # A folder without code of its own (its sub-folders hold it, or it has not arrived yet)
    # still offers its links to dependants.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${ARG_LINKS})
    return()
  endif()
  if(ZORVEK_SHARED_LIBS)
    add_library(${name} SHARED ${sources} ${headers})
  else()
    add_library(${name} STATIC ${sources} ${headers})
  endif()
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_LINKS})
  # A library that links the log names the category of its records.
  if(zorvek_local_logging IN_LIST ARG_LINKS OR zorvek_local_logging IN_LIST ARG_PRIVATE_LINKS)
    if(NOT ARG_LOG_CATEGORY)
      file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
      string(REPLACE "/" "." ARG_LOG_CATEGORY "zorvek_v2.${folder}")
    endif()
    target_compile_definitions(${name} PRIVATE "ZORVEK_LOG_CATEGORY=\"${ARG_LOG_CATEGORY}\"")
  endif()
  zorvek_warnings(${name})
  zorvek_library_debug_information(${name})
  # The interface's libraries (ui/, ui_system/) link QtWidgets and take the header with widgets.
  file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  zorvek_library_code_settings(${name} "${folder}")
  zorvek_library_unity_batches(${name})
endfunction()

# zorvek_tool_settings(<target> <precompiled headers>)
# The developer tools and helper programs compile like the libraries: warnings, the
# libraries' debug information and the given precompiled headers of the libraries (those with
# widgets bring the interface's optimisation, with which they compile).
function(zorvek_tool_settings target holder)
  zorvek_warnings(${target})
  zorvek_library_debug_information(${target})
  if(holder MATCHES "widget")
    zorvek_lean_code_optimisation(${target})
  endif()
  zorvek_use_precompiled_headers(${target} ${holder})
endfunction()

# zorvek_test_program_settings(<target> [GUI])
# How every test program compiles, also those with a main() or a display of their own that
# zorvek_add_test_suite does not make: warnings, lean debug information, -Og, the test suites'
# precompiled header (GUI: the one with the widgets) and batches of test files.
function(zorvek_test_program_settings target)
  cmake_parse_arguments(ARG "GUI" "" "" ${ARGN})
  zorvek_warnings(${target})
  zorvek_program_debug_information(${target})
  # Test code mostly builds fixtures and compares results once; at -Og it compiles in three
  # quarters of -O1's time (itself seven tenths of -O2's), and the libraries it tests keep the
  # build type's -O2, where the planning tests spend their time.
  zorvek_test_code_optimisation(${target})
  if(ARG_GUI)
    zorvek_use_precompiled_headers(${target} precompiled_gui_test_headers)
  else()
    zorvek_use_precompiled_headers(${target} precompiled_test_headers)
  endif()
  # GoogleTest's templates are instantiated once for a batch of test files too.
  zorvek_unity_batches(${target} ZORVEK_UNITY_TESTS)
endfunction()

# zorvek_add_test_suite(<name> [GUI] [LINKS <targets>...])
# One GoogleTest program per test folder (sub-folders with a CMakeLists.txt of their own are
# suites of their own); every test case becomes a CTest test.
# GUI suites get a main() that creates a QApplication (run offscreen).
function(zorvek_add_test_suite name)
  cmake_parse_arguments(ARG "GUI" "" "LINKS" ${ARGN})
  zorvek_folder_sources(sources cpp h)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  if(ARG_GUI)
    target_sources(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests/support/gui_test_main.cpp")
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} Qt6::Widgets GTest::gtest GTest::gmock)
    zorvek_test_program_settings(${name} GUI)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gtest_main GTest::gmock)
    zorvek_test_program_settings(${name})
  endif()
  target_link_libraries(${name} PRIVATE zorvek_test_support)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name}
    WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()

# zorvek_add_benchmark(<name> <source> [LINKS <targets>...])
function(zorvek_add_benchmark name source)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} benchmark::benchmark)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
  zorvek_warnings(${name})
  zorvek_program_debug_information(${name})
  if(ZORVEK_LEAN_DEBUG_INFO)
    zorvek_use_precompiled_headers(${name} precompiled_core_headers)
  else()
    zorvek_use_precompiled_headers(${name} precompiled_bench_headers)
  endif()
endfunction()
