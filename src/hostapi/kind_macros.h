// The kind words of the catalogue's X-list (catalogue.inc, generated from
// catalogue.txt) as C++ types, for the tests that walk the catalogue.
//
// Argument kinds. A trailing _ marks an optional argument ("?"): left out, it
// is passed as 0, false, the empty text or no address.
//
//   TXT  I32  FLAG  I64  REAL         text, int32, flag, int64, real
//   TXT_ I32_ FLAG_ I64_ REAL_        the same, optional
//   I32_OR(d)                         optional int32, left out: d (0 stays 0)
//   I32_IN(d, lo, hi)                 optional int32, left out or outside
//                                     lo..hi: d
//   I32_MIN(lo)                       int32, below lo: lo
//   R_I64 R_I32 (R_I64_ R_I32_)       address of the caller's integer
//   R_TXT (R_TXT_)                    address of a text cell
//   R_BYTES                           address of a byte-array cell
//   R_I64S (R_I64S_)                  address of an array cell of int64
//   R_RECS(R)                         address of an array cell of records R
//   R_REC(R) (R_REC_(R))              address of the caller's record R
//
// Result kinds: TXT, I32, FLAG, I64, NIL (none).
//
// Each kind k has ZT_KIND_k, its C++ type in argument_kinds.h.
#pragma once

#include "hostapi/preprocessor.h"

#define ZT_KIND(k) ZT_CAT(ZT_KIND_, k)

#define ZT_KIND_TXT ::zt::kind::Text
#define ZT_KIND_TXT_ ::zt::kind::Text
#define ZT_KIND_I32 ::zt::kind::Int32
#define ZT_KIND_I32_ ::zt::kind::Int32
#define ZT_KIND_FLAG ::zt::kind::Flag
#define ZT_KIND_FLAG_ ::zt::kind::Flag
#define ZT_KIND_I64 ::zt::kind::Int64
#define ZT_KIND_I64_ ::zt::kind::Int64
#define ZT_KIND_REAL ::zt::kind::Real
#define ZT_KIND_REAL_ ::zt::kind::Real

#define ZT_KIND_I32_OR(d) ::zt::kind::Int32Or<d>
#define ZT_KIND_I32_IN(d, lo, hi) ::zt::kind::Int32Within<d, lo, hi>
#define ZT_KIND_I32_MIN(lo) ::zt::kind::Int32AtLeast<lo>

#define ZT_KIND_R_I64 ::zt::kind::Int64Ref
#define ZT_KIND_R_I64_ ::zt::kind::Int64RefOpt
#define ZT_KIND_R_I32 ::zt::kind::Int32Ref
#define ZT_KIND_R_I32_ ::zt::kind::Int32RefOpt
#define ZT_KIND_R_TXT ::zt::kind::TextCellRef
#define ZT_KIND_R_TXT_ ::zt::kind::TextCellRefOpt
#define ZT_KIND_R_BYTES ::zt::kind::ByteArrayCellRef
#define ZT_KIND_R_I64S ::zt::kind::ArrayCellRef<int64_t>
#define ZT_KIND_R_I64S_ ::zt::kind::ArrayCellRefOpt<int64_t>
#define ZT_KIND_R_RECS(R) ::zt::kind::ArrayCellRef<::zt::R>
#define ZT_KIND_R_REC(R) ::zt::kind::RecordRef<::zt::R>
#define ZT_KIND_R_REC_(R) ::zt::kind::RecordRefOpt<::zt::R>

#define ZT_RESULT(r) ZT_CAT(ZT_RESULT_, r)
#define ZT_RESULT_TXT ::zt::result::Text
#define ZT_RESULT_I32 ::zt::result::Int32
#define ZT_RESULT_FLAG ::zt::result::Flag
#define ZT_RESULT_I64 ::zt::result::Int64
#define ZT_RESULT_NIL ::zt::result::None

// The kinds' C++ types of a parenthesised list of kinds, each behind a
// comma: `ZT_KIND_TYPES kinds`.
#define ZT_KIND_TYPES(...) ZT_EACH(ZT_KIND_TYPE, ZT_NOTHING, __VA_ARGS__)
#define ZT_KIND_TYPE(n, k, rest) , ZT_KIND(k)
