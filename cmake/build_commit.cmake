# Writes the version and the commit the program is built from into a header, rewritten only when its text
# changes, so that a build after a commit or checkout recompiles the one file that includes it
# and an ordinary build recompiles nothing. Run on every build with -DVERSION, -DSOURCE_DIR and -DOUTPUT.
# Outside a git checkout of this very source tree (a tarball, or no git installed) the commit is
# left empty; a tarball unpacked inside some other checkout must not take that one's commit.
set(commit "")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --show-toplevel
                  WORKING_DIRECTORY ${SOURCE_DIR} OUTPUT_VARIABLE top_level
                  RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(status EQUAL 0)
    file(REAL_PATH "${top_level}" top_level)
    file(REAL_PATH "${SOURCE_DIR}" source_dir)
  endif()
  if(status EQUAL 0 AND top_level STREQUAL source_dir)
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --short=7 HEAD
                    WORKING_DIRECTORY ${SOURCE_DIR} OUTPUT_VARIABLE commit
                    RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT status EQUAL 0)
      set(commit "")
    endif()
    # Changes not committed yet would make the commit name a program it is not.
    execute_process(COMMAND ${GIT_EXECUTABLE} status --porcelain --untracked-files=no
                    WORKING_DIRECTORY ${SOURCE_DIR} OUTPUT_VARIABLE changes ERROR_QUIET)
    if(commit AND changes)
      string(APPEND commit ", modified")
    endif()
  endif()
endif()
set(text "#pragma once\n// Generated at build time; see cmake/build_commit.cmake.\n#define KR_VERSION \"${VERSION}\"\n#define KR_BUILD_COMMIT \"${commit}\"\n")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old_text)
endif()
if(NOT old_text STREQUAL text)
  file(WRITE ${OUTPUT} "${text}")
endif()
