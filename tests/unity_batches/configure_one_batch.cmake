# configure_fixture_as_one_batch(<build folder> <target> [<cache arguments>...])
# Configures the fixture project at FIXTURE into the build folder, with the compiler and the
# targets file the check was given, and fails unless the target's files form one unity batch:
# each check plants its fault into that one batch.
function(configure_fixture_as_one_batch build_dir target)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${FIXTURE}" -B "${build_dir}" -G "${GENERATOR}"
      -DCMAKE_CXX_COMPILER=${COMPILER} -DZORVEK_TARGETS=${TARGETS} ${ARGN}
    RESULT_VARIABLE configured
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
  if(NOT configured EQUAL 0)
    message(FATAL_ERROR "the fixture project did not configure:\n${output}")
  endif()
  file(GLOB batches "${build_dir}/CMakeFiles/${target}.dir/Unity/unity_*_cxx.cxx")
  list(LENGTH batches batch_count)
  if(NOT batch_count EQUAL 1)
    message(FATAL_ERROR "the fixture's files are meant to form one batch, not ${batch_count}")
  endif()
endfunction()
