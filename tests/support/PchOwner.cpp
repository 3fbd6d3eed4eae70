// Compiles the precompiled headers that the test programs share (tests/support/CMakeLists.txt).
