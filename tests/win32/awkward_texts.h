// The table of awkward texts the Qt window, the page and pramik-plot run, read for the Win32
// window from the same awkward_texts.json. The MinGW tree has no JSON library, so this is the
// least reader that file needs: objects, arrays, strings, true and false, whole numbers. Strings
// come out as UTF-16, each \u escape one unit, so a lone surrogate stays one.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "files/wide_text.h"

namespace pramik::testing {

struct AwkwardText {
  std::string name;  // UTF-8, for the trace
  std::wstring a, b;
  std::string outcome;  // "drawn", "invalid" (the information box) or "fault" (the fault box)
  std::wstring message;
};

class AwkwardTextsReader {
 public:
  explicit AwkwardTextsReader(std::string text) : text_(std::move(text)) {}

  std::vector<AwkwardText> Cases() {
    std::vector<AwkwardText> cases;
    Object([&](const std::wstring& key) {
      if (key != L"cases") return Skip();
      Array([&] {
        AwkwardText entry;
        Object([&](const std::wstring& field) {
          if (field == L"name") {
            entry.name = ToUtf8(String());
          } else if (field == L"a" || field == L"b") {
            (field == L"a" ? entry.a : entry.b) = Joined();
          } else if (field == L"outcome") {
            entry.outcome = ToUtf8(String());
          } else if (field == L"message") {
            entry.message = String();
          } else {
            Skip();
          }
        });
        cases.push_back(std::move(entry));
      });
    });
    return cases;
  }

 private:
  [[noreturn]] void Fail(const char* what) const {
    std::fprintf(stderr, "awkward_texts.json at byte %zu: %s\n", at_, what);
    std::abort();
  }
  char Next() {
    while (at_ < text_.size() &&
           std::string_view(" \t\r\n").find(text_[at_]) != std::string::npos) {
      ++at_;
    }
    if (at_ >= text_.size()) Fail("ends too soon");
    return text_[at_];
  }
  void Expect(char wanted) {
    if (Next() != wanted) Fail("unexpected character");
    ++at_;
  }
  template <typename Member>
  void Object(Member member) {
    Expect('{');
    if (Next() == '}') return void(++at_);
    do {
      const std::wstring key = String();
      Expect(':');
      member(key);
    } while (Next() == ',' && ++at_);
    Expect('}');
  }
  template <typename Item>
  void Array(Item item) {
    Expect('[');
    if (Next() == ']') return void(++at_);
    do item();
    while (Next() == ',' && ++at_);
    Expect(']');
  }
  std::wstring String() {
    Expect('"');
    std::wstring text;
    std::string raw;  // UTF-8 since the last escape
    for (;;) {
      if (at_ >= text_.size()) Fail("unterminated string");
      const char c = text_[at_++];
      if (c == '"') break;
      if (c != '\\') {
        raw += c;
        continue;
      }
      text += ToWide(raw);
      raw.clear();
      if (at_ >= text_.size()) Fail("unterminated escape");
      const char e = text_[at_++];
      switch (e) {
        case 'n':
          text += L'\n';
          break;
        case 't':
          text += L'\t';
          break;
        case 'r':
          text += L'\r';
          break;
        case 'b':
          text += L'\b';
          break;
        case 'f':
          text += L'\f';
          break;
        case 'u':
          if (at_ + 4 > text_.size()) Fail("short \\u escape");
          text += static_cast<wchar_t>(std::stoul(text_.substr(at_, 4), nullptr, 16));
          at_ += 4;
          break;
        default:
          text += static_cast<wchar_t>(e);  // \" \\ \/
      }
    }
    return text + ToWide(raw);
  }
  // A string, or a list of [piece, times] joined.
  std::wstring Joined() {
    if (Next() == '"') return String();
    std::wstring text;
    Array([&] {
      Expect('[');
      const std::wstring piece = String();
      Expect(',');
      for (long times = Number(); times > 0; --times) text += piece;
      Expect(']');
    });
    return text;
  }
  long Number() {
    Next();
    std::size_t used = 0;
    const long value = std::stol(text_.substr(at_, 24), &used);
    at_ += used;
    return value;
  }
  void Skip() {
    switch (Next()) {
      case '"':
        String();
        return;
      case '{':
        Object([&](const std::wstring&) { Skip(); });
        return;
      case '[':
        Array([&] { Skip(); });
        return;
      case 't':
        at_ += 4;
        return;
      case 'f':
        at_ += 5;
        return;
      default:
        Number();
    }
  }

  std::string text_;
  std::size_t at_ = 0;
};

inline std::vector<AwkwardText> AwkwardTexts() {
  std::ifstream file(PRAMIK_AWKWARD_TEXTS, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "cannot read %s\n", PRAMIK_AWKWARD_TEXTS);
    std::abort();
  }
  std::ostringstream contents;
  contents << file.rdbuf();
  return AwkwardTextsReader(contents.str()).Cases();
}

}  // namespace pramik::testing
