// How a fault's message reads in the fault box, shared by every front end that shows faults.
#pragma once

#include <string>
#include <string_view>

namespace pramik {

// The message with a full stop added when its last character sorts after "." ("Floating point
// overflow" gains one; a message ending in "." or "!" does not). UTF-8: a last character outside
// ASCII always sorts after ".", and so does its last byte.
std::string FaultText(std::string_view message);

}  // namespace pramik
