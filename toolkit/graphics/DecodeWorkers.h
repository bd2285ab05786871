#pragma once
// The pictures' decodes run on two workers at most, each taking the oldest decode not yet
// started: the first picture read (a form's background, as a rule the largest) gets one to
// itself, and the rest follow one another on the other. A thread per picture cost more than it
// gave: each made its own malloc arena, its mappings contending with the UI thread's page
// faults, and was created beside the UI thread, for pictures that mostly decode in a fraction of
// a millisecond.

#include <functional>

namespace Graphics {

// Runs `decode` on a worker, after every decode passed before it has started. The workers last
// until the program ends; they end once no decode is left.
void StartDecode(std::function<void()> decode);

} // namespace Graphics
