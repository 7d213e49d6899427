# Build helpers shared by every folder of the tree.
#
# Three builds come from one source tree:
#   Windows x86_64  (FW_WINDOWS, FW_RUN_TESTS): everything, tests run under Wine;
#   Windows i686    (FW_WINDOWS, FW_I686_TESTS): the program, its plug-ins and tools, and the
#                   few program tests marked I686 (fw_program_test), run under 32-bit Wine;
#   native Linux    (FW_NATIVE): the platform-free libraries and their tests, with sanitizers.
# A fourth, the fuzz build (FW_FUZZ, chosen by configuring with clang), builds the
# libFuzzer targets and the platform-free libraries they link. A fifth, the bench build (FW_BENCH),
# builds the benchmarks and the platform-free libraries they link, optimised and without
# sanitizers.

if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
  set(FW_WINDOWS ON)
  set(FW_NATIVE OFF)
else()
  set(FW_WINDOWS OFF)
  set(FW_NATIVE ON)
endif()

set(FW_FUZZ OFF)
if(NOT FW_WINDOWS AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(FW_FUZZ ON)
  set(FW_NATIVE OFF)
endif()
option(FW_BENCH "Optimised native build of the benchmarks, without sanitizers" OFF)
# The native tools that a Windows build runs (tools/helpcontent), built on their own, optimised
# and without sanitizers or tests.
option(FW_HOST_TOOLS "Only the build machine's tools that a Windows build runs" OFF)
set(FW_FUZZ_SECONDS 20 CACHE STRING "How long each fuzz target runs as a test")

set(FW_RUN_TESTS OFF)
if(NOT FW_FUZZ AND NOT FW_BENCH AND NOT FW_HOST_TOOLS AND
   (FW_NATIVE OR CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64"))
  set(FW_RUN_TESTS ON)
endif()
# The i686 build runs the program tests marked I686 (label i686): start-up and shut-down, the
# plug-in protocol, a logon with every plug-in and a data round trip of each, which show a
# fault of the 32-bit program (a pointer kept in an int, a structure's size, a calling
# convention). Its other tests are defined but neither built nor run (DISABLED).
set(FW_I686_TESTS OFF)
if(FW_WINDOWS AND NOT FW_HOST_TOOLS AND CMAKE_SYSTEM_PROCESSOR STREQUAL "i686")
  set(FW_I686_TESTS ON)
endif()

# Unity builds: most of the cost of compiling a file of this tree is the same for every file
# (the headers and the compiler's start), so each target compiles its files a batch at a time.
# A file that cannot share a batch with the others of its target is marked
# SKIP_UNITY_BUILD_INCLUSION beside its target (fw_unity_skip). -DFW_UNITY=OFF builds file by
# file, which shows a file that builds only because a batch-mate included what it uses; builds
# through a compiler cache do so by default (scripts/build.sh), since a batch misses the cache
# whenever one of its files changed.
set(fw_unity_default ON)
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(fw_unity_default OFF)
endif()
option(FW_UNITY "Compile each target's files in batches" ${fw_unity_default})
set(FW_UNITY_BATCH 12 CACHE STRING "Files in a batch of a unity build")
if(FW_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${FW_UNITY_BATCH})
endif()

# fw_unity_skip(files...): files of this folder compiled on their own in a unity build, because
# they define a name of their own that another file of their target defines too, or include
# <windows.h> into a platform-free target, whose macros would rename its batch-mates' calls.
function(fw_unity_skip)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

# Sources are UTF-8; the program's texts are Shift_JIS (code page 932).
# clang has no exec charset but UTF-8: the fuzz build keeps its literals in UTF-8.
set(FW_CHARSET_FLAGS -finput-charset=UTF-8 -fexec-charset=CP932)
if(FW_FUZZ)
  set(FW_CHARSET_FLAGS)
endif()
add_compile_options(${FW_CHARSET_FLAGS} -Wall -Wextra)

if(FW_WINDOWS)
  add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)
  add_link_options(-static -static-libgcc -static-libstdc++)
  set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -c 65001")
  # The i686 build writes no debug information here, which would be about a fifth of its compile
  # time; -g changes no generated code, so a crash address still maps back after a build with it.
  if(NOT FW_RUN_TESTS)
    add_compile_options(-g0)
  endif()
  # Wine runner for the tests: prefix, locale and display are set up there. The tests have a
  # prefix of their own with unmanaged windows (see tools/wine-run.sh); the demo's prefix
  # (scripts/run.sh) is build/win64/wineprefix. FW_WINE_TEST_RUNNER follows `env`.
  set(FW_WINEPREFIX ${CMAKE_BINARY_DIR}/test-wineprefix)
  set(FW_WINE_TEST_RUNNER FW_WINE_UNMANAGED=1 ${FW_SOURCE_ROOT}/tools/wine-run.sh)
  # The i686 build's prefix is a 32-bit one, which only a Wine that runs 32-bit programs makes.
  set(fw_wine_arch)
  if(FW_I686_TESTS)
    set(fw_wine_arch WINEARCH=win32)
  endif()
  set(CMAKE_CROSSCOMPILING_EMULATOR env FW_WINEPREFIX=${FW_WINEPREFIX} ${fw_wine_arch}
      ${FW_WINE_TEST_RUNNER})
elseif(FW_BENCH OR FW_HOST_TOOLS)
  add_compile_options(-O2)
  add_compile_definitions(NDEBUG)
else()
  set(FW_SANITIZE -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${FW_SANITIZE} -g)
  add_link_options(${FW_SANITIZE})
  if(FW_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link -O1)
  endif()
endif()

# The program, its plug-ins and tools are built as users get them, optimised with debug
# information (RelWithDebInfo: -O2 -g), which the Windows builds default to; the tests run
# against them. The tree relies on no assert(). The native build is the check build.
if(FW_WINDOWS AND NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "" FORCE)
endif()

# fw_separate_debug(target): a program or DLL that users get carries no debug information; it
# goes into target's file name plus ".debug" beside it in the build, which the module names
# (.gnu_debuglink), so that the address and module of a crash log (foundation/FatalEndLog)
# can still be read back to a function and line.
function(fw_separate_debug target)
  set(file $<TARGET_FILE:${target}>)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug ${file} ${file}.debug
    COMMAND ${CMAKE_OBJCOPY} --strip-debug --add-gnu-debuglink=${file}.debug ${file}
    VERBATIM)
endfunction()

# The tests' own files and GoogleTest in the Windows builds are compiled for the build's time:
# what they test (the libraries they link) is built as users get it, and their own code needs
# neither optimisation nor debug information (a failing test names its own file and line).
# -O0 -g0 compiles a test file in about half of -O2 -g's time, and the links read less.
set(FW_TEST_COMPILE_OPTIONS)
if(FW_WINDOWS)
  set(FW_TEST_COMPILE_OPTIONS -O0 -g0)
endif()

# GoogleTest from Debian's source package, built with this build's compiler.
if(FW_RUN_TESTS OR FW_I686_TESTS)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  target_compile_options(gtest PRIVATE ${FW_TEST_COMPILE_OPTIONS})
  target_compile_options(gtest_main PRIVATE ${FW_TEST_COMPILE_OPTIONS})
endif()

# Precompiled headers. Parsing <windows.h>, the C++ library and GoogleTest is most of the work
# of compiling a file of this tree, in the mingw builds above all. In the builds whose tests
# run (native and Windows x86_64) every target of the tree reuses one of four precompiled
# headers, by what its files may see: the C++ library (platform-free code), the same with
# GoogleTest (platform-free tests), and each of them with <windows.h> in front (Windows code
# and Windows tests). A header in one is seen by every file of the target, so a file that
# uses it without including it still builds there; the i686, fuzz and bench builds compile
# every file of the program without them, and so find such a file.
if(FW_RUN_TESTS)
  option(FW_PCH "Precompiled headers in the builds whose tests run" ON)
else()
  set(FW_PCH OFF)
endif()
set(FW_PCH_LIBRARY <algorithm> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <ctime>
    <functional> <map> <memory> <new> <string> <utility> <vector>)
set(FW_PCH_TEST <filesystem> <fstream> <sstream> <gtest/gtest.h>)

# fw_pch_host(kind headers...): the target whose precompiled header the targets of a kind
# reuse; test kinds link GoogleTest for its include folder and definitions.
function(fw_pch_host kind)
  set(source ${CMAKE_BINARY_DIR}/pch/${kind}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Compiled for its precompiled header only.\n")
  add_library(fw_pch_${kind} STATIC ${source})
  target_precompile_headers(fw_pch_${kind} PRIVATE ${ARGN})
  if(kind MATCHES "test$")
    target_link_libraries(fw_pch_${kind} PRIVATE gtest)
    target_compile_options(fw_pch_${kind} PRIVATE ${FW_TEST_COMPILE_OPTIONS})
  endif()
endfunction()

# The targets defined in folder and below.
function(fw_targets_below out folder)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(folders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(sub ${folders})
    fw_targets_below(below ${sub})
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Gives every C++ target of the tree its precompiled header; called once all are defined. A
# target is platform-free in the native build, or when marked FW_PORTABLE (fw_library
# PLATFORM_FREE, fw_test NATIVE); it is a test when it links GoogleTest itself.
function(fw_precompile_targets)
  if(NOT FW_PCH)
    return()
  endif()
  fw_pch_host(library ${FW_PCH_LIBRARY})
  fw_pch_host(test ${FW_PCH_LIBRARY} ${FW_PCH_TEST})
  if(FW_WINDOWS)
    fw_pch_host(windows_library <windows.h> ${FW_PCH_LIBRARY})
    fw_pch_host(windows_test <windows.h> ${FW_PCH_LIBRARY} ${FW_PCH_TEST})
  endif()
  fw_targets_below(targets ${CMAKE_SOURCE_DIR})
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    get_target_property(sources ${target} SOURCES)
    if(target MATCHES "^(fw_pch_|gtest|gmock)" OR NOT type MATCHES "LIBRARY$|EXECUTABLE$" OR
       type STREQUAL "INTERFACE_LIBRARY" OR NOT sources MATCHES "\\.(cpp|cc|cxx)(;|$)")
      continue()
    endif()
    get_target_property(portable ${target} FW_PORTABLE)
    get_target_property(links ${target} LINK_LIBRARIES)
    set(kind library)
    if(links MATCHES "(^|;)gtest(_main)?(;|$)")
      set(kind test)
    endif()
    if(FW_WINDOWS AND NOT portable)
      set(kind windows_${kind})
    endif()
    target_precompile_headers(${target} REUSE_FROM fw_pch_${kind})
  endforeach()
endfunction()

# Test programs are linked with lld where the machine has it: the Windows build's test links
# were a third of its time. The mingw-w64 driver always starts its own linker, so there a
# wrapper (cmake/lld-link.sh) hands the link to lld. The program, its plug-ins and tools keep
# the toolchain's own linker.
set(FW_TEST_LINK_OPTIONS)
if(FW_RUN_TESTS)
  find_program(FW_LLD ld.lld)
  if(FW_LLD AND FW_WINDOWS)
    set(FW_TEST_LINK_OPTIONS "SHELL:-wrapper \"${FW_SOURCE_ROOT}/cmake/lld-link.sh\"")
  elseif(FW_LLD)
    set(FW_TEST_LINK_OPTIONS -fuse-ld=lld)
  endif()
endif()

# Where the tests run: each in a folder of its own, FW_TEST_ROOT/<test>, which its command makes
# (cmake/in-test-folder.sh). FW_TEST_ROOT is a short folder of the build's own outside the tree,
# /tmp/fw-<8 hex digits of the build's path>, so that every path a test hands the program
# (DATA_PATH, attachment and print folders, registry values) is as long wherever the tree is
# checked out: a checkout may lie 200 characters deep, where the program's data path (255
# characters) and Windows' code page calls (260) leave no room. The tests reach the build and the
# tree through its links "build" and "source" (fw_test_file), so that their own programs,
# fixtures and samples have short names too. build/<build>/testrun links to it; the test command
# removes it after a run that passed.
if(FW_RUN_TESTS OR FW_I686_TESTS)
  string(SHA1 fw_build_hash "${CMAKE_BINARY_DIR}")
  string(SUBSTRING "${fw_build_hash}" 0 8 fw_build_hash)
  set(FW_TEST_ROOT /tmp/fw-${fw_build_hash} CACHE PATH
      "Short folder outside the tree where the tests run, each in a folder of its own")
  if(IS_DIRECTORY ${CMAKE_BINARY_DIR}/testrun AND NOT IS_SYMLINK ${CMAKE_BINARY_DIR}/testrun)
    file(REMOVE_RECURSE ${CMAKE_BINARY_DIR}/testrun)
  endif()
  if(NOT IS_SYMLINK ${CMAKE_BINARY_DIR}/testrun)
    file(CREATE_LINK ${FW_TEST_ROOT} ${CMAKE_BINARY_DIR}/testrun SYMBOLIC)
  endif()
endif()

# fw_test_file(out file): the name by which a test reaches a file of the build or the tree: file
# (a path, or a generator expression that gives one, such as $<TARGET_FILE:x>) through the links
# of FW_TEST_ROOT. A Windows test puts "Z:" before it.
function(fw_test_file out file)
  set(${out} "$<IF:$<PATH:IS_PREFIX,${CMAKE_BINARY_DIR},${file}>,${FW_TEST_ROOT}/build/$<PATH:RELATIVE_PATH,${file},${CMAKE_BINARY_DIR}>,${FW_TEST_ROOT}/source/$<PATH:RELATIVE_PATH,${file},${FW_SOURCE_ROOT}>>" PARENT_SCOPE)
endfunction()

# fw_test_paths(target [UNIX] NAME file [NAME file ...]): defines each NAME for the test target's
# sources as the name by which it reaches file (fw_test_file), after "Z:" in the Windows builds
# but with UNIX, for a file a program of the build machine is given.
function(fw_test_paths target)
  set(drive)
  if(FW_WINDOWS)
    set(drive Z:)
  endif()
  set(pairs ${ARGN})
  if(pairs AND "${ARGV1}" STREQUAL "UNIX")
    set(drive)
    list(REMOVE_AT pairs 0)
  endif()
  while(pairs)
    list(POP_FRONT pairs name file)
    fw_test_file(path ${file})
    target_compile_definitions(${target} PRIVATE "${name}=\"${drive}${path}\"")
  endwhile()
endfunction()

# fw_add_test(name folder command...): the test `name`, whose command runs in FW_TEST_ROOT/folder.
# Tests that hand files on to each other share a folder.
function(fw_add_test name folder)
  add_test(NAME ${name}
           COMMAND sh ${FW_SOURCE_ROOT}/cmake/in-test-folder.sh ${FW_TEST_ROOT} ${folder}
                   ${CMAKE_BINARY_DIR} ${FW_SOURCE_ROOT} ${ARGN}
           WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 FW_FOLDER ${folder})
endfunction()

# fw_add_program_test(name folder target argument...): the test program `target` as a test, run
# by its short name (under Wine in the Windows builds).
function(fw_add_program_test name folder target)
  fw_test_file(program $<TARGET_FILE:${target}>)
  fw_add_test(${name} ${folder} ${CMAKE_CROSSCOMPILING_EMULATOR} ${program} ${ARGN})
endfunction()

# fw_test(NAME name SOURCES ... [LIBS ...] [NATIVE] [WINDOWS_ONLY])
#   NATIVE: platform-free test, built in the native and the Windows x86_64 builds.
#   Without NATIVE the test needs Windows and is built in the Windows x86_64 build only.
#   Tests are built where they run (FW_RUN_TESTS); each runs in a folder of its own
#   (fw_add_test).
#   WRAPPER script: the test runs as `script <emulator...> <test program>`, e.g. to start a peer.
#   I686 filter: in the i686 build too, with the GoogleTest filter given (fw_program_test).
function(fw_test)
  if(NOT FW_RUN_TESTS AND NOT FW_I686_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "NATIVE" "NAME;WRAPPER;I686" "SOURCES;LIBS" ${ARGN})
  if(FW_NATIVE AND NOT T_NATIVE)
    return()
  endif()
  set(rc_sources ${T_SOURCES})
  list(FILTER rc_sources INCLUDE REGEX "\\.rc$")
  list(FILTER T_SOURCES EXCLUDE REGEX "\\.rc$")
  add_executable(${T_NAME} ${T_SOURCES})
  # A test program has one or two files, most with helpers of their own: batches would save
  # little there and collide often.
  set_target_properties(${T_NAME} PROPERTIES FW_PORTABLE ${T_NATIVE} UNITY_BUILD OFF)
  target_compile_options(${T_NAME} PRIVATE ${FW_TEST_COMPILE_OPTIONS})
  target_link_options(${T_NAME} PRIVATE ${FW_TEST_LINK_OPTIONS})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} gtest_main)
  fw_module_resources(${T_NAME} ${rc_sources})
  target_include_directories(${T_NAME} PRIVATE ${FW_SOURCE_ROOT}/tests)
  fw_test_file(program $<TARGET_FILE:${T_NAME}>)
  fw_add_test(${T_NAME} ${T_NAME} ${T_WRAPPER} ${CMAKE_CROSSCOMPILING_EMULATOR} ${program})
  if(T_WRAPPER)
    set_tests_properties(${T_NAME} PROPERTIES FW_WRAPPER ${T_WRAPPER})
  endif()
  fw_i686_test(${T_NAME} "${T_I686}")
endfunction()

# In the i686 build: a test with a filter is part of the target i686_tests (which
# scripts/i686-tests.sh builds) and runs its cases that match; any other is disabled.
function(fw_i686_test test filter)
  if(NOT FW_I686_TESTS)
    return()
  endif()
  if(NOT filter)
    set_tests_properties(${test} PROPERTIES DISABLED TRUE)
    return()
  endif()
  add_dependencies(i686_tests ${test})
  set_tests_properties(${test} PROPERTIES LABELS i686)
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT GTEST_FILTER=${filter})
endfunction()

