// The text-code parser object of the host's object model: a block whose
// first field is the address of its table of eight operations. A working
// parser is made by the host; the plug-in's own table is a placeholder whose
// operations do nothing useful.
//
// Every operation is a standard call whose first argument is the object's
// address. Texts that operations return are allocated from the process heap
// and released by the caller.
//
// Declared beside the client, whose 创建野山桃文本代码解析类对象 returns a
// TextCodeParser; defined with the local operations
// (local/text_code_parser.cpp).
#pragma once

#include <cstdint>

namespace zt {

struct TextCodeParserObject;

struct TextCodeParserTable {
  void(__stdcall* destroy)(TextCodeParserObject* self);
  // A new object (process heap) of the same kind.
  TextCodeParserObject*(__stdcall* copy)(TextCodeParserObject* self);
  int32_t(__stdcall* operation2)(TextCodeParserObject* self, uint32_t a, uint32_t b);
  char*(__stdcall* operation3)(TextCodeParserObject* self, uint32_t a, uint32_t b);
  int32_t(__stdcall* operation4)(TextCodeParserObject* self, uint32_t a, uint32_t b);
  int32_t(__stdcall* operation5)(TextCodeParserObject* self, uint32_t a, uint32_t b);
  char*(__stdcall* operation6)(TextCodeParserObject* self, const char* text);
  char*(__stdcall* operation7)(TextCodeParserObject* self, uint32_t a);
};
static_assert(sizeof(TextCodeParserTable) == 8 * 4, "eight 32-bit slots");

struct TextCodeParserObject {
  const TextCodeParserTable* table;
};

// The plug-in's own table.
const TextCodeParserTable& PlaceholderParserTable();

// A new object on the plug-in's own table, from the process heap.
TextCodeParserObject* NewPlaceholderParser();

// Destroys the object through its own slot 0 and releases its memory to the
// process heap; null does nothing.
void DestroyParserObject(TextCodeParserObject* object);

// Owns one parser object, destroyed through its slot 0 and released when the
// owner goes.
class TextCodeParser {
 public:
  explicit TextCodeParser(TextCodeParserObject* object) : object_(object) {}
  ~TextCodeParser() { DestroyParserObject(object_); }
  TextCodeParser(TextCodeParser&& other) noexcept : object_(other.object_) {
    other.object_ = nullptr;
  }
  TextCodeParser& operator=(TextCodeParser&& other) noexcept;
  TextCodeParser(const TextCodeParser&) = delete;
  TextCodeParser& operator=(const TextCodeParser&) = delete;

  TextCodeParserObject* Object() const { return object_; }
  const TextCodeParserTable& Table() const { return *object_->table; }

 private:
  TextCodeParserObject* object_;
};

// The object the host's answer leads to, copied by the host's own copy
// operation, so the host's object stays as it was: `answer`, when above 0,
// is the address of a cell holding the address of the host's object. For 0
// or a negative answer, or when any copy fails, a placeholder.
TextCodeParser ParserFromHostAnswer(int32_t answer);

}  // namespace zt
