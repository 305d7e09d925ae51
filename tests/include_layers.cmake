# Fails when a file of src/ includes a header of a subsystem that its own subsystem does not
# link, directly or through the subsystems it links. Run by ctest as
#   cmake -DSOURCE_DIR=<src> -DLAYERS_FILE=<file> -P include_layers.cmake
# where the layers file, written at configure time from CMakeLists.txt, sets KR_SUBSYSTEMS and
# KR_LINKS_<subsystem> for each of them.
cmake_minimum_required(VERSION 3.25)
include(${LAYERS_FILE})

# Everything a subsystem may include: itself and whatever its links reach.
function(reachable_from subsystem out)
  set(reached ${subsystem})
  set(pending ${KR_LINKS_${subsystem}})
  while(pending)
    list(POP_FRONT pending next)
    if(NOT next IN_LIST reached)
      list(APPEND reached ${next})
      list(APPEND pending ${KR_LINKS_${next}})
    endif()
  endwhile()
  set(${out} ${reached} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
set(faults "")
foreach(source ${sources})
  # main.cpp sits above every subsystem and may include any of them.
  if(NOT source MATCHES "^([^/]+)/")
    continue()
  endif()
  set(subsystem ${CMAKE_MATCH_1})
  if(NOT subsystem IN_LIST KR_SUBSYSTEMS)
    list(APPEND faults "src/${source}: src/${subsystem} is no subsystem of CMakeLists.txt")
    continue()
  endif()
  reachable_from(${subsystem} allowed)
  file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
  foreach(line ${includes})
    string(REGEX MATCH "\"([^\"/]+)/[^\"]*\"" included "${line}")
    set(header ${CMAKE_MATCH_0})
    if(NOT CMAKE_MATCH_1 IN_LIST allowed)
      list(APPEND faults "src/${source} includes ${header}: ${subsystem} does not link ${CMAKE_MATCH_1}")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "Includes that go above their subsystem:\n${text}")
endif()
list(LENGTH sources count)
message(STATUS "${count} files of src/ include only their own or lower subsystems")