# Layering. Code includes headers by their path from the top of the tree
# ("foundation/FieldRecord.h"), but the top of the tree is no include path: each folder's
# headers are reached through an include folder of its own in the build, which holds only a
# link to that source folder, and a library hands it on to what links it. So a file sees
# the headers of its own folder and of the libraries it links, and an include of anything
# else fails to build.
function(fw_folder_include_dir out folder)
  file(RELATIVE_PATH relative ${FW_SOURCE_ROOT} ${folder})
  string(REPLACE "/" "_" key ${relative})
  set(dir ${CMAKE_BINARY_DIR}/include/${key})
  if(NOT EXISTS ${dir}/${relative})
    get_filename_component(parent ${dir}/${relative} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${folder} ${dir}/${relative} SYMBOLIC)
  endif()
  set(${out} ${dir} PARENT_SCOPE)
endfunction()

# fw_library(name [PLATFORM_FREE] SOURCES ...): a static library. PLATFORM_FREE ones
# include no <windows.h> and are built natively too.
function(fw_library name)
  cmake_parse_arguments(L "PLATFORM_FREE" "" "SOURCES;LIBS;PUBLIC_LIBS" ${ARGN})
  if(NOT FW_WINDOWS AND NOT L_PLATFORM_FREE)
    return()
  endif()
  add_library(${name} STATIC ${L_SOURCES})
  set_target_properties(${name} PROPERTIES FW_PORTABLE ${L_PLATFORM_FREE})
  # The fuzz and bench builds compile a library only for a fuzz target or benchmark that
  # links it; the native build compiles every platform-free library for its tests.
  if(FW_FUZZ OR FW_BENCH)
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
  fw_folder_include_dir(include_dir ${CMAKE_CURRENT_SOURCE_DIR})
  target_include_directories(${name} PUBLIC ${include_dir})
  target_link_libraries(${name} PUBLIC ${L_PUBLIC_LIBS} PRIVATE ${L_LIBS})
