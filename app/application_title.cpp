#include "app/application_title.h"

#include <cstddef>

namespace pramik {
namespace {

// The lower case of a code point in the ranges the title rule knows, or the code point itself.
char32_t ToLower(char32_t c) {
  if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
  if (c == 0x130) return U'i';  // İ
  if (c == 0x178) return 0xFF;  // Ÿ
  // Latin Extended-A pairs capitals with the next code point, on even code points except in
  // the two runs Ĺ…Ň and Ź…Ž, which start on odd ones. ı, ĸ, ŉ and ſ have no capital here.
  const bool oddRun = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
  const bool evenRun = (c >= 0x100 && c <= 0x137 && c != 0x130) || (c >= 0x14A && c <= 0x177);
  if ((oddRun && c % 2 == 1) || (evenRun && c % 2 == 0)) return c + 1;
  return c;
}

// The length of the well-formed UTF-8 sequence at text[at] and its code point; 0 if the bytes
// there do not form one (they are then copied unchanged).
std::size_t Decode(std::string_view text, std::size_t at, char32_t& code) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) {
    code = lead;
    return 1;
  }
  // Two-byte sequences are all the rule lowers; longer ones are copied byte by byte.
  if (lead >= 0xC2 && lead <= 0xDF && at + 1 < text.size() && (byte(1) & 0xC0) == 0x80) {
    code = static_cast<char32_t>(((lead & 0x1F) << 6) | (byte(1) & 0x3F));
    return 2;
  }
  return 0;
}

void Append(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

std::string ApplicationTitle(std::string_view programFilePath) {
  std::string_view name = programFilePath;
  if (const std::size_t slash = name.rfind('/'); slash != std::string_view::npos) {
    name.remove_prefix(slash + 1);
  }
  name = name.substr(0, name.find('.'));

  std::string title;
  title.reserve(name.size());
  bool first = true;
  for (std::size_t at = 0; at < name.size();) {
    char32_t code = 0;
    const std::size_t length = Decode(name, at, code);
    if (length == 0) {  // not UTF-8 here: the byte as it is (and it counts as a character)
      title += name[at];
      ++at;
    } else {
      Append(title, first ? code : ToLower(code));
      at += length;
    }
    first = false;
  }
  return title;
}

std::string PageApplicationTitle(std::string_view pagePath) {
  std::string title = ApplicationTitle(pagePath);
  // "index.html" is the name a server gives a folder's page: it names the site, not the program.
  if (title.empty() || title == "Index" || title == "index") title = "pramik";
  return title;
}

}  // namespace pramik
