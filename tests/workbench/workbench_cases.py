#!/usr/bin/env python3
"""Runs the workbench under the emulator, one case of CASES per call, and
compares its exit code and output (stdout and stderr together) with the
case's expectations. A case with steps is a dialogue: lines typed at the
prompt, actions at the plug-in's window and output awaited, in turn.

A typed case runs the session script with a terminal (a pty) as its input,
as a person at run.sh does; its piped twin gets the same lines through a pipe
and must end the same way.

usage: workbench_cases.py --list --plugin-name NAME
       workbench_cases.py CASE --plugin-name NAME --workbench EXE --window-driver EXE
                          --session SCRIPT --bin DIR --work DIR -- EMULATOR...

NAME is the plug-in's name as the build gives it; the cases are built with it.
"""
import argparse
import os
import pty
import re
import termios
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(ROOT, "cmake"))
import catalogue_registry  # noqa: E402

# The host APIs the registry has the client call: the workbench serves each.
REGISTRY = os.path.join(ROOT, "src", "zt", "hostapi", "catalogue.txt")
HOST_APIS = catalogue_registry.counts(catalogue_registry.read_registry(REGISTRY))["host APIs"]

if "--plugin-name" not in sys.argv[:-1]:
    sys.exit("workbench_cases.py: --plugin-name NAME is required")
NAME = sys.argv[sys.argv.index("--plugin-name") + 1]
NAME_RE = re.escape(NAME)

TAIL_FILE = "尾巴内容.ini"
WINDOW_TITLE = NAME
# How long a dialogue waits for the output it expects.
STEP_SECONDS = 20
# A run's plug-in key: 32 hex digits. It must never reach the output.
KEY_PATTERN = re.compile(r"\b[0-9a-f]{32}\b")


class Case:
    def __init__(self, args, code, expect=(), reject=(), stdin=None, tail=None,
                 needs=None, steps=(), leaks=None, typed=False, copy_as=None, echo=()):
        self.args = args        # after the workbench, {bin} and {data} filled in
        self.code = code        # expected exit code
        self.expect = expect    # regexes, to be found in this order
        self.reject = reject    # regexes that must not be found
        self.stdin = stdin      # lines for the prompt, or None
        self.tail = tail        # a stored tail written before the run
        self.needs = needs      # a DLL in {bin} the case needs
        self.steps = steps      # ("say", line), ("window", action...), ("expect", regex)
        self.leaks = leaks      # a DLL in {bin} that saves the key it got next to itself
        self.typed = typed      # stdin typed at a terminal, through the session script
        # The DLL it needs, copied into {data} under this name and loaded from
        # there, with the data directory the workbench derives from that name.
        self.copy_as = copy_as
        self.echo = echo        # regexes the terminal must show, in this order


def plugin(name):
    return ["--plugin", "{bin}\\" + name]


def typed_and_piped(name, case):
    """The case twice: its lines typed at a terminal and piped in."""
    typed = Case(case.args, case.code, case.expect, case.reject, case.stdin, case.tail,
                 case.needs, typed=True)
    return {name + "_piped": case, name + "_typed": typed}


Z = NAME + ".dll"
EXAMPLE = "Z_示例插件.dll"

