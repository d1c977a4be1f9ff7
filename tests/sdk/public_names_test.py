#!/usr/bin/env python3
"""The public-names check on a small include tree that breaks each rule once."""
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).parent))
import public_names  # noqa: E402

HEADER = r'''#pragma once
#define ZT_LINE(x) \
  int NotADeclaration(x);
// int InAComment();
namespace text { int F(); }
extern "C" int ZtEntry(const char* key);
extern "C" { int Stray(int); int __stdcall ZtOther(); }
namespace zt { namespace { int Hidden(); } struct S { int x = '}'; }; }
namespace zt::text { inline const char* I() { return "}; int Fake();"; } }
static_assert(sizeof(int) == 4, "x");
template <typename T> T Twice(T t) { return t + t; }
namespace testing { template <> class Printer<zt::S> { public: int Format(); }; }
namespace testing { template <typename T> class Printer<T*> { }; }
'''


class PublicNamesTest(unittest.TestCase):
    def test_finds_each_name_outside_zt_and_the_header_outside_include_zt(self):
        with tempfile.TemporaryDirectory() as work:
            include = pathlib.Path(work)
            (include / "zt").mkdir()
            (include / "zt" / "mixed.h").write_text(HEADER, encoding="utf-8")
            (include / "elsewhere").mkdir()
            (include / "elsewhere" / "stray.h").write_text("#pragma once\n", encoding="utf-8")
            _, faults = public_names.check(include)
        self.assertEqual(faults, [
            "elsewhere/stray.h: installed outside include/zt",
            "zt/mixed.h: declares outside namespace zt: int F() (in namespace text)",
            "zt/mixed.h: declares outside namespace zt: int Stray(int) (at global scope)",
            "zt/mixed.h: declares outside namespace zt: "
            "template <typename T> T Twice(T t) (at global scope)",
            "zt/mixed.h: declares outside namespace zt: "
            "template <typename T> class Printer<T*> (in namespace testing)",
        ])


if __name__ == "__main__":
    unittest.main()
