// What the user does in the box reaches the store at once, and the very next
// outgoing message carries it.
#include "window_fixture.h"

namespace uitest {
namespace {

using EditingTest = WindowTest;

TEST_F(EditingTest, NoStoredTailShowsAnEmptyBoxAndLeavesAnEmptyKey) {
  // The optional itself must hold nothing here; a key with an empty value would convert to true
  // and fail this check.
  ASSERT_FALSE(data_.StoredValue());
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  EXPECT_EQ(WindowText(box_), "");
  // Opening has turned the missing key into a present but empty one, and an empty tail adds no
  // line break to the message.
  EXPECT_EQ(data_.StoredValue(), std::string()) << data_.FileBytes();
  EXPECT_EQ(Send("你好"), "你好");
}

TEST_F(EditingTest, EveryKeystrokeIsSavedAndTheNextMessageCarriesIt) {
  ASSERT_NO_FATAL_FAILURE(OpenPanel());

  Type(box_, L"x");
  EXPECT_EQ(data_.StoredValue(), "x");
  EXPECT_EQ(Send("你好"), "你好\r\nx");

  Type(box_, L"\r谢");
  EXPECT_EQ(WindowText(box_), "x\r\n谢") << "Enter makes a line break";
  EXPECT_EQ(data_.StoredValue(), "x\\n谢");
  EXPECT_EQ(Send("你好"), "你好\r\nx\r\n谢");

  // One backspace takes off 谢 alone, so the stored text now ends in the two characters backslash
  // and n.
  SendMessageW(box_, WM_CHAR, VK_BACK, 1);
  EXPECT_EQ(data_.StoredValue(), "x\\n");
}

TEST_F(EditingTest, ClearingTheBoxMakesMessagesPassUnchanged) {
  data_.WriteStoredValue("谢谢");
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  ASSERT_EQ(WindowText(box_), "谢谢");
  EXPECT_EQ(Send("你好"), "你好\r\n谢谢");

  // Selecting 0 to -1 takes in all the text, and WM_CLEAR then deletes it without a keystroke, so
  // saving cannot hang on WM_CHAR alone.
  SendMessageA(box_, EM_SETSEL, 0, -1);
  SendMessageA(box_, WM_CLEAR, 0, 0);
  EXPECT_EQ(data_.StoredValue(), std::string());
  EXPECT_EQ(Send("你好"), "你好");
  EXPECT_EQ(Send(nullptr), "<null>");
}

TEST_F(EditingTest, MultiLineTailShowsAsLinesAndSurvivesOpening) {
  data_.WriteStoredValue("第一行\\n第二行");
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  EXPECT_EQ(WindowText(box_), "第一行\r\n第二行");
  EXPECT_EQ(SendMessageA(box_, EM_GETLINECOUNT, 0, 0), 2);
  EXPECT_EQ(data_.StoredValue(), "第一行\\n第二行");

  // Typed characters go in at the caret, which must stand behind the last line first.
  MoveCaretToEnd(box_);
  Type(box_, L"\r三");
  EXPECT_EQ(data_.StoredValue(), "第一行\\n第二行\\n三");
  EXPECT_EQ(Send("你好"), "你好\r\n第一行\r\n第二行\r\n三");
}

TEST_F(EditingTest, LongLinesWrapAtTheBoxWidth) {
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  Type(box_, std::wstring(200, L'w'));
  // The edit control counts wrapped rows too, so 200 characters without a break must give more
  // than one.
  EXPECT_GT(SendMessageA(box_, EM_GETLINECOUNT, 0, 0), 1);
  EXPECT_EQ(data_.StoredValue(), std::string(200, 'w')) << "wrapping adds no line breaks";
}

}  // namespace
}  // namespace uitest
