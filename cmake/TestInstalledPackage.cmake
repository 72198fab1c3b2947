# Run by CTest: builds the examples against an installed Zirvane and runs them.
# With BUILD_DIR it first installs that build into WORK_DIR/prefix; otherwise
# PREFIX names an installed tree (the unpacked Debian package's usr/).
#
# The C++ and C examples are built with the CMake package, linking the shared
# and the static library, and with pkg-config (shared, and static through
# pkg-config --static); the Python example runs on the installed shared
# library. Every one of them runs on a texture built from examples/plasma.pxt
# with the installed command line, and all must print the same layers and
# write the same PNG (the command line's render of layer 0) and DDS bytes.
include(${CMAKE_CURRENT_LIST_DIR}/RunOrFail.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
if(BUILD_DIR)
  set(PREFIX ${WORK_DIR}/prefix)
  run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX})
endif()
file(GLOB pc_files ${PREFIX}/lib*/pkgconfig/zirvane.pc ${PREFIX}/lib/*/pkgconfig/zirvane.pc)
if(NOT pc_files)
  message(FATAL_ERROR "no zirvane.pc under ${PREFIX}")
endif()
list(GET pc_files 0 pc_file)
get_filename_component(pc_dir ${pc_file} DIRECTORY)
get_filename_component(lib_dir ${pc_dir} DIRECTORY)
foreach(file libzirvane.a libzirvane.so.2)
  if(NOT EXISTS ${lib_dir}/${file})
    message(FATAL_ERROR "the installed tree lacks ${lib_dir}/${file}")
  endif()
endforeach()

set(texture ${WORK_DIR}/plasma.pxw)
run(${PREFIX}/bin/zirvane-cli build ${EXAMPLE_DIR}/plasma.pxt -o ${texture})
run(${PREFIX}/bin/zirvane-cli render ${texture} -o ${WORK_DIR}/render.png)

# Each example's run: NAME COMMAND...; its output and images are kept as NAME.*.
set(runs "")
function(run_example name)
  run(${ARGN} ${texture} ${WORK_DIR}/${name}.png ${WORK_DIR}/${name}.dds)
  file(WRITE ${WORK_DIR}/${name}.txt "${output}")
  set(runs ${runs} ${name} PARENT_SCOPE)
endfunction()

# Whether a program loads libzirvane.so when it starts.
function(expect_linked program shared)
  run(readelf -d ${program})
  string(FIND "${output}" "libzirvane.so" found)
  if(shared AND found EQUAL -1)
    message(FATAL_ERROR "${program} does not load libzirvane.so")
  elseif(NOT shared AND NOT found EQUAL -1)
    message(FATAL_ERROR "${program} loads libzirvane.so though it links the static library")
  endif()
endfunction()

foreach(link shared static)
  set(build ${WORK_DIR}/cmake-${link})
  run(${CMAKE_COMMAND} -S ${EXAMPLE_DIR} -B ${build} -G ${GENERATOR} -DCMAKE_C_COMPILER=${C_COMPILER}
      -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_BUILD_TYPE=${BUILD_TYPE} -DCMAKE_PREFIX_PATH=${PREFIX}
      -DZIRVANE_LINK=${link})
  run(${CMAKE_COMMAND} --build ${build})
  set(is_shared OFF)
  if(link STREQUAL shared)
    set(is_shared ON)
  endif()
  foreach(program texture_layers texture_layers_c)
    expect_linked(${build}/${program} ${is_shared})
    run_example(cmake-${link}-${program} ${build}/${program})
  endforeach()
endforeach()

# pkg-config finds the moved tree from where zirvane.pc lies.
set(ENV{PKG_CONFIG_PATH} ${pc_dir})
set(ENV{PKG_CONFIG_LIBDIR} ${pc_dir}:/usr/lib/x86_64-linux-gnu/pkgconfig:/usr/lib/pkgconfig:/usr/share/pkgconfig)
function(pkg_config)
  run(pkg-config ${ARGN} zirvane)
  separate_arguments(flags UNIX_COMMAND "${output}")
  set(flags ${flags} PARENT_SCOPE)
endfunction()
pkg_config(--cflags --libs)
run(${C_COMPILER} -std=c99 -Wall -Werror ${EXAMPLE_DIR}/texture_layers.c ${flags} -o ${WORK_DIR}/pc-shared-c)
run(${CXX_COMPILER} -std=c++17 ${EXAMPLE_DIR}/texture_layers.cpp ${flags} -o ${WORK_DIR}/pc-shared-cpp)
# The static library by its file name: with both installed, -lzirvane takes the shared one.
pkg_config(--static --cflags --libs)
list(TRANSFORM flags REPLACE "^-lzirvane$" "-l:libzirvane.a")
run(${C_COMPILER} -std=c99 -Wall -Werror ${EXAMPLE_DIR}/texture_layers.c ${flags} -o ${WORK_DIR}/pc-static-c)
expect_linked(${WORK_DIR}/pc-shared-c ON)
expect_linked(${WORK_DIR}/pc-static-c OFF)
set(ENV{LD_LIBRARY_PATH} ${lib_dir})
foreach(program pc-shared-c pc-shared-cpp pc-static-c)
  run_example(${program} ${WORK_DIR}/${program})
endforeach()

# At 256, where every example's pixels and files are the same (it renders at 1024 by default).
run_example(python ${PYTHON} ${EXAMPLE_DIR}/texture_layers.py --library ${lib_dir}/libzirvane.so.2 --size 256)

list(GET runs 0 first)
file(READ ${WORK_DIR}/${first}.txt expected_text)
message("${expected_text}")
foreach(layer 0 1 2 3)
  if(NOT expected_text MATCHES "layer ${layer}: 65536 pixels")
    message(FATAL_ERROR "${first} did not report layer ${layer}")
  endif()
endforeach()
foreach(name ${runs})
  file(READ ${WORK_DIR}/${name}.txt text)
  if(NOT text STREQUAL expected_text)
    message(FATAL_ERROR "${name} printed\n${text}\nbut ${first} printed\n${expected_text}")
  endif()
  foreach(compared "${name}.png;render.png" "${name}.dds;${first}.dds")
    list(GET compared 0 written)
    list(GET compared 1 reference)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/${written} ${WORK_DIR}/${reference}
                    RESULT_VARIABLE differ)
    if(NOT differ EQUAL 0)
      message(FATAL_ERROR "${written} differs from ${reference}")
    endif()
  endforeach()
endforeach()
message("${runs}: the same layers, PNG and DDS")
