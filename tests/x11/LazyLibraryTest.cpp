// A library loaded when first needed, through the same jumps the programs use for HarfBuzz and
// the Wayland client libraries; libm's Bessel function j0 stands in, as nothing else here calls it.

#include "toolkit/platform/linux/LazyLibrary.h"

#include <cmath>
#include <gtest/gtest.h>

FB_LAZY_FUNCTION(j0)

namespace {

using Platform::LazyFunction;
using Platform::LoadLazyLibrary;

TEST(LazyLibrary, ACallBeforeLoadingEndsWithOneLineThenTheLoadedFunctionAnswers) {
    volatile double zero = 0.0; // not folded at compile time
    EXPECT_DEATH((void)j0(zero), "called before the library was loaded");

    const LazyFunction functions[] = {FB_LAZY_SLOT(j0)};
    ASSERT_EQ(LoadLazyLibrary("libm.so.6", functions), "");
    EXPECT_EQ(j0(zero), 1.0);
}

TEST(LazyLibrary, NamesWhatIsMissing) {
    Platform::LazyAddress first = nullptr;
    Platform::LazyAddress second = nullptr;
    const LazyFunction absent[] = {{"cos", &first}};
    EXPECT_EQ(LoadLazyLibrary("libfridgeboard-absent.so.0", absent)
                  .rfind("cannot load libfridgeboard-absent.so.0", 0),
              0u);
    EXPECT_EQ(first, nullptr);

    const LazyFunction lacking[] = {{"cos", &first}, {"fb_no_such_function", &second}};
    EXPECT_EQ(LoadLazyLibrary("libm.so.6", lacking),
              "libm.so.6 has no function fb_no_such_function");
    EXPECT_EQ(second, nullptr);
}

} // namespace
