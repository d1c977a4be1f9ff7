// The words of the catalogue (catalogue.inc): argument and result kinds, and
// the lists derived from an operation's kinds.
//
// Argument kinds. A trailing _ marks an optional argument ("?"): left out, it
// is passed as 0, false, the empty text or no address. It gets a C++ default
// only where every argument behind it is optional too; elsewhere the caller
// writes 0, false, "" or nullptr for "left out".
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
//   PAYLOAD                           bytes as data address and count
//   ROUTINE                           a routine's address
//
// Result kinds: TXT, I32, FLAG, I64, NIL (none).
//
// Each kind k has ZT_KIND_k (its C++ type in argument_kinds.h), ZT_OPT_k
// (1 when optional) and ZT_DOC_k (its name in the documentation).
#pragma once

#include "hostapi/preprocessor.h"

#define ZT_KIND(k) ZT_CAT(ZT_KIND_, k)
#define ZT_OPT(k) ZT_CAT(ZT_OPT_, k)
#define ZT_DOC(k) ZT_CAT(ZT_DOC_, k)

#define ZT_KIND_TXT ::zt::kind::Text
#define ZT_OPT_TXT 0
#define ZT_DOC_TXT "text"
#define ZT_KIND_TXT_ ::zt::kind::Text
#define ZT_OPT_TXT_ 1
#define ZT_DOC_TXT_ "text?"
#define ZT_KIND_I32 ::zt::kind::Int32
#define ZT_OPT_I32 0
#define ZT_DOC_I32 "int32"
#define ZT_KIND_I32_ ::zt::kind::Int32
#define ZT_OPT_I32_ 1
#define ZT_DOC_I32_ "int32?"
#define ZT_KIND_FLAG ::zt::kind::Flag
#define ZT_OPT_FLAG 0
#define ZT_DOC_FLAG "flag"
#define ZT_KIND_FLAG_ ::zt::kind::Flag
#define ZT_OPT_FLAG_ 1
#define ZT_DOC_FLAG_ "flag?"
#define ZT_KIND_I64 ::zt::kind::Int64
#define ZT_OPT_I64 0
#define ZT_DOC_I64 "int64"
#define ZT_KIND_I64_ ::zt::kind::Int64
#define ZT_OPT_I64_ 1
#define ZT_DOC_I64_ "int64?"
#define ZT_KIND_REAL ::zt::kind::Real
#define ZT_OPT_REAL 0
#define ZT_DOC_REAL "real"
#define ZT_KIND_REAL_ ::zt::kind::Real
#define ZT_OPT_REAL_ 1
#define ZT_DOC_REAL_ "real?"

#define ZT_KIND_I32_OR(d) ::zt::kind::Int32Or<d>
#define ZT_OPT_I32_OR(d) 1
#define ZT_DOC_I32_OR(d) "int32? (left out: " #d ")"
#define ZT_KIND_I32_IN(d, lo, hi) ::zt::kind::Int32Within<d, lo, hi>
#define ZT_OPT_I32_IN(d, lo, hi) 1
#define ZT_DOC_I32_IN(d, lo, hi) "int32? (left out or outside " #lo ".." #hi ": " #d ")"
#define ZT_KIND_I32_MIN(lo) ::zt::kind::Int32AtLeast<lo>
#define ZT_OPT_I32_MIN(lo) 0
#define ZT_DOC_I32_MIN(lo) "int32 (below " #lo ": " #lo ")"

#define ZT_KIND_R_I64 ::zt::kind::Int64Ref
#define ZT_OPT_R_I64 0
#define ZT_DOC_R_I64 "&int64"
#define ZT_KIND_R_I64_ ::zt::kind::Int64RefOpt
#define ZT_OPT_R_I64_ 1
#define ZT_DOC_R_I64_ "&int64?"
#define ZT_KIND_R_I32 ::zt::kind::Int32Ref
#define ZT_OPT_R_I32 0
#define ZT_DOC_R_I32 "&int32"
#define ZT_KIND_R_I32_ ::zt::kind::Int32RefOpt
#define ZT_OPT_R_I32_ 1
#define ZT_DOC_R_I32_ "&int32?"
#define ZT_KIND_R_TXT ::zt::kind::TextCellRef
#define ZT_OPT_R_TXT 0
#define ZT_DOC_R_TXT "&text"
#define ZT_KIND_R_TXT_ ::zt::kind::TextCellRefOpt
#define ZT_OPT_R_TXT_ 1
#define ZT_DOC_R_TXT_ "&text?"
#define ZT_KIND_R_BYTES ::zt::kind::ByteArrayCellRef
#define ZT_OPT_R_BYTES 0
#define ZT_DOC_R_BYTES "&bytes"
#define ZT_KIND_R_I64S ::zt::kind::ArrayCellRef<int64_t>
#define ZT_OPT_R_I64S 0
#define ZT_DOC_R_I64S "&int64[]"
#define ZT_KIND_R_I64S_ ::zt::kind::ArrayCellRefOpt<int64_t>
#define ZT_OPT_R_I64S_ 1
#define ZT_DOC_R_I64S_ "&int64[]?"
#define ZT_KIND_R_RECS(R) ::zt::kind::ArrayCellRef<::zt::R>
#define ZT_OPT_R_RECS(R) 0
#define ZT_DOC_R_RECS(R) "&" #R "[]"
#define ZT_KIND_R_REC(R) ::zt::kind::RecordRef<::zt::R>
#define ZT_OPT_R_REC(R) 0
#define ZT_DOC_R_REC(R) "&" #R
#define ZT_KIND_R_REC_(R) ::zt::kind::RecordRefOpt<::zt::R>
#define ZT_OPT_R_REC_(R) 1
#define ZT_DOC_R_REC_(R) "&" #R "?"