endfunction()

# fw_fuzz(NAME name SOURCES ... [LIBS ...] [CORPUS dir] [INPUT_SECONDS n]): a libFuzzer
# target, built in the fuzz build only. It runs as a test for FW_FUZZ_SECONDS, from the seed
# inputs in dir; new inputs go to its own folder under fuzzrun/. With INPUT_SECONDS, one input
# that takes longer than n seconds is a failure (libFuzzer's -timeout, 1200 s otherwise).
function(fw_fuzz)
  if(NOT FW_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "NAME;CORPUS;INPUT_SECONDS" "SOURCES;LIBS" ${ARGN})
  add_executable(${F_NAME} ${F_SOURCES})
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
  target_include_directories(${F_NAME} PRIVATE ${FW_SOURCE_ROOT}/tests)
  target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  set(workdir ${CMAKE_BINARY_DIR}/fuzzrun/${F_NAME})
  file(MAKE_DIRECTORY ${workdir}/corpus)
  set(limits -max_total_time=${FW_FUZZ_SECONDS})
  if(F_INPUT_SECONDS)
    list(APPEND limits -timeout=${F_INPUT_SECONDS})
  endif()
  add_test(NAME ${F_NAME} COMMAND ${F_NAME} ${limits} corpus ${F_CORPUS}
           WORKING_DIRECTORY ${workdir})
  set_tests_properties(${F_NAME} PROPERTIES TIMEOUT 300)
