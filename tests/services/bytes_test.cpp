// Byte strings: lengths, cuts and the way texts go in and out of them.
#include <gtest/gtest.h>

#include "zt/services/bytes.h"

namespace {

using zt::Bytes;

TEST(Bytes, BlankBytesAreZerosAndNothingForCountsBelowOne) {
  EXPECT_EQ(zt::BlankBytes(3), (Bytes{0, 0, 0}));
  EXPECT_TRUE(zt::BlankBytes(0).empty());
  EXPECT_TRUE(zt::BlankBytes(-4).empty());
}

TEST(Bytes, LeftTakesAtMostTheWholeAndNothingForCountsBelowOne) {
  const Bytes b{1, 0, 2, 3};
  struct Case {
    int n;
    Bytes expected;
  };
  // A count of 99 is cut down to the 4 bytes there are, while 0 and -1 give an empty result.
  for (const Case& c : {Case{2, {1, 0}}, Case{4, b}, Case{99, b}, Case{0, {}}, Case{-1, {}}}) {
    EXPECT_EQ(zt::BytesLeft(b, c.n), c.expected) << "n = " << c.n;
  }
  EXPECT_EQ(zt::BytesLength(b), 4);
  EXPECT_EQ(zt::BytesLength(Bytes()), 0);
}

TEST(Bytes, FromMemoryCopiesZerosInsideAndNothingForNoCount) {
  const unsigned char memory[] = {7, 0, 0, 9, 5};
  // The count alone decides the length: the zeros inside do not end the copy, and the fifth byte
  // stays out.
  EXPECT_EQ(zt::BytesFromMemory(memory, 4), (Bytes{7, 0, 0, 9}));
  EXPECT_TRUE(zt::BytesFromMemory(memory, 0).empty());
}

TEST(Bytes, TextsGoInWithoutTerminatorAndComeOutUpToTheFirstZero) {
  // 中 becomes its two GBK bytes, and no zero is added after the "a".
  EXPECT_EQ(zt::TextToBytes("中a"), (Bytes{0xD6, 0xD0, 'a'}));
  EXPECT_TRUE(zt::TextToBytes("").empty());
  // The "c" behind the zero is lost, so bytes holding zeros do not survive the way through a text.
  EXPECT_EQ(zt::TextFromBytes(Bytes{'a', 'b', 0, 'c'}), "ab");
  EXPECT_EQ(zt::TextFromBytes(Bytes{'a', 'b'}), "ab");
  EXPECT_EQ(zt::TextFromBytes(Bytes{0, 'x'}), "");
}

}  // namespace
