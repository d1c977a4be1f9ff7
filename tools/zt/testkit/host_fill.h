// What the host stores, during a call, into an argument the plug-in passes
// by address, and the payloads it reads from the plug-in's arguments.
// Cells get a new block of the process heap, which the plug-in releases:
// a text with its zero, or a 32-bit 1 and a 32-bit count before the
// elements (bytes, int64 values or records). Records and variables are
// written over with the bytes given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "zt/hostapi/catalogue_entries.h"

namespace zt::testkit {

struct HostFill {
  zt::HostKind kind;              // of the argument it is for
  std::vector<uint8_t> contents;  // a cell's block as laid out, or the bytes written
};

HostFill TextFill(const std::string& text);
HostFill BytesFill(const std::vector<uint8_t>& bytes);
HostFill Int64sFill(const std::vector<int64_t>& elements);
// `records` holds whole records of `recordSize` bytes each.
HostFill RecordsFill(const std::vector<uint8_t>& records, std::size_t recordSize);
HostFill RecordFill(const std::vector<uint8_t>& bytes);
// An int32 or int64 variable, by the kind of the argument.
HostFill NumberFill(zt::HostKind kind, int64_t value);

// Stores the fill at the argument's address (nothing for 0).
void Store(const HostFill& fill, uint32_t address);

// The bytes an argument carries at the call: a payload's (its address and
// count in two words) or those of the block a bytes cell holds; empty for
// other kinds and for memory that cannot be read.
std::vector<uint8_t> PayloadAt(zt::HostKind kind, const uint32_t* words);

}  // namespace zt::testkit
