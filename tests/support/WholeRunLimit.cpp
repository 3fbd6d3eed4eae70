// Linked into every test program (vqpo_test). Qt Test 6.4 counts QTEST_FUNCTION_TIMEOUT from the
// program's start, not from each test function's: a program whose functions each take seconds
// aborts in a function that has just begun once the whole run passes the limit (300 s unless the
// environment says). A test program's one time-out is its runner's (scripts/test-display.sh,
// VQPO_TEST_TIMEOUT, below CTest's), and a program run by hand runs until it ends: unless the
// environment sets a limit of its own, Qt's is set beyond any program's run. Qt reads it when
// the tests start, after this.
#include <QByteArray>

namespace {
const bool qtLimitSet = [] {
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(24 * 3600 * 1000)); // a day, in ms
    return true;
}();
} // namespace
