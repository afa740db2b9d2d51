// How the fuzz targets read their input: up to six texts separated by newlines, in the order of
// the entry fields (a, b, Xmin, Xmax, Ymin, Ymax).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pramik::fuzz {

inline std::vector<std::string> SplitTexts(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> texts;
  std::size_t start = 0;
  while (texts.size() < 6) {
    const std::size_t end = input.find('\n', start);
    texts.emplace_back(
        input.substr(start, end == std::string_view::npos ? input.npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return texts;
}

}  // namespace pramik::fuzz
