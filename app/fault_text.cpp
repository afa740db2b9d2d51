#include "app/fault_text.h"

namespace pramik {

std::string FaultText(std::string_view message) {
  std::string text(message);
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

}  // namespace pramik