endfunction()

# Resources. windres numbers the images of the icons of each .rc from 1, so two .rc files
# compiled apart clash inside one module. Each program or DLL therefore compiles one .rc,
# made here, that includes its own .rc and those of the libraries it links; a library with
# resources says so with fw_library_resources, and the modules that link it, directly or
# through another library, get them. File names in .rc files are written from the top of
# the tree.
set_property(GLOBAL PROPERTY FW_LIBRARY_RESOURCES "")
if(FW_WINDOWS)
  include_directories($<$<COMPILE_LANGUAGE:RC>:${FW_SOURCE_ROOT}>)
endif()

# fw_library_resources(lib file.rc)
function(fw_library_resources lib rc)
  if(NOT FW_WINDOWS)
    return()
  endif()
  string(TOUPPER ${lib} key)
  target_compile_definitions(${lib} INTERFACE FW_RESOURCES_${key})
  set_property(TARGET ${lib} PROPERTY FW_HAS_RESOURCES ON)
  set_property(GLOBAL APPEND PROPERTY FW_LIBRARY_RESOURCES "${key}=${CMAKE_CURRENT_SOURCE_DIR}/${rc}")
endfunction()

# Sets out to ON when target links, directly or not, a library with resources; the
# libraries must be defined already.
function(fw_links_resources out target)
  set(${out} OFF PARENT_SCOPE)
  set(pending ${target})
  set(seen)
  while(pending)
    list(POP_FRONT pending current)
    if(NOT TARGET ${current} OR current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(has ${current} FW_HAS_RESOURCES)
    if(has)
      set(${out} ON PARENT_SCOPE)
      return()
    endif()
    get_target_property(type ${current} TYPE)
    set(links)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${current} LINK_LIBRARIES)
    endif()
    get_target_property(interface_links ${current} INTERFACE_LINK_LIBRARIES)
    foreach(link ${links} ${interface_links})
      if(NOT link MATCHES "NOTFOUND$" AND NOT link MATCHES "^\\$<")
        list(APPEND pending ${link})
      endif()
    endforeach()
  endwhile()
