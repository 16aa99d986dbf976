# The JNI form of the Java bridge (src/engine/backends/android) ships only on Android. Here it is
# built against the JDK's JNI and run in a real JVM against Java stand-ins of the share plug-in
# and of the engine's player class, compiled with javac at build time.
#
# The JDK is found through JAVA_HOME (variable or environment), else /usr/lib/jvm/default-java
# (Debian's default-jdk-headless). Only the JVM is asked for: a headless JDK has no AWT.
# Without a JDK the test is reported as skipped, with the reason; with STAIRHOP_REQUIRE_JDK
# (scripts/run-tests, after scripts/setup --tests has installed one) the build fails instead.
option(STAIRHOP_REQUIRE_JDK "Fail the build when no JDK is found for the JNI bridge test" OFF)

if(NOT JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME} AND EXISTS /usr/lib/jvm/default-java)
  set(JAVA_HOME /usr/lib/jvm/default-java)
endif()

find_package(Java 11 COMPONENTS Development QUIET)
find_package(JNI COMPONENTS JVM QUIET)

set(stairhop_jni_missing "")
if(NOT Java_JAVAC_EXECUTABLE)
  string(APPEND stairhop_jni_missing " javac")
endif()
if(NOT TARGET JNI::JNI OR NOT TARGET JNI::JVM)
  string(APPEND stairhop_jni_missing " jni.h/libjvm")
endif()

if(stairhop_jni_missing)
  set(stairhop_jni_reason "no JDK found (missing:${stairhop_jni_missing}); install default-jdk-headless (scripts/setup --tests) or set JAVA_HOME")
  if(STAIRHOP_REQUIRE_JDK)
    message(FATAL_ERROR "JNI bridge test: ${stairhop_jni_reason}")
  endif()
  set(stairhop_jni_reason "JNI bridge test skipped: ${stairhop_jni_reason}")
  message(STATUS "${stairhop_jni_reason}")
  add_test(NAME JniJavaBridgeTest.NoJdk
           COMMAND ${CMAKE_COMMAND} -E echo "${stairhop_jni_reason}")
  set_tests_properties(JniJavaBridgeTest.NoJdk PROPERTIES SKIP_REGULAR_EXPRESSION "skipped")
  return()
endif()
message(STATUS "JNI bridge test: javac ${Java_JAVAC_EXECUTABLE}, JVM ${JAVA_JVM_LIBRARY}")

file(GLOB_RECURSE jni_java_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/engine_backends/android/java/*.java)
set(jni_class_dir ${CMAKE_BINARY_DIR}/jni_bridge_classes)
set(jni_stamp ${jni_class_dir}/.compiled)
add_custom_command(
  OUTPUT ${jni_stamp}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${jni_class_dir}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${jni_class_dir}
  COMMAND ${Java_JAVAC_EXECUTABLE} -Xlint:all -Werror -d ${jni_class_dir} ${jni_java_sources}
  COMMAND ${CMAKE_COMMAND} -E touch ${jni_stamp}
  DEPENDS ${jni_java_sources}
  COMMENT "javac: Java stand-ins for the JNI bridge test"
  VERBATIM)
add_custom_target(jni_bridge_classes DEPENDS ${jni_stamp})

file(GLOB_RECURSE jni_test_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/engine_backends/android/*.cpp)
target_link_libraries(backend_android PUBLIC JNI::JNI)
add_executable(test_jni_bridge ${jni_test_sources})
add_dependencies(test_jni_bridge jni_bridge_classes)
target_include_directories(test_jni_bridge PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(test_jni_bridge PRIVATE STAIRHOP_JNI_CLASS_PATH="${jni_class_dir}")
# The test's own code unoptimized, as the other test programs' (the bridge keeps the game's flags).
set_source_files_properties(${jni_test_sources} PROPERTIES COMPILE_OPTIONS -O0)
target_link_libraries(test_jni_bridge PRIVATE backend_android game_share JNI::JVM
  GTest::gtest GTest::gtest_main GTest::gmock)
# The JVM uses SIGSEGV on purpose (null checks, safepoints) and keeps memory to the end; the
# sanitizers must leave both alone.
gtest_discover_tests(test_jni_bridge DISCOVERY_TIMEOUT 60
  PROPERTIES TIMEOUT 300 ENVIRONMENT "ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0")
