#pragma once

// The ceiling of a test's wait for work that ends by itself (a signal, a state, a file, a job):
// generous, since the suite runs on machines loaded to twice their cores. A wait that reaches
// it fails the test; a wait that ends sooner costs nothing more.
namespace TestWait {
constexpr int Ceiling = 60000;
} // namespace TestWait