endfunction()

# fw_rc_inputs(out rc): the files an .rc reads, itself included: the .rc files it includes
# and the pictures it names (paths from the source root), found again when the .rc changes.
function(fw_rc_inputs out rc)
  set(found)
  set(pending ${rc})
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST found OR NOT EXISTS ${current})
      continue()
    endif()
    list(APPEND found ${current})
    if(NOT current MATCHES "\\.rc$")
      continue()
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${current})
    file(STRINGS ${current} lines REGEX "\"[^\"]+\\.(rc|ico|cur|bmp)\"")
    foreach(line ${lines})
      string(REGEX MATCH "\"[^\"]+\\.(rc|ico|cur|bmp)\"" quoted "${line}")
      string(REPLACE "\"" "" path "${quoted}")
      if(NOT IS_ABSOLUTE ${path})
        set(path ${FW_SOURCE_ROOT}/${path})
      endif()
      list(APPEND pending ${path})
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# fw_module_resources(target [own.rc]): the one .rc of a program or DLL. A module without
# an .rc of its own gets one only when it links resources: windres refuses an empty one.
function(fw_module_resources target)
  if(NOT FW_WINDOWS)
    return()
  endif()
  if(NOT ARGN)
    fw_links_resources(needed ${target})
    if(NOT needed)
      return()
    endif()
  endif()
  set(text "#pragma code_page(65001)\n")
  set(depends)
  foreach(rc ${ARGN})
    get_filename_component(path ${rc} ABSOLUTE)
    string(APPEND text "#include \"${path}\"\n")
    fw_rc_inputs(inputs ${path})
    list(APPEND depends ${inputs})
  endforeach()
  string(APPEND text "#include \"${CMAKE_BINARY_DIR}/LibraryResources.rc\"\n")
  # windres leaves no list of the files it read: a change to a library's .rc must rebuild the
  # modules' resources all the same.
  get_property(entries GLOBAL PROPERTY FW_LIBRARY_RESOURCES)
  foreach(entry ${entries})
    string(REGEX REPLACE "^[^=]*=" "" path ${entry})
    fw_rc_inputs(inputs ${path})
    list(APPEND depends ${inputs})
  endforeach()
  set(wrapper ${CMAKE_CURRENT_BINARY_DIR}/${target}.resources.rc)
  file(CONFIGURE OUTPUT ${wrapper} CONTENT "${text}")
  target_sources(${target} PRIVATE ${wrapper})
  set_property(SOURCE ${wrapper} APPEND PROPERTY OBJECT_DEPENDS ${depends} ${CMAKE_BINARY_DIR}/LibraryResources.rc)
