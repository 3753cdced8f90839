// Test doubles for the core's two user seams, and a throw-away folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/ui.h"

namespace candora::testing {

// One recorded call to show, kept in call order in RecordingMessages::shown.
struct ShownMessage {
  std::u16string text;
  std::u16string caption;
  Buttons buttons;
};

class RecordingMessages : public Messages {
 public:
  // Every call is recorded, but the preset answer is returned only for yes/no prompts; any other
  // button set gets kOk, so setting answer to kNo affects only kYesNo prompts.
  Answer show(const std::u16string& text, const std::u16string& caption, Buttons buttons) override {
    shown.push_back({text, caption, buttons});
    return buttons == Buttons::kYesNo ? answer : Answer::kOk;
  }
  // Matches the needle as a substring of any recorded text; captions are not searched.
  bool sawText(const std::u16string& needle) const {
    for (const auto& m : shown)
      if (m.text.find(needle) != std::u16string::npos) return true;
    return false;
  }
  std::vector<ShownMessage> shown;
  Answer answer = Answer::kYes;
};

class RecordingProgress : public Progress {
 public:
  // Each call is appended rather than overwritten, so a test can check both how many totals were
  // set and in what order.
  void setTotal(int total) override { totals.push_back(total); }
  void setText(const std::u16string& t) override { texts.push_back(t); }
  void setSubText(const std::u16string& t) override { subTexts.push_back(t); }
  void step() override { ++steps; }
  std::vector<int> totals;
  std::vector<std::u16string> texts, subTexts;
  int steps = 0;
};

// A fresh folder under the test's temporary data home, removed at the end.
class TempFolder {
 public:
  TempFolder() {
    const char* base = std::getenv("XDG_DATA_HOME");
    // An unset or empty XDG_DATA_HOME falls back to /tmp; mkdtemp fills in the six X's in place,
    // hence the writable, null-terminated copy.
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/fold-XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    const char* made = mkdtemp(buf.data());
    path_ = made ? made : "/tmp";
  }
  ~TempFolder() {
    // The path is single-quoted for the shell; the command's result is deliberately ignored.
    std::string cmd = "rm -rf '" + path_ + "'";
    if (std::system(cmd.c_str()) != 0) {
    }
  }
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Reads in binary mode; a file that cannot be opened yields an empty string.
inline std::string readFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFileBytes(const std::string& path, const std::string& bytes) {
  // Truncates, so the file holds exactly these bytes afterwards.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace candora::testing
