// Gives every test the environment it runs in (no screen, no sound device, the bundle and the
// test data folders), whether it is started by ctest or by hand. Values already set win.
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

struct TestEnvironment {
    TestEnvironment()
    {
        std::istringstream lines(SLIDARA_TEST_ENVIRONMENT);
        for (std::string line; std::getline(lines, line, '|');) {
            const auto eq = line.find('=');
            if (eq != std::string::npos)
                setenv(line.substr(0, eq).c_str(), line.substr(eq + 1).c_str(), 0);
        }
    }
};

const TestEnvironment gTestEnvironment;

} // namespace
