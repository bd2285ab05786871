#pragma once
// The pictures' decodes run on two workers at most, each taking the oldest decode not yet
// started: the first picture read (a form's background, as a rule the largest) gets one to
// itself, and the rest follow one another on the other. A thread per picture cost more than it
// gave: each new thread is created beside the UI thread, competes with it for its processor
// and its address space, and gains nothing on pictures that decode in a fraction of a
// millisecond.

#include <functional>

namespace Graphics {

// Runs `decode` on a worker, after every decode passed before it has started. The workers last
// until the program ends; they end once no decode is left.
void StartDecode(std::function<void()> decode);

} // namespace Graphics
