// Preprocessor iteration over short lists, for the catalogue's argument
// lists: ZT_EACH(M, S, a, b, c) expands to M(1, a, (b, c)) S() M(2, b, (c))
// S() M(3, c, ()), so M sees each element's position and what follows it.
// Lists hold at most 16 elements.
#pragma once

#define ZT_CAT(a, b) ZT_CAT_I(a, b)
#define ZT_CAT_I(a, b) a##b
#define ZT_UNPAREN(...) __VA_ARGS__
#define ZT_COMMA() ,
#define ZT_NOTHING()

// Number of elements, 0 for an empty list.
#define ZT_NARGS(...) \
  ZT_NARGS_I(__VA_OPT__(__VA_ARGS__, ) 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, ~)
#define ZT_NARGS_I(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, n, ...) n

#define ZT_INC(n) ZT_CAT(ZT_INC_, n)
#define ZT_INC_1 2
#define ZT_INC_2 3
#define ZT_INC_3 4
#define ZT_INC_4 5
#define ZT_INC_5 6
#define ZT_INC_6 7
#define ZT_INC_7 8
#define ZT_INC_8 9
#define ZT_INC_9 10
#define ZT_INC_10 11
#define ZT_INC_11 12
#define ZT_INC_12 13
#define ZT_INC_13 14
#define ZT_INC_14 15
#define ZT_INC_15 16

#define ZT_EACH(M, S, ...) ZT_CAT(ZT_EACH_, ZT_NARGS(__VA_ARGS__))(M, S, 1, __VA_ARGS__)
#define ZT_EACH_0(M, S, n, ...)
#define ZT_EACH_1(M, S, n, k) M(n, k, ())
#define ZT_EACH_2(M, S, n, k, ...) \
  M(n, k, (__VA_ARGS__)) S() ZT_EACH_1(M, S, ZT_INC(n), __VA_ARGS__)
#define ZT_EACH_3(M, S, n, k, ...) \
  M(n, k, (__VA_ARGS__)) S() ZT_EACH_2(M, S, ZT_INC(n), __VA_ARGS__)
#define ZT_EACH_4(M, S, n, k, ...) \
  M(n, k, (__VA_ARGS__)) S() ZT_EACH_3(M, S, ZT_INC(n), __VA_ARGS__)
#define ZT_EACH_5(M, S, n, k, ...) \
  M(n, k, (__VA_ARGS__)) S() ZT_EACH_4(M, S, ZT_INC(n), __VA_ARGS__)
#define ZT_EACH_6(M, S, n, k, ...) \
  M(n, k, (__VA_ARGS__)) S() ZT_EACH_5(M, S, ZT_INC(n), __VA_ARGS__)
#define ZT_EACH_7(M, S, n, k, ...) \
  M(n, k, (__VA_ARGS__)) S() ZT_EACH_6(M, S, ZT_INC(n), __VA_ARGS__)
#define ZT_EACH_8(M, S, n, k, ...) \
  M(n, k, (__VA_ARGS__)) S() ZT_EACH_7(M, S, ZT_INC(n), __VA_ARGS__)
#define ZT_EACH_9(M, S, n, k, ...) \
  M(n, k, (__VA_ARGS__)) S() ZT_EACH_8(M, S, ZT_INC(n), __VA_ARGS__)
#define ZT_EACH_10(M, S, n, k, ...) \
  M(n, k, (__VA_ARGS__)) S() ZT_EACH_9(M, S, ZT_INC(n), __VA_ARGS__)
#define ZT_EACH_11(M, S, n, k, ...) \
  M(n, k, (__VA_ARGS__)) S() ZT_EACH_10(M, S, ZT_INC(n), __VA_ARGS__)
#define ZT_EACH_12(M, S, n, k, ...) \
  M(n, k, (__VA_ARGS__)) S() ZT_EACH_11(M, S, ZT_INC(n), __VA_ARGS__)
#define ZT_EACH_13(M, S, n, k, ...) \
  M(n, k, (__VA_ARGS__)) S() ZT_EACH_12(M, S, ZT_INC(n), __VA_ARGS__)
#define ZT_EACH_14(M, S, n, k, ...) \
  M(n, k, (__VA_ARGS__)) S() ZT_EACH_13(M, S, ZT_INC(n), __VA_ARGS__)
#define ZT_EACH_15(M, S, n, k, ...) \
  M(n, k, (__VA_ARGS__)) S() ZT_EACH_14(M, S, ZT_INC(n), __VA_ARGS__)
#define ZT_EACH_16(M, S, n, k, ...) \
  M(n, k, (__VA_ARGS__)) S() ZT_EACH_15(M, S, ZT_INC(n), __VA_ARGS__)
