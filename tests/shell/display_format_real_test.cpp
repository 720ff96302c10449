// Real numbers as text, through every branch of the formatter.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "shell/display.h"

namespace quendolin {
namespace {

TEST(DisplayFormatReal, SignDigitsPointAndExponent) {
    const std::array<std::pair<Number, std::string>, 7> cases = {{
        {Number(3.0F), " 3"},
        {Number(1.68F), " 1.68"},
        {Number(0.5F), " .5"},
        {Number(-0.05F), "-.05"},
        {Number(0.001F), " .001"},
        {Number(1.0e7F), " 1E+07"},
        {Number(2.5e-8F), " 2.5E-08"},
    }};
    for (const auto& [value, text] : cases) EXPECT_EQ(Display::formatNumber(value), text) << text;
}

}  // namespace
}  // namespace quendolin
