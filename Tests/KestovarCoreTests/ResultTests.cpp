/*
 * Tests Result, which holds either a value or an IoError, and its void form. parseDigit returns a
 * plain int on success and an ioError(...) on failure, and both convert to Result<int>.
 */
#include "KestovarCore/Result.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

Result<int> parseDigit(char c) {
    if (c < '0' || c > '9') {
        // ioError takes the path, the code and then the operation, while the IoError braces below
        // list the operation, the path and then the code.
        return ioError("input", EINVAL, "parse");
    }
    return c - '0';
}

TEST(ResultTests, CarriesAValueOrTheReason) {
    auto good = parseDigit('7');
    ASSERT_TRUE(good);
    EXPECT_EQ(*good, 7);
    EXPECT_EQ(good.valueOr(-1), 7);

    auto bad = parseDigit('x');
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error(), (IoError{"parse", "input", EINVAL}));
    // The message is the operation, the path, a colon and the system's text for the code; a
    // default IoError has code 0 and reads "Success".
    EXPECT_EQ(bad.error().message(), "parse input: Invalid argument");
    EXPECT_EQ(bad.valueOr(-1), -1);
}

TEST(ResultTests, VoidResultIsSuccessByDefault) {
    Result<void> done;
    EXPECT_TRUE(done.ok());
    Result<void> failed = ioError("/x", ENOENT, "open");
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message(), "open /x: No such file or directory");
    EXPECT_EQ(IoError{}.message(), "Success");
}

TEST(ResultTests, MovesOutItsValue) {
    Result<std::string> text = std::string(100, 'a');
    // value() on an rvalue Result hands over the string; the test checks its size.
    std::string taken = std::move(text).value();
    EXPECT_EQ(taken.size(), 100u);
}

} // namespace