CASES = {
    # The command line itself.
    "usage": Case(["--help"], 0, [r"usage: workbench", r"\[--host-words API=WORDS\]\.\.\.",
                                  r"/send TEXT", r"/settings", r"/host-words API \[WORDS\]",
                                  r"Exit codes", r"\n  0  ", r"\n  2  a usage error",
                                  r"\n  5  the plug-in ended the process"]),
    "unknown_option": Case(["--frob"], 2, [r'error: unknown option "--frob"']),
    "option_without_value": Case(["--plugin"], 2, [r"error: --plugin needs a value"]),
    "unknown_command": Case(plugin("fixture_rogue.dll") + ["frob", "x"], 2,
                            [r'error: unknown command "/frob"; /help lists the commands']),
    "answer_of_wrong_kind": Case(["--answer", "删除好友=maybe", "status"], 2,
                                 [r'error: 删除好友 returns flag; "maybe" is not one\. It '
                                  r'accepts true, false, 1 or 0\n']),
    # The same usage error as --answer's.
    "answer_out_of_range": Case(["-e", "answer 取好友列表 2147483648"], 2,
                                [r'error: 取好友列表 returns int32; "2147483648" is not one\. '
                                 r'It accepts a whole number from -2147483648 to 2147483647\n']),
    "answer_for_unknown_api": Case(["-e", "answer 没有这个接口 1"], 2,
                                   [r'error: no host API is named "没有这个接口"']),
    # A misspelt name, in the command or the option, is answered with the
    # nearest served one.
    "answer_suggests_nearest_api": Case(["-e", "answer 取框架号 1"], 2,
                                        [r'error: no host API is named "取框架号"; did you mean '
                                         r'"取框架QQ"\?']),
    "answer_option_suggests_nearest_api": Case(["--answer", "输出日记=1", "status"], 2,
                                               [r'error: no host API is named "输出日记"; did you '
                                                r'mean "输出日志"\?'],
                                               reject=[r"plug-in:"]),
    "command_without_its_argument": Case(["-e", "send-file"], 2,
                                         [r"error: /send-file needs PATH\n"]),
    "apis_all_served": Case(["apis"], 0, [r"发送群消息\(int64, int64, text, flag\) -> text \[inferred\]",
                                          r"上传频道文件\(int64, text, int64, int64, int32, "
                                          r"int32, int32\) -> text \[fixed\]",
                                          rf"\n{HOST_APIS} of {HOST_APIS} host APIs"],
                            reject=[r"warning: not served"]),

    # Bad input: each says what is wrong and exits non-zero.
    "missing_file": Case(plugin("nothere.dll") + ["register"], 1,
                         [r'error: no plug-in file ".*nothere\.dll"']),
    "not_a_dll": Case(["--plugin", "{data}\\garbage.dll", "register"], 1,
                      [r'error: cannot load ".*garbage\.dll": [^%\n]*"garbage\.dll"[^%\n]* '
                       r'\(error 193\)']),
    "import_missing": Case(plugin("fixture_dependent.dll") + ["register"], 1,
                           [r'error: cannot load ".*fixture_dependent\.dll": [^\n]*\(error 126\): '
                            r"the file is there, but it imports fixture_dependency\.dll, not found "
                            r"beside the program \([^\n]*\), in the system's folders or on PATH; "
                            r"put it there, or link it statically\n"]),
    "not_a_plugin": Case(plugin("fixture_not_a_plugin.dll") + ["register"], 1,
                         [r"is not a plug-in: it has no export 初始化"]),
    "init_returns_null": Case(plugin("fixture_init_null.dll") + ["register"], 1,
                              [r"error: 初始化 returned null instead of a registration record"]),
    # As a plug-in on the SDK returns when AddPermissions refused a name.
    "init_returns_empty": Case(plugin("fixture_init_empty.dll") + ["register"], 1,
                               [r"error: 初始化 returned an empty registration record"],
                               reject=[r"not JSON"]),
    "init_returns_wild_pointer": Case(plugin("fixture_init_wild.dll") + ["register"], 1,
                                      [r"error: 初始化 returned 0x00000010, which points at no "
                                       r"readable text"]),
    "init_returns_huge_record": Case(plugin("fixture_init_huge.dll") + ["register"], 1,
                                     [r"error: 初始化 returned a registration record longer than "
                                      r"16 MB: no terminating zero within its first 16777216 "
                                      r"bytes\n"],
                                     reject=[r"readable text"]),
    "init_crashes": Case(plugin("fixture_init_crash.dll") + ["register"], 3,
                         [r"error: the plug-in crashed while running 初始化: access violation "
                          r"\(0xC0000005\) at 0x[0-9A-F]{8} in fixture_init_crash\.dll\+0x"]),
    "record_not_json": Case(plugin("fixture_init_not_json.dll") + ["register"], 1,
                            [r'error: the record is not JSON: syntax error while parsing value '
                             r'- invalid literal; last read: .* at byte \d+, '
                             r'near "appname=坏插件; author=nobody"',
                             r"error: the registration record is not usable"]),
    "bad_record_still_shown": Case(plugin("fixture_init_not_json.dll") + ["record"], 1,
                                   [r"error: the registration record is not usable",
                                    r"\nappname=坏插件; author=nobody\n"]),
    "record_wrong_for_host": Case(plugin("fixture_bad_record.dll") + ["start"], 1,
                                  [r"useproaddres: 0x[0-9A-F]{8}\n",
                                   r"banproaddres: 0x[0-9A-F]{8} = _AppEnd",
                                   r'error: key "appv" is missing',
                                   r'error: "useproaddres" announces -?\d+, which is not an '
                                   r'export of the plug-in',
                                   r'error: 1 requested permission\(s\) name no known API: '
                                   r'"不存在的接口"',
                                   r"error: the registration record is not usable"],
                                  reject=[r"_AppStart ->"]),
    # A permission the host lacks is shown with the nearest it has.
    "unknown_permission_suggested": Case(plugin("fixture_bad_record.dll") + ["register"], 1,
                                         [r'error: 1 requested permission\(s\) name no known '
                                          r'API: "不存在的接口"',
                                          r'\n  "不存在的接口": did you mean "设置在线状态"\?\n',
                                          r"error: the registration record is not usable"]),
    "stack_left_unbalanced": Case(plugin("fixture_rogue.dll") + ["send", "hi"], 1,
                                  [r"error: _OnPluginMessage took 0 bytes of arguments off the "
                                   r"stack, not 4"]),

    # Entry points that break the host's rules: each a fault of the plug-in,
    # named with its step, with an exit code of its own.
    "registers_not_kept": Case(plugin("fixture_misbehaving_registers.dll") + ["settings"], 1,
                               [r"_ControlPanel -> 0\nerror: _ControlPanel did not keep ebx, edi: "
                                r"a fault of the plug-in"]),
    "register_not_kept_no_stack_figure": Case(
        plugin("fixture_misbehaving_registers.dll") + ["send", "x"], 1,
        [r"error: _OnPluginMessage did not keep esi: a fault of the plug-in"],
        reject=[r"bytes of arguments", r"_OnPluginMessage -> "]),
    "plugin_ends_process": Case(plugin("fixture_misbehaving_exit.dll") + ["register"], 5,
                                [r"error: the plug-in ended the process while running 初始化"]),
    "exception_leaves_entry": Case(plugin("fixture_misbehaving_throw.dll") + ["start"], 3,
                                   [r"\[plug-in output\] terminate called after throwing an "
                                    r"instance of 'std::runtime_error'",
                                    r"\[plug-in output\]   what\(\):  thrown out of _AppStart by "
                                    r"<plug-in key>\n",
                                    r"error: the plug-in aborted while running _AppStart"],
                                   leaks="fixture_misbehaving_throw.dll"),
    # The hook's text is gone once it returns: what lies there now is shown.
    "hook_text_in_its_stack": Case(plugin("fixture_misbehaving_dangling_stack.dll") + [
        "send", "你好"], 1, [r"error: _OnPluginMessage returned a dangling text at 0x[0-9A-F]{8}, "
                             r"in its own stack frame, gone once it returned; a host would send "
                             r'whatever lies there now: "']),
    "hook_text_freed": Case(plugin("fixture_misbehaving_dangling_heap.dll") + ["send", "你好"], 1,
                            [r"error: _OnPluginMessage returned a dangling text at 0x[0-9A-F]{8}, "
                             r"in heap memory it freed; a host would send whatever lies there "
                             r'now: "']),
    "endless_entry_timed_out": Case(plugin("fixture_misbehaving_hang.dll") + [
        "--time-limit", "2", "send", "x"], 4,
                                    [r"error: the plug-in did not return within 2 s while running "
                                     r"_OnPluginMessage"]),
    "time_limit_usage": Case(["--time-limit", "soon"], 2,
                             [r'error: --time-limit takes whole seconds from 0 \(no limit\) to '
                              r'86400, not "soon"']),
    # The thread ends the process half a second after _AppStart, while the
    # workbench waits at its prompt.
    "thread_ends_process": Case(plugin("fixture_misbehaving_thread_exit.dll") + ["--interactive"],
                                5, steps=[("expect", r"_AppStart -> 0"),
                                          ("expect", r"error: a thread the plug-in started ended "
                                                     r"the process, outside any call of it: a "
                                                     r"plug-in returns to its host and never "
                                                     r"ends the process")]),
    # The thread faults within a millisecond of the unload; the listings
    # after it keep the workbench busy meanwhile.
    "thread_crash_after_unload": Case(plugin("fixture_misbehaving_late_thread.dll") + [
        "-e", "start", "-e", "unload", "-e", "apis", "-e", "apis", "-e", "apis"], 3,
                                      [r"unloaded .*\n",
                                       r"error: a thread the plug-in started crashed after the "
                                       r"plug-in was unloaded: access violation \(0xC0000005\) at "
                                       r"0x[0-9A-F]{8} in the unloaded "
                                       r"fixture_misbehaving_late_thread\.dll\+0x"],
                                      reject=[r"the workbench crashed"]),

    # The key: another key is refused, the run's own is served, neither shown.
    "other_key_refused": Case(plugin("fixture_rogue.dll") + ["start"], 0,
                              [r"permissions: 1 requested, 1 for \"写日志\"",
                               r"\[host\] refused 取插件数据目录: the call does not carry this "
                               r"run's plug-in key",
                               r'\[host\] 取插件数据目录\(\) -> ".*data-dir"',
                               r"_AppStart -> 0", r"_AppEnd -> 0", r"_AppUnload -> 0",
                               r"unloaded"]),

    # A plug-in that hands the key back everywhere: no piece of it is shown.
    "key_masked_everywhere": Case(plugin("fixture_leaky_json.dll") + ["-e", "send 你好", "-e",
                                                                     "record"], 0,
                                  [r'appname: "漏<plug-in key>"', r'author: "<plug-in key>"',
                                   r'appv: "<plug-in key>"', r'describe: "描述<plug-in key>"',
                                   r'1 for "理由<plug-in key>"',
                                   r'warning: unknown key "k<plug-in key>"',
                                   r'\[host\] 输出日志\("日志x{290}<plug-in key>"',
                                   r'_OnPluginMessage -> "你好<plug-in key>"',
                                   r'"author":"<plug-in key>"'],
                                  leaks="fixture_leaky_json.dll"),
    "key_masked_in_excerpt": Case(plugin("fixture_leaky_not_json.dll") + ["register"], 1,
                                  [r'near "not json <plug-in key>"\n'],
                                  leaks="fixture_leaky_not_json.dll"),
    # The key with bytes between its pieces that a terminal does not print:
    # they reach the terminal escaped, and the key is masked whole.
    "key_masked_on_screen": Case(plugin("fixture_sneaky.dll") + ["-e", "send 你好", "-e",
                                                                 "record"], 0,
                                 [r"(?=(.|\n)*\[plug-in output\] <plug-in key>\n"
                                  r"(.|\n)*\[plug-in output\] <plug-in key>\n)",
                                  r'describe: "<plug-in key>"\n',
                                  r'warning: unknown key "<plug-in key>"\n',
                                  r'\[host\] 输出日志\("<plug-in key>"',
                                  r'_OnPluginMessage -> "你好\\r\\n<plug-in key>\\r\\n'
                                  r'<plug-in key>"\n', r"  \| 你好\n", r"  \| <plug-in key>\n",
                                  r"  \| <plug-in key>\n",
                                  r'"describe":"<plug-in key>"'],
                                 leaks="fixture_sneaky.dll"),

    # A host's lifecycle: disabled before it is unloaded, never twice.
    "lifecycle_order": Case(plugin(Z), 1,
                            [r"_AppStart -> 0", r"_AppEnd -> 0\n",
                             r"error: the plug-in is not started \(_AppEnd was called\)",
                             r"not passed to the plug-in, which is not started",
                             r"_AppStart -> 0", r"_AppEnd -> 0\n_AppUnload -> 0\nunloaded .*\n"
                             r"loaded ", r"_AppStart -> 0",
                             r"_AppEnd -> 0\n_AppUnload -> 0\nunloaded .*\n"],
                            reject=[r"_OnPluginMessage ->", r"_AppEnd -> 0\n_AppEnd"],
                            stdin=["/end", "/end", "你好", "/start", "/load", "/start", "/unload",
                                   "/quit"], needs=Z),

    # Permissions: a call the record did not ask for is flagged, or refused.
    "unrequested_api_warned": Case(plugin("fixture_sdk_caller.dll") + ["-e", "start", "-e",
                                                                       "status"], 0,
                                   [r"\[host\] warning: 上传好友图片 was not requested in the "
                                    r"registration record; a host would refuse the call\n"
                                    r"\[host\] 上传好友图片\(111, ",
                                    r"calls to host APIs the record did not request: 16\n"],
                                   reject=[r"warning: (置文件下载|重载自身)"]),
    "unrequested_api_refused": Case(plugin("fixture_sdk_caller.dll") + [
        "--strict-permissions", "-e", "start", "-e", "status"], 1,
                                    [r"\[host\] refused 上传好友图片\(111, 222, true, 3 bytes at "
                                     r"0x[0-9A-F]{8}: 01 02 03\): the registration record did not "
                                     r"request it; it answers empty",
                                     r"\[host\] 置文件下载\(",
                                     r"calls to host APIs the record did not request: 16\n",
                                     r"error: 16 host API calls were refused: the registration "
                                     r"record did not request them\n"],
                                    reject=[r"\[host\] 上传好友图片\("]),
    # Piped, the session's refusals fail it too.
    "unrequested_api_refused_piped": Case(plugin("fixture_sdk_caller.dll") + [
        "--strict-permissions"], 1, [r"error: 16 host API calls were refused"], stdin=["/status"]),

    # A host whose function takes other words than the client's list (7 for
    # 发送群消息): each of the three calls fails with the empty result, the
    # trace says what the function took, and the client reports it once.
    "host_words_more": Case(plugin("fixture_group_sender.dll") + [
        "--answer", "发送群消息=已发送", "--host-words", "发送群消息=9", "start"], 0,
                            [r'\[host\] 发送群消息\(111, 222, "一", false, beyond the list: '
                             r'0x[0-9A-F]{8} 0x[0-9A-F]{8}\) -> "已发送"; this host function took '
                             r'9 words off the stack where the list has 7 \(the key included\): a '
                             r"caller that passed the list's 7 has its stack 2 words off\n",
                             r'\[host\] 输出日志\("宿主接口检查：操作「发送群消息」与宿主函数不符：'
                             r"客户端传入 7 个字（每字 4 字节，含插件密钥），宿主函数取走了 9 个字",
                             r'\[host\] 发送群消息\(111, 222, "三", .*took 9 words',
                             r'\[host\] 输出日志\("发送群消息的回答：「」「」「」，不符的操作：1"'],
                            reject=[r"宿主接口检查[\s\S]*宿主接口检查"]),
    "host_words_fewer": Case(plugin("fixture_group_sender.dll") + [
        "--answer", "发送群消息=已发送", "--host-words", "发送群消息=5", "start"], 0,
                             [r'\[host\] 发送群消息\(111, 222, not taken: text flag\) -> "已发送"; '
                              r"this host function took 5 words off the stack where the list has "
                              r"7 \(the key included\): a caller that passed the list's 7 has its "
                              r"stack 2 words off\n",
                              r"宿主函数取走了 5 个字",
                              r'输出日志\("发送群消息的回答：「」「」「」，不符的操作：1"'],
                             reject=[r"宿主接口检查[\s\S]*宿主接口检查"]),
    # The command plays it too, and plays the list again without a count.
    "host_words_command": Case(plugin("fixture_group_sender.dll") + [
        "-e", "host-words 发送群消息 6", "-e", "apis 发送群消息", "-e", "start", "-e", "unload",
        "-e", "host-words 发送群消息", "-e", "load", "-e", "start"], 0,
                               [r"发送群消息's host function takes 6 words; its list has 7\n",
                                r"发送群消息\(int64, int64, text, flag\) -> text \[inferred\], 7 "
                                r"words \(its function takes 6\)",
                                r"took 6 words off the stack where the list has 7",
                                r"宿主函数取走了 6 个字",
                                r"发送群消息's host function takes 7 words, as its list\n",
                                r'输出日志\("发送群消息的回答：「」「」「」，不符的操作：0"']),
    "host_words_unknown_api": Case(["--host-words", "发送群消=6", "status"], 2,
                                   [r'error: no host API is named "发送群消"; did you mean '
                                    r'"发送群消息"\?'], reject=[r"plug-in:"]),
    "host_words_bad_count": Case(["--host-words", "发送群消息=65", "status"], 2,
                                 [r'error: a host function takes from 1 word \(the key\) to 64 '
                                  r'words, not "65"; 发送群消息\'s list has 7, the key included\n'],
                                 reject=[r"plug-in:"]),
    "host_words_without_count": Case(["--host-words", "发送群消息", "status"], 2,
                                     [r'error: --host-words takes API=WORDS, not "发送群消息"']),

    # The example plug-in of the SDK.
    "example_registers": Case(plugin(EXAMPLE) + ["register"], 0,
                              [r'appname: "Z_示例插件"', r"useproaddres: 0x[0-9A-F]{8} = _AppStart",
                               r"PmDealFunc: 0x[0-9A-F]{8} = _OnPluginMessage",
                               r'permissions: 4 requested, 4 for "示例：写日志、取框架QQ、翻译与换头像"'],
                              reject=[r"error:", r"warning:"], needs=EXAMPLE),
    # Unanswered, the account is one a host could have.
    "example_account_by_default": Case(plugin(EXAMPLE) + ["start"], 0,
                                       [r'\[host\] 取框架QQ\(\) -> "10001"'], needs=EXAMPLE),
    "example_lifecycle": Case(plugin(EXAMPLE) + ["--answer", "取框架QQ=10001", "-e",
                                                 "send 你好，世界", "-e", "settings"], 0,
                              [r'\[host\] 取插件数据目录\(\) -> ".*data-dir"',
                               r'\[host\] 取框架QQ\(\) -> "10001"',
                               r'\[host\] 输出日志\("示例插件已启动：.*data-dir/（框架QQ：10001）", '
                               r'32768, 16777215\)',
                               r'_OnPluginMessage -> "您好，世界"',
                               r'\[host\] 输出日志\("示例插件没有设置窗口", 255, 16777215\)',
                               r"_ControlPanel -> 0", r"_AppEnd -> 0", r"_AppUnload -> 0"],
                              needs=EXAMPLE),

    # Declared in UTF-8, registered in GBK: the names read right.
    "utf8_declaration_registers": Case(plugin("fixture_declared_utf8.dll") + ["register"], 0,
                                       [r'appname: "声明的插件"', r'author: "作者"',
                                        r'describe: "由 SDK 写出口"',
                                        r"PmDealFunc: 0x[0-9A-F]{8} = _OnPluginMessage",
                                        r'permissions: 3 requested, 1 for "写日志", '
                                        r'2 for "看账号"'],
                                       reject=[r"error:", r"warning:"]),

    # A permission name the host lacks: the host's log names it and the
    # nearest, and the record is empty.
    "misspelt_permission_logged": Case(plugin("fixture_declared_misspelt.dll") + ["register"], 1,
                                       [r'\[host\] 输出日志\("权限名“输出日记”不在框架的权限表中，'
                                        r'是不是“输出日志”？插件没有注册。"',
                                        r"error: 初始化 returned an empty registration record"]),

    # The client's operations of their own reach the stand-ins with every
    # argument in its place: the two sides agree on each host API's words.
    "local_operations_arrive_whole": Case(plugin("fixture_sdk_caller.dll") + ["start"], 0, [
        r'上传好友图片\(111, 222, true, 3 bytes at 0x[0-9A-F]{8}: 01 02 03\) -> ""',
        r'上传群图片\(111, 222, false, 3 bytes at 0x[0-9A-F]{8}: 01 02 03\) -> ""',
        r'上传好友语音\(111, 222, 7, "语", 3 bytes at 0x[0-9A-F]{8}: 01 02 03\) -> ""',
        r'上传群语音\(111, 222, 8, "音", 3 bytes at 0x[0-9A-F]{8}: 01 02 03\) -> ""',
        r'上传头像\(111, 3 bytes at 0x[0-9A-F]{8}: 01 02 03\) -> ""',
        r'上传群头像\(111, 222, 3 bytes at 0x[0-9A-F]{8}: 01 02 03\) -> false',
        r'修改资料\(111, ".*昵称.*"\) -> false',
        r'重载自身\("empty"\) -> nothing',
        r'发送群公告\(111, 222, "标题", "正文", "第三", true, false, true, false, true, '
        r'3 bytes at 0x[0-9A-F]{8}: 01 02 03\) -> ""',
        r'上传小视频\(111, 222, "视频", 3 bytes at 0x[0-9A-F]{8}: 01 02 03\) -> ""',
        r'群聊签到\(111, 222, "表单"\) -> false',
        r'上传照片墙图片\(111, 3 bytes at 0x[0-9A-F]{8}: 01 02 03\) -> ""',
        r'置文件下载\("甲", "乙", routine 0x[0-9A-F]{8}, "丙", 9\) -> 0',
        r'创建野山桃文本代码解析类对象\(\) -> 0',
        r'QQ列表_二维码登录_拉取二维码\(5, &0x[0-9A-F]{8} \(-> 0 bytes\)\) -> ""',
        r'上传频道图片\(111, 222, 333, 3 bytes at 0x[0-9A-F]{8}: 01 02 03\) -> ""',
        r'取私信频道Id\(111, 222, 333, &0x[0-9A-F]{8} \(empty cell\), '
        r'&0x[0-9A-F]{8} \(empty cell\)\) -> false',
        r'构造卡片消息文本代码\("卡片", 4\) -> ""',
        r'上传群聊语音红包匹配语音\(111, 222, 3 bytes at 0x[0-9A-F]{8}: 01 02 03\) -> ""',
        r'输出日志\("全部调用完毕", 32768, 16777215\) -> ""',
        r"_AppStart -> 0"]),

    # The plug-in itself.
    "tail_plugin_registers": Case(plugin(Z) + ["register"], 0,
                                  [rf'appname: "{NAME_RE}"', r'author: "岚舟"', r'appv: "1\.0"',
                                   r"setproaddres: 0x[0-9A-F]{8} = _ControlPanel",
                                   r"permissions: 372 requested, 372 for "
                                   r"\"这是申请所有权限的例子\""],
                                  reject=[r"error:", r"warning:"], needs=Z),
    "tail_plugin_exports": Case(plugin(Z) + ["exports"], 0,
                                [rf"exports of {NAME_RE}\.dll:", r"@1 _AppEnd", r"@2 _AppStart",
                                 r"@3 _AppUnload", r"@4 _ControlPanel", r"@5 _OnPluginMessage",
                                 r"@6 初始化"], needs=Z),
    "tail_appended": Case(plugin(Z) + ["send", "你好"], 0,
                          [r"\[host\] 取插件数据目录\(\) -> ", r"_AppStart -> 0",
                           r'_OnPluginMessage -> "你好\\r\\n——来自落款\\r\\n第二行"',
                           r"  \| 你好\n  \| ——来自落款\n  \| 第二行\n"],
                          tail="——来自落款\\n第二行", needs=Z),
    "no_tail_passes_body": Case(plugin(Z) + ["send", "原样"], 0,
                                [r'_OnPluginMessage -> "原样"\n'], needs=Z),
    "data_directory_answer": Case(plugin(Z) + ["--answer", "取插件数据目录={data}\\elsewhere",
                                               "send", "x"], 0,
                                  [r'\[host\] 取插件数据目录\(\) -> ".*\\\\elsewhere"',
                                   r'_OnPluginMessage -> "x"\n'], needs=Z),
    # The name's last byte 0x5C is the trail byte of 淺, no separator.
    "data_directory_from_gbk_name": Case(["--plugin", "{data}\\淺.dll", "start"], 0,
                                         [r'\[host\] 取插件数据目录\(\) -> ".*\\\\plugin-data'
                                          r'\\\\淺"', r"_AppStart -> 0"], needs=Z,
                                         copy_as="淺.dll"),
    # After a start, the directory served to the plug-in and the one a next start gives.
    "data_directory_got_and_next": Case(plugin(Z) + ["-e", "start", "-e",
                                                     "answer 取插件数据目录 D:\\y", "-e", "status"], 0,
                                        [r'data directory served to the running plug-in: ".*\\\\data-dir"\n',
                                         r"data directory for the plug-in: D:\\y\n"], needs=Z),
    "data_directory_answer_shown": Case(plugin(Z) + ["-e", "answer 取插件数据目录 D:\\x",
                                                     "-e", "start", "-e", "status"], 0,
                                        [r"data directory for the plug-in: D:\\x\n",
                                         r"data directory for the plug-in: D:\\x\n"], needs=Z),

    # The prompt, fed from a pipe: messages, commands, mistakes.
    # Started at once, lines sent as typed, blank lines dropped whatever the
    # blank, and a failed line shows in the exit code although /quit ends it.
    **typed_and_piped("prompt_session", Case(
        plugin(Z), 1,
        [rf"loaded .*{NAME_RE}\.dll", r"_AppStart -> 0\n", r'_OnPluginMessage -> "第一条\\r\\n尾"',
         r'error: unknown command "/nope"', rf"plug-in: .*{NAME_RE}\.dll \(started\)",
         r'_OnPluginMessage -> " 两个空格 \\r\\n尾"', r"error: /status takes no arguments",
         r'_OnPluginMessage -> "第二条\\r\\n尾"', r"_AppEnd -> 0", r"unloaded"],
        reject=[r'_OnPluginMessage -> "(\s|\\t|　)*\\r\\n尾"', r"warning: this line"],
        stdin=["第一条", "/nope", "/status", "", "   ", "\t", "　", " \t ", "/send  两个空格 ",
               "/status x", "第二条", "/quit"], tail="尾", needs=Z)),
    # Backspace at a terminal takes back a whole character, not its last byte.
    "backspace_typed": Case(plugin(Z), 0, [r'_OnPluginMessage -> "你"\n'],
                            reject=[r"warning: "], stdin=["你好\x7f", "/quit"], typed=True,
                            needs=Z),
    # The session's line editor keeps a long typed line whole, where a
    # terminal's own line editing cut it at 4,095 bytes.
    "long_line_typed": Case(plugin(Z), 0, [r'_OnPluginMessage -> "x{5000}"\n'],
                            reject=[r"warning: this line"], stdin=["x" * 5000, "/quit"],
                            typed=True, needs=Z),
    # Line editing at a terminal: Left, Left, X edits the line, Up brings it
    # back, Ctrl+A and Ctrl+E jump; the plug-in gets the edited text and no
    # escape sequence, and the echo shows the edited line.
    "line_editing_typed": Case(plugin(Z), 0,
                               [r'_OnPluginMessage -> "aXbc"\n', r'_OnPluginMessage -> "aXbc"\n',
                                r'_OnPluginMessage -> "<你好>"\n',
                                r'_OnPluginMessage -> "aXbc!"\n'],
                               reject=[r"\x1b", r"\\x1B", r"warning: "],
                               stdin=["abc\x1b[D\x1b[DX", "\x1b[A", "你好\x01<\x05>",
                                      "\x1b[A\x1b[A\x1b[B\x1b[A!", "/quit"],
                               echo=[r"aXbc\r\n", r"<你好>\r\n"], typed=True, needs=Z),
    # Piped in, an escape sequence reaches the plug-in, flagged.
    "escape_piped": Case(plugin(Z), 0,
                         [r"warning: this line holds an escape character \(0x1B, as a terminal "
                          r"sends for cursor and function keys\): the plug-in gets it as it is\n"
                          r'_OnPluginMessage -> "a\\x1B\[Db"\n', r'_OnPluginMessage -> "ok"\n'],
                         reject=[r"escape character(.|\n)*escape character"],
                         stdin=["a\x1b[Db", "ok", "/quit"], needs=Z),
    "long_line_piped": Case(plugin(Z), 0, [r'_OnPluginMessage -> "x{5000}"\n'],
                            reject=[r"warning: this line"], stdin=["x" * 5000, "/quit"], needs=Z),
    # A host passes a message up to its first NUL: what follows is lost, and said so.
    "nul_in_line_piped": Case(plugin(Z), 0,
                              [r"warning: this message holds a NUL byte at byte 2: a host passes "
                               r"a text up to its first NUL, so the plug-in gets only what comes "
                               r"before it\n",
                               r'_OnPluginMessage -> "前"\n', r'_OnPluginMessage -> "完整"\n'],
                              reject=[r"NUL byte(.|\n)*NUL byte"], stdin=["前\0后", "完整", "/quit"],
                              needs=Z),
    # What GBK cannot hold reaches the plug-in as "?", and the workbench says so.
    "line_not_gbk": Case(plugin(Z), 0,
                         [r"warning: this line holds characters that GBK lacks, or is not "
                          r"UTF-8: the plug-in gets \? for them\n",
                          r'_OnPluginMessage -> "表情\?+"\n', r'_OnPluginMessage -> "纯文本"\n'],
                         reject=[r"warning: (?!this line holds)", r"GBK lacks(.|\n)*GBK lacks"],
                         stdin=["表情😀", "纯文本", "/quit"], needs=Z),
    "file_not_gbk": Case(plugin(Z) + ["send-file", "{data}\\emoji-body.txt"], 0,
                         [r"warning: this file holds characters that GBK lacks, or is not "
                          r"UTF-8: the plug-in gets \? for them\n",
                          r'_OnPluginMessage -> "第一行\\n表情\?+"\n'], needs=Z),
    # Paths a person gives are meant from where the workbench started, also
    # after the plug-in has moved the process's current directory.
    "relative_paths": Case(["--plugin", "{bin_from_work}\\" + Z,
                            "-e", "send-file data-dir\\long-body.txt", "-e", "unload",
                            "-e", "load", "-e", "send-file data-dir\\long-body.txt"], 0,
                           [r'_OnPluginMessage -> "第一行\\n(长){7000}"\n', r"unloaded .*\n",
                            rf"loaded .*{NAME_RE}\.dll", r'_OnPluginMessage -> "第一行'],
                           needs=Z),
    "send_file": Case(plugin(Z) + ["send-file", "{data}\\long-body.txt"], 0,
                      [r'_OnPluginMessage -> "第一行\\n(长){7000}"\n'],
                      needs=Z),

    # The main job: a person edits the tail in the window while messages go
    # through, and the prompt stays live but keeps the DLL loaded meanwhile.
    # The /unload refused meanwhile is a failed line: exit code 1.
    "main_job_dialogue": Case(plugin(Z) + ["--interactive"], 1, reject=[r"error: (?!/unload)"],
                              steps=[("expect", r"_AppStart -> 0"),
                                     ("expect", r"\n> $"),
                                     ("say", "/settings"),
                                     ("expect", r"_ControlPanel: .*\n\(settings open\) > $"),
                                     ("window", "type", "新尾巴"),
                                     ("say", "你好"),
                                     ("expect", r'_OnPluginMessage -> "你好\\r\\n新尾巴"'),
                                     ("expect", r"\(settings open\) > $"),
                                     ("say", "/unload"),
                                     ("expect", r"error: /unload has to wait until the settings "
                                                r"window is closed"),
                                     ("window", "close"),
                                     ("expect", r"\(settings open\) > \n_ControlPanel -> 0\n"),
                                     ("say", "再见"),
                                     ("expect", r'_OnPluginMessage -> "再见\\r\\n新尾巴"'),
                                     ("say", "/quit"),
                                     ("expect", r"_AppEnd -> 0\n_AppUnload -> 0\nunloaded")],
                              tail="旧尾巴", needs=Z),
}


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def run(name, args):
    case = CASES[name]
    if case.needs and not os.path.exists(os.path.join(args.bin, case.needs)):
        print(f"{case.needs} is not built")
        return 1
    data = os.path.join(args.work, name, "data-dir")
    shutil.rmtree(os.path.join(args.work, name), ignore_errors=True)
    os.makedirs(data)
    with open(os.path.join(data, "garbage.dll"), "w") as f:
        f.write("not a DLL at all\n")
    with open(os.path.join(data, "long-body.txt"), "w", encoding="utf-8") as f:
        f.write("第一行\n" + "长" * 7000 + "\n")
    with open(os.path.join(data, "emoji-body.txt"), "w", encoding="utf-8") as f:
        f.write("第一行\n表情😀\n")
    if case.tail is not None:
        with open(os.path.join(data, TAIL_FILE), "wb") as f:
            f.write(("[配置]\r\n内容=" + case.tail + "\r\n").encode("gbk"))
    work = os.path.dirname(data)
    fill = {"bin": windows_path(args.bin), "data": windows_path(data),
            "bin_from_work": os.path.relpath(args.bin, work).replace("/", "\\")}
    command = [a.format(**fill) for a in case.args]
    if case.copy_as:
        shutil.copy(os.path.join(args.bin, case.needs), os.path.join(data, case.copy_as))
        shutil.rmtree(derived_data_directory(args, case), ignore_errors=True)
    elif "--data-dir" not in command:
        command = ["--data-dir", fill["data"]] + command
    key_file = os.path.join(args.bin, case.leaks + ".key") if case.leaks else None
    if key_file and os.path.exists(key_file):
        os.remove(key_file)
    if case.steps:
        code, output, failures = converse(case, args, command, data)
    elif case.typed:
        code, output, failures = type_in(case, args, command)
    else:
        code, output = run_once(case, args, command, work)
        failures = []
    if key_file:
        failures += key_pieces_shown(key_file, output) + controls_shown(output)
    if case.copy_as:
        shutil.rmtree(derived_data_directory(args, case), ignore_errors=True)
    return judge(case, code, output, failures)