endfunction()

# Writes the list that every module's .rc includes; called once all libraries are defined.
function(fw_write_library_resources)
  get_property(entries GLOBAL PROPERTY FW_LIBRARY_RESOURCES)
  set(text "// The resources of the libraries that a module links (cmake/Ferrowyn.cmake).\n")
  foreach(entry ${entries})
    string(REGEX REPLACE "=.*" "" key ${entry})
    string(REGEX REPLACE "^[^=]*=" "" path ${entry})
    string(APPEND text "#ifdef FW_RESOURCES_${key}\n#include \"${path}\"\n#endif\n")
  endforeach()
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/LibraryResources.rc CONTENT "${text}")
endfunction()

# fw_program_test(NAME name SOURCES ... [FIXTURES target ...] [LIBS ...] [WRAPPER script]
#                 [I686 filter]): a test that runs the real Vantor.exe in program folders that
# it lays out (tests/support/ProgramFolder.h), with the plug-ins it names copied in. Windows
# only. I686: its cases that the GoogleTest filter picks run in the i686 build too.
function(fw_program_test)
  if(NOT FW_WINDOWS OR (NOT FW_RUN_TESTS AND NOT FW_I686_TESTS))
    return()
  endif()
  cmake_parse_arguments(P "" "NAME;WRAPPER;I686" "SOURCES;FIXTURES;LIBS" ${ARGN})
  set(wrapper)
  if(P_WRAPPER)
    set(wrapper WRAPPER ${P_WRAPPER})
  endif()
  if(P_I686)
    list(APPEND wrapper I686 ${P_I686})
  endif()
  fw_test(NAME ${P_NAME} SOURCES ${P_SOURCES} LIBS test_support ${P_LIBS} ${wrapper})
  fw_test_cost(${P_NAME} ${FW_COST_PROGRAM})
  add_dependencies(${P_NAME} Vantor fixture_demo_org ${P_FIXTURES})
