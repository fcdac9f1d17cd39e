/*
 * Checks the value that reports success or failure: an empty text means success, any other text
 * refuses, and a stop is a refusal with its own mark.
 */
#include <gtest/gtest.h>

#include "model/refusal.h"

namespace orv {
namespace {

TEST(Refusal, NoneIsOkAndAnyTextRefuses) {
  EXPECT_TRUE(Refusal().ok());
  EXPECT_FALSE(static_cast<bool>(Refusal()));
  EXPECT_TRUE(Refusal("").ok());  // an empty text refuses nothing
  const Refusal r("No vectors !");
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(static_cast<bool>(r));
  EXPECT_FALSE(r.stopped());
  EXPECT_EQ(r.message(), "No vectors !");
}

// The mark is kept apart from the text, so callers must ask stopped() and not compare messages.
TEST(Refusal, StoppedIsARefusalOnlyItsOwnValueMarks) {
  const Refusal stopped = Refusal::Stopped();
  EXPECT_FALSE(stopped.ok());
  EXPECT_TRUE(stopped.stopped());
  EXPECT_EQ(stopped.message(), "stopped");
  EXPECT_FALSE(Refusal("stopped").stopped());  // a message that reads so is still a message
}

TEST(Refusal, RefuseWritesTextsAndWholeNumbersInTurn) {
  const std::string name = "a.vec";
  const std::string_view what = "dimension";
  EXPECT_EQ(Refuse(name, ": ", what, ' ', -4, ", at most ", std::size_t{1000000}, " !").message(),
            "a.vec: dimension -4, at most 1000000 !");
  // No parts give an empty text, hence no refusal.
  EXPECT_TRUE(Refuse().ok());
}

}  // namespace
}  // namespace orv
