#include "zt/hostapi/text_code_parser.h"

#include <windows.h>

#include <cstring>
#include <utility>

#include "zt/hostapi/cells.h"

namespace zt {
namespace {

constexpr int32_t kSiteParserObject = 210;
constexpr int32_t kSiteParserText = 211;

char* HeapText(const char* text) {
  const std::size_t bytes = std::strlen(text) + 1;
  auto* copy = static_cast<char*>(ProcessHeapBlock(bytes, kSiteParserText, 0));
  std::memcpy(copy, text, bytes);
  return copy;
}

TextCodeParserObject* NewObject(const TextCodeParserTable* table) {
  auto* object = static_cast<TextCodeParserObject*>(
      ProcessHeapBlock(sizeof(TextCodeParserObject), kSiteParserObject, 0));
  object->table = table;
  return object;
}

void __stdcall PlaceholderDestroy(TextCodeParserObject*) {}
TextCodeParserObject* __stdcall PlaceholderCopy(TextCodeParserObject* self) {
  return NewObject(self->table);
}
int32_t __stdcall PlaceholderNumber(TextCodeParserObject*, uint32_t, uint32_t) { return 0; }
char* __stdcall PlaceholderText(TextCodeParserObject*, uint32_t, uint32_t) { return HeapText(""); }
char* __stdcall PlaceholderEcho(TextCodeParserObject*, const char* text) {
  return HeapText(text ? text : "");
}
char* __stdcall PlaceholderEmpty(TextCodeParserObject*, uint32_t) { return HeapText(""); }

constexpr TextCodeParserTable kPlaceholderTable = {
    PlaceholderDestroy, PlaceholderCopy,   PlaceholderNumber, PlaceholderText,
    PlaceholderNumber,  PlaceholderNumber, PlaceholderEcho,   PlaceholderEmpty};

TextCodeParserObject* CopyObject(TextCodeParserObject* object) {
  return object->table->copy(object);
}

}  // namespace

const TextCodeParserTable& PlaceholderParserTable() { return kPlaceholderTable; }

TextCodeParserObject* NewPlaceholderParser() { return NewObject(&kPlaceholderTable); }

void DestroyParserObject(TextCodeParserObject* object) {
  if (!object) return;
  object->table->destroy(object);
  HeapFree(GetProcessHeap(), 0, object);
}

TextCodeParser& TextCodeParser::operator=(TextCodeParser&& other) noexcept {
  if (this != &other) {
    DestroyParserObject(object_);
    object_ = std::exchange(other.object_, nullptr);
  }
  return *this;
}

TextCodeParser ParserFromHostAnswer(int32_t answer) {
  TextCodeParserObject* a = NewPlaceholderParser();
  TextCodeParserObject* b = NewPlaceholderParser();
  auto* hostCell = reinterpret_cast<TextCodeParserObject**>(static_cast<uintptr_t>(answer));
  // A cell without an object, or any copy that fails, leaves the
  // placeholder: calling through a null object would crash the host.
  if (answer > 0 && *hostCell) {
    // A stands in for the host's object while it is copied by the host's
    // own operation, and the host gets its object back afterwards.
    std::swap(*hostCell, a);
    TextCodeParserObject* copy = CopyObject(a);
    std::swap(*hostCell, a);
    if (copy) {
      DestroyParserObject(b);
      b = copy;
    }
  }
  // The host's copy of its own copy may fail too.
  TextCodeParserObject* result = CopyObject(b);
  if (!result) result = NewPlaceholderParser();
  DestroyParserObject(a);
  DestroyParserObject(b);
  return TextCodeParser(result);
}

}  // namespace zt