#define ZT_KIND_PAYLOAD ::zt::kind::Payload
#define ZT_OPT_PAYLOAD 0
#define ZT_DOC_PAYLOAD "bytes"
#define ZT_KIND_ROUTINE ::zt::kind::Routine
#define ZT_OPT_ROUTINE 0
#define ZT_DOC_ROUTINE "routine"

#define ZT_RESULT(r) ZT_CAT(ZT_RESULT_, r)
#define ZT_RESULT_DOC(r) ZT_CAT(ZT_RESULT_DOC_, r)
#define ZT_RESULT_TXT ::zt::result::Text
#define ZT_RESULT_DOC_TXT "text"
#define ZT_RESULT_I32 ::zt::result::Int32
#define ZT_RESULT_DOC_I32 "int32"
#define ZT_RESULT_FLAG ::zt::result::Flag
#define ZT_RESULT_DOC_FLAG "flag"
#define ZT_RESULT_I64 ::zt::result::Int64
#define ZT_RESULT_DOC_I64 "int64"
#define ZT_RESULT_NIL ::zt::result::None
#define ZT_RESULT_DOC_NIL "none"

// Lists derived from a parenthesised list of kinds, written `MACRO kinds`.

// "int64, text, &int32?"
#define ZT_KIND_DOCS(...) "" ZT_EACH(ZT_KIND_DOC_ITEM, ZT_KIND_DOC_SEPARATOR, __VA_ARGS__)
#define ZT_KIND_DOC_ITEM(n, k, rest) ZT_DOC(k)
#define ZT_KIND_DOC_SEPARATOR() ", "

// Parameters a1, a2, ... with their C++ defaults, for declarations.
#define ZT_PARAMETER_DECLS(...) ZT_EACH(ZT_PARAMETER_DECL, ZT_COMMA, __VA_ARGS__)
#define ZT_PARAMETER_DECL(n, k, rest) \
  ZT_KIND(k)::Param ZT_CAT(a, n) ZT_CAT(ZT_DEFAULT_, ZT_AND(ZT_OPT(k), ZT_ALL(ZT_OPT, ZT_UNPAREN rest)))(k)
#define ZT_DEFAULT_0(k)
#define ZT_DEFAULT_1(k) = ZT_KIND(k)::Omitted()

// The same parameters without defaults, for definitions.
#define ZT_PARAMETERS(...) ZT_EACH(ZT_PARAMETER, ZT_COMMA, __VA_ARGS__)
#define ZT_PARAMETER(n, k, rest) ZT_KIND(k)::Param ZT_CAT(a, n)

// What the host receives for each parameter, each behind a comma.
#define ZT_HOST_WORDS(...) ZT_EACH(ZT_HOST_WORD, ZT_NOTHING, __VA_ARGS__)
#define ZT_HOST_WORD(n, k, rest) , ZT_KIND(k)::Host(ZT_CAT(a, n))

// The same without the leading commas.
#define ZT_HOST_WORD_LIST(...) ZT_EACH(ZT_HOST_WORD_ITEM, ZT_COMMA, __VA_ARGS__)
#define ZT_HOST_WORD_ITEM(n, k, rest) ZT_KIND(k)::Host(ZT_CAT(a, n))

// The kinds' C++ types, each behind a comma.
#define ZT_KIND_TYPES(...) ZT_EACH(ZT_KIND_TYPE, ZT_NOTHING, __VA_ARGS__)
#define ZT_KIND_TYPE(n, k, rest) , ZT_KIND(k)