def derived_data_directory(args, case):
    """Where the workbench keeps the data of a plug-in it named the directory
    for: beside itself."""
    stem = os.path.splitext(case.copy_as)[0]
    return os.path.join(os.path.dirname(args.workbench), "plugin-data", stem)


def key_pieces_shown(key_file, output):
    """The key a plug-in saved, and every 8-character run of it, must not
    be in the output."""
    if not os.path.exists(key_file):
        return ["the plug-in saved no key"]
    with open(key_file) as f:
        key = f.read().strip().lower()
    shown = output.lower()
    # Also as a reader would decode it: NULs of UTF-16 dropped, \u escapes
    # and byte dumps ("30 63 ...") turned back into characters.
    dumps = [bytes.fromhex(m.group(0)).decode("latin-1")
             for m in re.finditer(r"(?:[0-9a-f]{2} ){7,}[0-9a-f]{2}", shown)]
    forms = [shown, shown.replace("\0", ""), on_screen(output).lower(),
             re.sub(r"\\u([0-9a-f]{4})", lambda m: chr(int(m.group(1), 16)), shown)] + dumps
    pieces = {key[i:i + 8] for i in range(len(key) - 7)}
    return [f"a piece of the key is shown: {p}" for p in sorted(pieces)
            if any(p in form for form in forms)]


