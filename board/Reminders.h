#pragma once
// What a screen reader says of the five reminder pictures, kept once for both editions: each
// edition places the pictures in its own slots and says which picture each slot shows.

#include "toolkit/controls/Image.h"

#include <array>

namespace Board {

// The picture files P1..P5, by number.
enum class Picture { P1 = 1, P2, P3, P4, P5 };

// Makes the five reminder controls (Image2..Image6, in that order) push buttons for assistive
// technology, named "Нагадування 1".."5" and described by the picture each one shows; a
// control the description did not make (null) is passed over.
void DescribeReminders(const std::array<TImage*, 5>& reminders,
                       const std::array<Picture, 5>& pictures);

} // namespace Board
