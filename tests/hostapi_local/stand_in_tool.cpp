// Stands in for ffmpeg, silk_v3_decoder and silkencoder under main\corn: it
// appends its command line to calls.txt beside itself, then writes its
// output file (the last argument holding a backslash) with its own name and
// the input's bytes in brackets, so a chain of tools shows in the result.
// The input is the argument after -i, else the first one. Like the real
// tools, it writes nothing when it cannot read its input, and ffmpeg waits
// for an answer that never comes when its output file exists.
//
// ZT_STAND_IN: "hang:<tool>" makes that tool wait forever, "slow" makes every
// tool take 300 ms, "silent" makes every tool write nothing.
#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "zt/services/module_path.h"
#include "zt/text/path_split.h"

namespace {

bool ReadAll(const std::string& path, std::string& content) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Tools running at once each add their whole line: the file is opened
// without sharing, so each waits for the other's write. Shared append mode is
// not enough, as Wine finds the end and writes there in two steps, and two
// processes doing so at once write one line over the other.
void AppendLine(const std::string& path, std::string line) {
  line += "\n";
  constexpr int kOpenTries = 10000;  // 1 ms apart: far more than any write takes
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int tried = 0; tried < kOpenTries; ++tried, Sleep(1)) {
    file = CreateFileA(path.c_str(), FILE_APPEND_DATA, 0, nullptr, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_SHARING_VIOLATION) break;
  }
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  CloseHandle(file);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string self = zt::ModulePath();
  const std::string directory = zt::text::Folder(self);
  const std::string name = zt::text::Stem(self);
  AppendLine(directory + "\\calls.txt", GetCommandLineA());
  const char* modeValue = std::getenv("ZT_STAND_IN");
  const std::string mode = modeValue ? modeValue : "";
  if (mode == "hang:" + name) Sleep(INFINITE);
  if (mode == "slow") Sleep(300);
  if (mode == "silent") return 0;

  std::string input = argc > 1 ? argv[1] : "";
  std::string output;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-i" && i + 1 < argc) input = argv[i + 1];
    if (arg.find('\\') != std::string::npos) output = arg;
  }
  if (name == "ffmpeg" && GetFileAttributesA(output.c_str()) != INVALID_FILE_ATTRIBUTES) {
    Sleep(INFINITE);  // "File exists. Overwrite? [y/N]"
  }
  std::string content;
  if (!ReadAll(input, content)) return 1;
  std::ofstream out(output, std::ios::binary);
  out << name << "(" << content << ")";
  return out ? 0 : 1;
}