endfunction()

# fw_plugin(NAME target SOURCES ... [FILE name.DLL | SYS name.DLL] [RC file.rc]
#           [LIBS ...] [DEFINITIONS ...]): a plug-in DLL. FILE installs it into the program
# folder, SYS into its "SYS\" folder, under the file name that the host looks for; without
# either it is a test fixture, target.dll, and not installed. Its exports are marked with
# FW_PLUGIN_EXPORT (foundation/protocol/PluginEntry.h).
function(fw_plugin)
  if(NOT FW_WINDOWS)
    return()
  endif()
  cmake_parse_arguments(P "" "NAME;FILE;SYS;RC" "SOURCES;LIBS;DEFINITIONS" ${ARGN})
  add_library(${P_NAME} SHARED ${P_SOURCES})
  # Its sources see their own folder's headers, as a library's do.
  fw_folder_include_dir(include_dir ${CMAKE_CURRENT_SOURCE_DIR})
  target_include_directories(${P_NAME} PRIVATE ${include_dir})
  target_link_libraries(${P_NAME} PRIVATE fw_protocol ${P_LIBS})
  target_compile_definitions(${P_NAME} PRIVATE ${P_DEFINITIONS})
  set_target_properties(${P_NAME} PROPERTIES PREFIX "")
  fw_module_resources(${P_NAME} ${P_RC})
  set(file ${P_FILE})
  set(destination .)
  if(P_SYS)
    set(file ${P_SYS})
    set(destination SYS)
  endif()
  if(file)
    get_filename_component(base ${file} NAME_WE)
    get_filename_component(suffix ${file} LAST_EXT)
    set_target_properties(${P_NAME} PROPERTIES OUTPUT_NAME ${base} SUFFIX ${suffix})
    install(TARGETS ${P_NAME} RUNTIME DESTINATION ${destination})
    fw_separate_debug(${P_NAME})
  endif()
endfunction()

# fw_without_printer_test(NAME name TEST test FILTER filter): the tests of `test` that FILTER
# picks, in a Wine prefix of their own whose print server is never there. The other tests'
# prefix sees the test command's printer, and Wine drops a printer from a prefix whenever one of
# its programs starts without the print server. The emulator's command names the shared
# prefix, so the test's command is the runner with this prefix, not the emulator.
function(fw_without_printer_test)
  cmake_parse_arguments(W "" "NAME;TEST;FILTER" "" ${ARGN})
  if(NOT TEST ${W_TEST})
    return()
  endif()
  # The test ends once its prefix's Wine has ended too (its desktop program with it), within
  # its turn with the clipboard tests (fw_clipboard_tests). Its script's lines end in newlines,
  # since a ";" would split the command's list.
  set(prefix ${CMAKE_BINARY_DIR}/wineprefix-noprinter)
  fw_test_file(program $<TARGET_FILE:${W_TEST}>)
  fw_add_test(${W_NAME} ${W_NAME}
              sh -c "\"$0\" \"$@\"\ns=$?\nWINEPREFIX='${prefix}' wineserver -w\nexit $s"
              env FW_WINEPREFIX=${prefix} CUPS_SERVER=${FW_TEST_ROOT}/${W_NAME}/none.sock
              ${FW_WINE_TEST_RUNNER} ${program} --gtest_filter=${W_FILTER})
  fw_clipboard_tests(${W_NAME})
  fw_i686_test(${W_NAME} "")
