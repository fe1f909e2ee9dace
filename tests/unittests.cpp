// SPDX-License-Identifier: GPL-3.0-or-later
#include "testsupport.h"

#include <cstdio>
#include <cstring>
#include <vector>

// The entry points of the unit tests linked into this executable, one line each in the list
// that the build writes: ZV_UNIT_TEST(tst_name).
#define ZV_UNIT_TEST(name) int zvtest_##name(int argc, char **argv);
#include "unittests.inc"
#undef ZV_UNIT_TEST

namespace {
struct UnitTest
{
    const char *name;
    int (*run)(int argc, char **argv);
};

#define ZV_UNIT_TEST(name) {#name, &zvtest_##name},
constexpr UnitTest Tests[] = {
#include "unittests.inc"
};
#undef ZV_UNIT_TEST
} // namespace

// `zv_unit_tests tst_name [Qt Test arguments]` runs one test as its own executable would;
// without a name, every test runs, one after the other, with the arguments given.
int main(int argc, char **argv)
{
    zvtest::prepareEnvironment();
    ZvApplication app(argc, argv);
    app.setTitle(QStringLiteral("Zelv Lineal"));

    if (argc > 1 && argv[1][0] != '-') {
        for (const UnitTest &test : Tests) {
            if (std::strcmp(argv[1], test.name) != 0)
                continue;
            std::vector<char *> args{argv[0]};
            args.insert(args.end(), argv + 2, argv + argc);
            return test.run(int(args.size()), args.data());
        }
        std::fprintf(stderr, "%s: no unit test named %s; these are linked:\n", argv[0], argv[1]);
        for (const UnitTest &test : Tests)
            std::fprintf(stderr, "  %s\n", test.name);
        return 2;
    }
    int failedTests = 0;
    for (const UnitTest &test : Tests)
        failedTests += test.run(argc, argv) != 0;
    return failedTests;
}
