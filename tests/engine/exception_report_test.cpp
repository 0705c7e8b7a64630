/*
 * Checks that ReportCurrentException, called inside a catch block, sends one entry to an
 * ErrorSink. The entry holds the exception's message, the module "Application" and a function text
 * naming the exception's type.
 */
#include "engine/exception_report.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Test sink that keeps each AddError call as a {message, module, function} triple, in call order.
struct Recorder : ErrorSink {
    void AddError(const std::string& message, const std::string& module,
                  const std::string& function) override {
        entries.push_back({message, module, function});
    }
    std::vector<std::vector<std::string>> entries;
};

namespace brevlin_test {
// Declared inside the anonymous namespace, so its reported name carries "(anonymous namespace)::"
// in front.
struct CustomFailure {};
} // namespace brevlin_test

TEST(ExceptionReport, NamesTheExceptionsType) {
    Recorder sink;
    try {
        throw std::invalid_argument("bad value");
    } catch (...) {
        ReportCurrentException(sink);
    }
    try {
        throw brevlin_test::CustomFailure();
    } catch (...) {
        ReportCurrentException(sink);
    }
    ASSERT_EQ(sink.entries.size(), 2u);
    EXPECT_EQ(sink.entries[0],
              (std::vector<std::string>{"bad value", "Application",
                                        "Exception.ClassName = std::invalid_argument"}));
    // A thrown value that is not a std::exception has no message, so the first field is empty.
    EXPECT_EQ(sink.entries[1][0], "");
    EXPECT_EQ(sink.entries[1][2],
              "Exception.ClassName = (anonymous namespace)::brevlin_test::CustomFailure");
}

} // namespace