endfunction()

# Order of the Wine tests in a run without recorded times (a fresh build, as in CI): ctest
# starts the costliest first. The tests that run alone come first, back to back, so that no
# run waits for the tests beside it to end before each of them; then those that take turns
# with the pointer, whose turns add up to the longest chain of the run; then the tests of the
# real program, the long ones among the rest. Later runs order by the times recorded.
set(FW_COST_ALONE 1000)
set(FW_COST_POINTER 500)
set(FW_COST_PROGRAM 100)

# Raises a test's cost to at least `cost`.
function(fw_test_cost test cost)
  get_test_property(${test} COST current)
  if(NOT current OR current LESS cost)
    set_tests_properties(${test} PROPERTIES COST ${cost})
  endif()
endfunction()

# Adds `value` to `property` of each of `tests` that exists (a lock set elsewhere stays), and
# raises its cost to `cost`.
function(fw_tests_of_kind tests cost property value)
  foreach(test ${tests})
    if(TEST ${test})
      set_property(TEST ${test} APPEND PROPERTY ${property} ${value})
      fw_test_cost(${test} ${cost})
    endif()
  endforeach()
endfunction()

# Tests under Wine share the virtual display's one pointer: those that move it (real input, the
# schedule's cursor nudge) or count its moves take turns. Call where the tests are defined.
function(fw_pointer_tests)
  fw_tests_of_kind("${ARGN}" ${FW_COST_POINTER} RESOURCE_LOCK display_pointer)
endfunction()

# Tests that put bytes on the clipboard and read them back. The Wine tests share one
# wineserver, and with it one clipboard, so these take turns. So do the tests whose programs
# run in a Wine prefix of their own on the same display: Wine shares the clipboards of a
# display's prefixes through the display's own, and a prefix whose desktop program starts
# empties its clipboard and hands that to the others.
function(fw_clipboard_tests)
  foreach(test ${ARGN})
    if(TEST ${test})
      set_property(TEST ${test} APPEND PROPERTY RESOURCE_LOCK clipboard)
    endif()
  endforeach()
endfunction()

# Tests that run with no other test beside them, since other tests' windows could come between
# them and the display.
function(fw_alone_tests)
  fw_tests_of_kind("${ARGN}" ${FW_COST_ALONE} RUN_SERIAL TRUE)
endfunction()

# The cases of a test that match `filter` (a GoogleTest filter) run as a test of their own,
# `test`_`kind`, in a folder of its own and beside the test's peer (its WRAPPER), and the rest of
# its cases as before: so only the cases that need it wait for their turn. `kind` names the
# turn: alone (fw_alone_tests) or pointer (fw_pointer_tests). The cases set apart, of every
# kind, stay out of the test itself.
function(fw_cases_apart test filter kind)
  if(NOT TEST ${test} OR FW_I686_TESTS)
    return()
  endif()
  get_test_property(${test} FW_WRAPPER wrapper)
  if(NOT wrapper)
    set(wrapper)
  endif()
  fw_test_file(program $<TARGET_FILE:${test}>)
  fw_add_test(${test}_${kind} ${test}_${kind} ${wrapper} ${CMAKE_CROSSCOMPILING_EMULATOR}
              ${program} --gtest_filter=${filter})
  get_test_property(${test} FW_CASES_APART apart)
  if(apart)
    set(apart "${apart}:${filter}")
  else()
    set(apart ${filter})
  endif()
  set_tests_properties(${test} PROPERTIES FW_CASES_APART ${apart})
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION GTEST_FILTER=set:-${apart})
  cmake_language(CALL fw_${kind}_tests ${test}_${kind})
endfunction()

# Cases that need the display's activation to themselves run with no other test beside them.
function(fw_alone_cases test filter)
  fw_cases_apart(${test} ${filter} alone)
endfunction()

# Cases that move the display's pointer take turns with the other tests that do.
function(fw_pointer_cases test filter)
  fw_cases_apart(${test} ${filter} pointer)
endfunction()
