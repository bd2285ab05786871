// A library loaded when first needed, through the same typed pointers the programs use for
// HarfBuzz and the Wayland client libraries. libm's Bessel functions stand in, as nothing else
// here calls them, and the C library's snprintf for a variadic function like
// wl_proxy_marshal_flags.

#include "toolkit/platform/linux/LazyLibrary.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>

extern "C" double fb_no_such_function(double);

#define FB_TEST_FUNCTIONS(X) X(j0) X(y0) X(snprintf) X(fb_no_such_function)
FB_TEST_FUNCTIONS(FB_LAZY_POINTER)
#define j0 FB_LAZY(j0)
#define y0 FB_LAZY(y0)
#define snprintf FB_LAZY(snprintf)
#define fb_no_such_function FB_LAZY(fb_no_such_function)

namespace {

using Platform::LazyFunction;
using Platform::LoadLazyLibrary;

TEST(LazyLibrary, ACallBeforeLoadingEndsWithOneLineThenTheLoadedFunctionAnswers) {
    volatile double zero = 0.0; // not folded at compile time
    EXPECT_DEATH((void)j0(zero), "called before the library was loaded");
    char line[64];
    EXPECT_DEATH((void)snprintf(line, sizeof line, "%d", 1),
                 "called before the library was loaded");

    const LazyFunction math[] = {FB_LAZY_SLOT(j0)};
    ASSERT_EQ(LoadLazyLibrary("libm.so.6", math), "");
    EXPECT_EQ(j0(zero), 1.0);

    // Integers, a double and a string through the variable arguments, which the processors'
    // calling conventions pass each their own way.
    const LazyFunction c[] = {FB_LAZY_SLOT(snprintf)};
    ASSERT_EQ(LoadLazyLibrary("libc.so.6", c), "");
    EXPECT_EQ(snprintf(line, sizeof line, "%d %ld %.2f %s", -3, 1L << 40, 2.5, "uk"), 24);
    EXPECT_STREQ(line, "-3 1099511627776 2.50 uk");
}

TEST(LazyLibrary, NamesWhatIsMissing) {
    const LazyFunction absent[] = {FB_LAZY_SLOT(y0)};
    EXPECT_EQ(LoadLazyLibrary("libfridgeboard-absent.so.0", absent)
                  .rfind("cannot load libfridgeboard-absent.so.0", 0),
              0u);

    const LazyFunction lacking[] = {FB_LAZY_SLOT(y0) FB_LAZY_SLOT(fb_no_such_function)};
    EXPECT_EQ(LoadLazyLibrary("libm.so.6", lacking),
              "libm.so.6 has no function fb_no_such_function");
    EXPECT_DEATH((void)fb_no_such_function(1.0), "called before the library was loaded");
}

} // namespace