CONTROL_SEQUENCE = re.compile(r"\x1b\[([0-?]*)[ -/]*([@-~])")
COMMAND_STRING = re.compile(r"\x1b[\]PX^_].*?(?:\x07|\x1b\\|$)")
OTHER_ESCAPE = re.compile(r"\x1b[ -/]*[0-~]?")


def on_screen(output):
    """The output as a terminal shows it, line by line: characters written
    at the cursor, which backspace, carriage return, tab and the cursor moves
    CSI C, D and G place; every other escape sequence and control shows
    nothing."""
    rows = []
    for line in output.split("\n"):
        cells, column, at = [], 0, 0
        while at < len(line):
            c = line[at]
            if c == "\x1b":
                move = CONTROL_SEQUENCE.match(line, at)
                if move:
                    digits = re.match(r"\d*", move.group(1)).group(0)
                    n = max(int(digits or 0), 1)
                    column = {"C": column + n, "D": max(column - n, 0),
                              "G": n - 1}.get(move.group(2), column)
                at = (move or COMMAND_STRING.match(line, at) or OTHER_ESCAPE.match(line, at)).end()
                continue
            if c == "\b":
                column = max(column - 1, 0)
            elif c == "\r":
                column = 0
            elif c == "\t":
                column = (column // 8 + 1) * 8
            elif ord(c) >= 0x20 and not 0x7f <= ord(c) < 0xa0:
                cells += [" "] * (column + 1 - len(cells))
                cells[column] = c
                column += 1
            at += 1
        rows.append("".join(cells))
    return "\n".join(rows)


def controls_shown(output):
    """No control character but the line break may reach the terminal."""
    found = sorted({f"{ord(c):#04x}" for c in output
                    if c != "\n" and (ord(c) < 0x20 or 0x7f <= ord(c) < 0xa0)})
    return [f"a control character reaches the terminal: {c}" for c in found]


def run_once(case, args, command, work):
    stdin = "".join(line + "\n" for line in case.stdin) if case.stdin is not None else ""
    # Output into a file, not a pipe: Wine's helper processes inherit the
    # handle and would keep a pipe open for seconds after the workbench ends.
    with tempfile.TemporaryFile() as out:
        result = subprocess.run(args.emulator + [args.workbench] + command,
                                input=stdin.encode(), stdout=out, stderr=subprocess.STDOUT,
                                cwd=work, timeout=50)
        out.seek(0)
        return result.returncode, out.read().decode("utf-8", errors="replace")


def type_in(case, args, command):
    """Types the case's lines at a terminal that runs the session script and
    reads what the terminal shows meanwhile, the echo."""
    master, slave = pty.openpty()
    attributes = termios.tcgetattr(slave)
    attributes[3] &= ~termios.ECHO
    termios.tcsetattr(slave, termios.TCSANOW, attributes)
    shown = []

    def read_terminal():
        while True:
            try:
                data = os.read(master, 65536)
            except OSError:
                return
            if not data:
                return
            shown.append(data)

    reader = threading.Thread(target=read_terminal, daemon=True)
    reader.start()
    with tempfile.TemporaryFile() as out:
        process = subprocess.Popen(["bash", args.session] + args.emulator + [args.workbench, "--"]
                                   + command, stdin=slave, stdout=out, stderr=subprocess.STDOUT)
        os.close(slave)
        # A person types at the prompt, once the session has set up the terminal.
        deadline = time.time() + STEP_SECONDS
        while time.time() < deadline and b"\n> " not in (out.seek(0) or out.read()):
            time.sleep(0.1)
        for line in case.stdin:
            os.write(master, (line + "\n").encode())
        failures = []
        try:
            code = process.wait(timeout=50)
        except subprocess.TimeoutExpired:
            process.kill()
            code = process.wait()
            failures.append("the session did not end")
        reader.join(timeout=5)
        os.close(master)
        echo = b"".join(shown).decode("utf-8", errors="replace")
        at = 0
        for pattern in case.echo:
            match = re.compile(pattern).search(echo, at)
            if not match:
                failures.append(f"the terminal does not show {pattern} after offset {at}: "
                                f"{echo!r}")
            else:
                at = match.end()
        out.seek(0)
        return code, out.read().decode("utf-8", errors="replace"), failures


def converse(case, args, command, data):
    """Runs a dialogue; returns the exit code, the output and what failed."""
    log = os.path.join(data, "..", "output.txt")
    failures = []
    with open(log, "wb") as out, open(log, "rb") as reader:
        process = subprocess.Popen(args.emulator + [args.workbench] + command,
                                   stdin=subprocess.PIPE, stdout=out, stderr=subprocess.STDOUT)
        output, at = "", 0
        for step in case.steps:
            if step[0] == "say":
                process.stdin.write((step[1] + "\n").encode())
                process.stdin.flush()
            elif step[0] == "window":
                done = subprocess.run(args.emulator + [args.window_driver, WINDOW_TITLE,
                                                       *step[1:]], timeout=STEP_SECONDS)
                if done.returncode != 0:
                    failures.append(f"window step failed: {step}")
                    break
            else:
                pattern, deadline = re.compile(step[1]), time.time() + STEP_SECONDS
                while not (match := pattern.search(output, at)) and time.time() < deadline:
                    time.sleep(0.1)
                    output += reader.read().decode("utf-8", errors="replace")
                if not match:
                    failures.append(f"not seen in {STEP_SECONDS} s after offset {at}: {step[1]}")
                    break
                at = match.end()
        process.stdin.close()
        try:
            code = process.wait(timeout=STEP_SECONDS)
        except subprocess.TimeoutExpired:
            process.kill()
            code = process.wait()
            failures.append("the workbench did not end")
        output += reader.read().decode("utf-8", errors="replace")
    return code, output, failures


def judge(case, code, output, failures):
    print(output)
    if code != case.code:
        failures.append(f"exit code {code}, expected {case.code}")
    at = 0
    for pattern in case.expect:
        match = re.compile(pattern).search(output, at)
        if not match:
            failures.append(f"not found after offset {at}: {pattern}")
        else:
            at = match.end()
    for pattern in list(case.reject) + [KEY_PATTERN.pattern]:
        if re.search(pattern, output):
            failures.append(f"found, but must not be: {pattern}")
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


def main():
    if "--list" in sys.argv:
        print(";".join(CASES))
        return 0
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=CASES)
    parser.add_argument("--plugin-name", required=True)
    parser.add_argument("--workbench", required=True)
    parser.add_argument("--window-driver", required=True)
    parser.add_argument("--session", required=True)
    parser.add_argument("--bin", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("emulator", nargs="+")
    args = parser.parse_args()
    return run(args.case, args)


if __name__ == "__main__":
    sys.exit(main())
