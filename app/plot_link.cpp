#include "app/plot_link.h"

#include <cstdint>
#include <utility>

namespace pramik {
namespace {

const char* const kUnknownForm =
    "Odkaz nelze otevřít: není ve tvaru #x=Xmin,Xmax&y=Ymin,Ymax&line=a,b&line=a,b…";
const char* const kUndecodable = "Odkaz nelze otevřít: obsahuje znaky, které nelze přečíst.";

std::string TooLongToOpen() {
  return "Odkaz nelze otevřít: je delší než " + std::to_string(kMaxLinkLength) + " znaků.";
}

std::string TooLongToWrite() {
  return "Odkaz nelze vytvořit: byl by delší než " + std::to_string(kMaxLinkLength) + " znaků.";
}

const char* const kErasedInPart =
    "Odkaz neobsahuje mazání části obrázku ve zmenšeném okně: otevře obrázek bez něho.";

int HexDigit(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  return -1;
}

// Well-formed UTF-8 only: no overlong forms, no surrogates, nothing beyond U+10FFFF. A NUL is a
// character like any other here; the validation refuses it as it refuses a typed one.
bool IsUtf8(std::string_view text) {
  std::size_t index = 0;
  while (index < text.size()) {
    const auto lead = static_cast<unsigned char>(text[index]);
    int more = 0;
    std::uint32_t low = 0;
    std::uint32_t code = 0;
    if (lead < 0x80) {
      ++index;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      more = 1, low = 0x80, code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      more = 2, low = 0x800, code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      more = 3, low = 0x10000, code = lead & 0x07u;
    } else {
      return false;
    }
    if (text.size() - index - 1 < static_cast<std::size_t>(more)) return false;
    for (int next = 1; next <= more; ++next) {
      const auto byte = static_cast<unsigned char>(text[index + static_cast<std::size_t>(next)]);
      if ((byte & 0xC0u) != 0x80u) return false;
      code = (code << 6) | (byte & 0x3Fu);
    }
    if (code < low || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    index += static_cast<std::size_t>(more) + 1;
  }
  return true;
}

// A text of the link: every "%XX" is the byte XX, every other character stands for itself.
std::optional<std::string> Decoded(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t index = 0; index < text.size(); ++index) {
    if (text[index] != '%') {
      decoded.push_back(text[index]);
      continue;
    }
    const int high = index + 2 < text.size() ? HexDigit(text[index + 1]) : -1;
    const int low = high >= 0 ? HexDigit(text[index + 2]) : -1;
    if (low < 0) return std::nullopt;
    decoded.push_back(static_cast<char>(high * 16 + low));
    index += 2;
  }
  if (!IsUtf8(decoded)) return std::nullopt;
  return decoded;
}

// Everything but the characters that never need it is written as %XX, so the link survives
// being pasted into mail, a document or a chat, and the separators '&', '=' and ',' in a text are
// never read as separators.
void AppendEncoded(std::string& link, std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const char character : text) {
    const bool plain = (character >= 'A' && character <= 'Z') ||
                       (character >= 'a' && character <= 'z') ||
                       (character >= '0' && character <= '9') || character == '-' ||
                       character == '.' || character == '_' || character == '~';
    if (plain) {
      link.push_back(character);
    } else {
      const auto byte = static_cast<unsigned char>(character);
      link.push_back('%');
      link.push_back(kHex[byte >> 4]);
      link.push_back(kHex[byte & 0x0F]);
    }
  }
}

void AppendOption(std::string& link, std::string_view name, const TextPair& texts) {
  if (!link.empty()) link.push_back('&');
  link.append(name);
  link.push_back('=');
  AppendEncoded(link, texts.first);
  link.push_back(',');
  AppendEncoded(link, texts.second);
}

}  // namespace

Result<std::vector<LinkStep>, LinkError> ReadLink(std::string_view fragment) {
  if (fragment.size() > kMaxLinkLength) return Unexpected(LinkError{TooLongToOpen()});
  std::vector<LinkStep> steps;
  if (fragment.empty()) return steps;
  LinkStep pending;
  std::size_t start = 0;
  while (start <= fragment.size()) {
    std::size_t end = fragment.find('&', start);
    if (end == std::string_view::npos) end = fragment.size();
    const std::string_view option = fragment.substr(start, end - start);
    start = end + 1;

    const std::size_t equals = option.find('=');
    const std::string_view name = option.substr(0, equals);
    const std::string_view value =
        equals == std::string_view::npos ? std::string_view() : option.substr(equals + 1);
    const std::size_t comma = value.find(',');
    if (equals == std::string_view::npos || comma == std::string_view::npos ||
        value.find(',', comma + 1) != std::string_view::npos) {
      return Unexpected(LinkError{kUnknownForm});
    }
    std::optional<std::string> first = Decoded(value.substr(0, comma));
    std::optional<std::string> second = Decoded(value.substr(comma + 1));
    if (!first || !second) return Unexpected(LinkError{kUndecodable});
    TextPair texts{std::move(*first), std::move(*second)};

    if (name == "x" && !pending.x) {
      pending.x = std::move(texts);
    } else if (name == "y" && !pending.y) {
      pending.y = std::move(texts);
    } else if (name == "line") {
      pending.line = std::move(texts);
      pending.newInput = !steps.empty() && !pending.x && !pending.y;
      steps.push_back(std::move(pending));
      pending = LinkStep{};
    } else {
      // Another name, or a limit pair given twice for the same line.
      return Unexpected(LinkError{kUnknownForm});
    }
  }
  // Limits after the last line would be typed for no drawing.
  if (steps.empty() || pending.x || pending.y) return Unexpected(LinkError{kUnknownForm});
  return steps;
}

PlotTexts TypedTexts(PlotTexts fields, const LinkStep& step) {
  if (step.x) {
    fields.Xmin = step.x->first;
    fields.Xmax = step.x->second;
  }
  if (step.y) {
    fields.Ymin = step.y->first;
    fields.Ymax = step.y->second;
  }
  fields.a = step.line.first;
  fields.b = step.line.second;
  return fields;
}

Result<WrittenLink, LinkError> WriteLink(const PlotDocument& document) {
  WrittenLink written;
  const PlotTexts* previous = nullptr;
  for (const PlotTexts& texts : document.TypedDrawings()) {
    // The first drawing's limits are always written: the page that opens the link may not start
    // with the same texts. A later drawing's are written where they changed.
    if (previous == nullptr || texts.Xmin != previous->Xmin || texts.Xmax != previous->Xmax) {
      AppendOption(written.fragment, "x", TextPair{texts.Xmin, texts.Xmax});
    }
    if (previous == nullptr || texts.Ymin != previous->Ymin || texts.Ymax != previous->Ymax) {
      AppendOption(written.fragment, "y", TextPair{texts.Ymin, texts.Ymax});
    }
    AppendOption(written.fragment, "line", TextPair{texts.a, texts.b});
    if (written.fragment.size() > kMaxLinkLength) return Unexpected(LinkError{TooLongToWrite()});
    previous = &texts;
  }
  if (document.ErasedInPart()) written.message = kErasedInPart;
  return written;
}

}  // namespace pramik
