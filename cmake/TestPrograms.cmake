# The test programs: one per area of src/, in the folder of tests/ that mirrors the area's
# folder (src/engine/X as tests/engine_X), so a broken area does not hide the others. A nested
# folder is a program of its own. Each program links the library of its area, which brings the
# areas below it, so a test that reaches up gets "No such file" from the compiler. Where a
# program needs more, the line says why. Shared test helpers live in tests/support.
#
# stairhop_tests(FOLDER LINK library... [NO_LEAK_SCAN])
#   NO_LEAK_SCAN  the program draws with Mesa's software renderer (support/LeakScanOff.cpp)
set_property(GLOBAL PROPERTY stairhop_test_folders)
function(stairhop_tests folder)
  cmake_parse_arguments(ARG "NO_LEAK_SCAN" "" "LINK" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY stairhop_test_folders ${folder})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(NOT sources)
    message(FATAL_ERROR "tests/${folder} holds no test sources; remove its line")
  endif()
  if(ARG_NO_LEAK_SCAN)
    list(APPEND sources ${CMAKE_SOURCE_DIR}/tests/support/LeakScanOff.cpp)
  endif()
  string(REPLACE "/" "_" program test_${folder})
  add_executable(${program} ${sources})
  target_include_directories(${program} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  # In batches too: a test file's own helpers need names no other file of its folder uses.
  set_target_properties(${program} PROPERTIES UNITY_BUILD ${STAIRHOP_UNITY_BUILD}
    UNITY_BUILD_BATCH_SIZE 16)
  target_link_libraries(${program} PRIVATE ${ARG_LINK} GTest::gtest GTest::gtest_main
    GTest::gmock stairhop_test_flags)
  target_precompile_headers(${program} REUSE_FROM test_pch)
  gtest_discover_tests(${program} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# support/TestWorld.h gives every world a fresh preference store, so the programs below the
# platform area link it too. The headless backend is the machine the tests run on: it draws,
# plays and reads a scripted pointer, and reaches no area of the game.
stairhop_tests(engine_math LINK engine_math)
# The frame order, destroying and steady-state allocation are checked with trigger volumes in
# the world, as the game has them.
stairhop_tests(engine_core LINK engine_core engine_physics engine_platform)
stairhop_tests(engine_physics LINK engine_physics engine_platform)
stairhop_tests(engine_platform LINK engine_platform)
stairhop_tests(engine_render LINK engine_render backend_headless)
stairhop_tests(engine_input LINK engine_input backend_headless)
stairhop_tests(engine_audio LINK engine_audio backend_headless)
stairhop_tests(engine_ui LINK engine_ui backend_headless)
stairhop_tests(engine_backends/headless LINK backend_headless)
stairhop_tests(engine_backends/sdl_gl LINK backend_sdl_gl backend_headless NO_LEAK_SCAN)
stairhop_tests(engine_backends/web LINK backend_web)
# engine_backends/android needs a JDK and a JVM: cmake/JniBridgeTest.cmake builds it.
# The event tests record with the engine's probe, which also hears trigger contacts.
stairhop_tests(common LINK game_common engine_physics engine_platform)
stairhop_tests(audio LINK game_audio backend_headless)
# The screenshot it shares is drawn by the GL backend.
stairhop_tests(share LINK game_share backend_headless backend_sdl_gl)
stairhop_tests(progress LINK game_progress)
# The gameplay tests run in the real "Gameplay" scene (support/GameplaySceneFixture.h) or in a
# small one built from its art (support/MiniGameplay.h); both are the scenes area's.
stairhop_tests(game/stairs LINK game_stairs game_scenes backend_headless)
stairhop_tests(game/player LINK game_player game_scenes backend_headless)
stairhop_tests(game LINK game_flow game_scenes backend_headless)
stairhop_tests(ads LINK game_ads game_scenes backend_headless)
stairhop_tests(ads/gl LINK game_ads game_scenes backend_sdl_gl NO_LEAK_SCAN)
stairhop_tests(ui LINK game_ui game_scenes backend_headless)
stairhop_tests(scenes LINK game_scenes backend_headless)
stairhop_tests(app LINK app_lib)
stairhop_tests(app/gl LINK app_lib NO_LEAK_SCAN)

# A test source in a folder without a line would never build: name it.
get_property(known GLOBAL PROPERTY stairhop_test_folders)
list(APPEND known engine_backends/android support)
file(GLOB_RECURSE all_test_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*.cpp)
foreach(source ${all_test_sources})
  file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR}/tests ${source})
  get_filename_component(folder ${relative} DIRECTORY)
  string(REGEX REPLACE "^engine_backends/android/.*" "engine_backends/android" folder "${folder}")
  if(NOT folder IN_LIST known)
    message(FATAL_ERROR "tests/${relative}: its folder has no stairhop_tests line in "
                        "cmake/TestPrograms.cmake")
  endif()
endforeach()

# The layer check and the include roots, each given a wrong-way include.
add_test(NAME CheckLayers.RefusesWrongWayIncludes
  COMMAND ${CMAKE_SOURCE_DIR}/tests/scripts/CheckLayersTest.sh ${CMAKE_SOURCE_DIR}
          ${CMAKE_BINARY_DIR} ${CMAKE_CXX_COMPILER})
# A routine called and dropped (never started) does not compile.
add_test(NAME Routine.ADroppedRoutineDoesNotCompile
  COMMAND ${CMAKE_SOURCE_DIR}/tests/engine_core/RoutineNodiscardTest.sh ${CMAKE_BINARY_DIR}
          ${CMAKE_CXX_COMPILER})
