# The two ends of the suite's temporary folder (see temp_folder.cmake).
#   cmake -DFOLDER=path -DSTEP=setup|check -P temp_folder_step.cmake
if(STEP STREQUAL "setup")
  # Left over from a run that failed or was stopped.
  file(REMOVE_RECURSE "${FOLDER}")
  file(MAKE_DIRECTORY "${FOLDER}")
  # The tests that run the programs as another user reach their folders through this one.
  file(CHMOD "${FOLDER}" DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
elseif(STEP STREQUAL "check")
  file(GLOB left RELATIVE "${FOLDER}" "${FOLDER}/*" "${FOLDER}/.*")
  list(REMOVE_ITEM left . ..)
  if(left)
    list(JOIN left "\n  " names)
    message(FATAL_ERROR "The tests left these in their temporary folder ${FOLDER} "
      "(a test that fails keeps its folder for a look):\n  ${names}")
  endif()
  file(REMOVE_RECURSE "${FOLDER}")
  message(STATUS "Nothing left in ${FOLDER}")
else()
  message(FATAL_ERROR "STEP must be setup or check")
endif()
