#!/usr/bin/env python3
"""The DLL's version resource states the project's version, as numbers and
as text, and claims no licence (the tree has none).

usage: version_resource_test.py DLL VERSION
"""
import re
import struct
import sys
import unittest

DLL = ""
VERSION = ""
FIXED_INFO = struct.pack("<I", 0xFEEF04BD)


def string_value(data, name):
    """The text of a VS_VERSION_INFO string named `name`, or None."""
    key = (name + "\0").encode("utf-16-le")
    at = data.find(key)
    if at < 0:
        return None
    at += len(key)
    at += (4 - at % 4) % 4
    end = at
    while data[end:end + 2] != b"\0\0":
        end += 2
    return data[at:end].decode("utf-16-le")


class VersionResource(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(DLL, "rb") as f:
            cls.data = f.read()

    def test_the_numbers_are_the_project_s_version(self):
        at = self.data.find(FIXED_INFO)
        self.assertGreaterEqual(at, 0, "no VS_FIXEDFILEINFO")
        file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<4I", self.data, at + 8)
        numbers = [int(n) for n in VERSION.split(".")] + [0] * (4 - VERSION.count(".") - 1)
        expected = ((numbers[0] << 16) | numbers[1], (numbers[2] << 16) | numbers[3])
        self.assertEqual((file_ms, file_ls), expected)
        self.assertEqual((product_ms, product_ls), expected)

    def test_the_texts_are_the_project_s_version_and_claim_no_licence(self):
        for name in ("FileVersion", "ProductVersion"):
            with self.subTest(name=name):
                self.assertEqual(string_value(self.data, name), VERSION)
        self.assertIsNone(string_value(self.data, "LegalCopyright"))
        self.assertNotRegex(self.data.decode("utf-16-le", "replace"), re.compile("MIT|[Ll]icen[cs]e"))


if __name__ == "__main__":
    DLL, VERSION = sys.argv[1:3]
    del sys.argv[1:3]
    unittest.main()
