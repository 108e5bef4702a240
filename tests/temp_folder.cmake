# Every test of the suite gets TMPDIR set to one folder of the suite's own, so that whatever a test
# leaves in its temporary folder shows up there, and nothing from other runs on the machine (other
# builds' suites running at the same time) is taken for it. A setup test makes the folder empty; a
# cleanup test, run once every other test is done, fails if anything is left in it and otherwise
# removes it.
#   ringup_suite_test_properties    for set_tests_properties and gtest_discover_tests(PROPERTIES)
if(DEFINED ENV{TMPDIR} AND IS_DIRECTORY "$ENV{TMPDIR}")
  set(system_temp "$ENV{TMPDIR}")
else()
  set(system_temp /tmp)
endif()
# Named after the build tree, so two build trees of the suite never share it.
string(MD5 build_id "${PROJECT_BINARY_DIR}")
string(SUBSTRING "${build_id}" 0 12 build_id)
set(RINGUP_SUITE_TMPDIR "${system_temp}/ringup-suite-${build_id}")

# A test that hangs (a run waiting on a FIFO, say) fails after the timeout instead of holding up CI.
set(ringup_suite_test_properties ENVIRONMENT "TMPDIR=${RINGUP_SUITE_TMPDIR}" FIXTURES_REQUIRED suite_temp TIMEOUT 300)

add_test(NAME suite.temp_folder_emptied
  COMMAND ${CMAKE_COMMAND} -DFOLDER=${RINGUP_SUITE_TMPDIR} -DSTEP=setup -P ${CMAKE_CURRENT_LIST_DIR}/temp_folder_step.cmake)
add_test(NAME suite.temp_folder_left_empty
  COMMAND ${CMAKE_COMMAND} -DFOLDER=${RINGUP_SUITE_TMPDIR} -DSTEP=check -P ${CMAKE_CURRENT_LIST_DIR}/temp_folder_step.cmake)
set_tests_properties(suite.temp_folder_emptied PROPERTIES FIXTURES_SETUP suite_temp)
set_tests_properties(suite.temp_folder_left_empty PROPERTIES FIXTURES_CLEANUP suite_temp)
