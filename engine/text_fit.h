#pragma once
// Fitting long texts into boxes without laying out what no box can show. A member's note or a
// chat text may be a megabyte without a space; laying that out takes seconds, while a box of
// 350 x 300 units shows a few hundred letters. So a text is first cut to the most a box could
// ever show (counting the narrowest letter and the tightest line), and only that start is
// measured, a few times, by halving. Cuts fall on letter boundaries of UTF-8 texts.
#include <cstddef>
#include <string>

#include "platform/api/text_metrics.h"

namespace velk {

// The most letters of a text that a box of `width` x `height` units can show at `fontSize`: no
// letter is narrower than 0.15 of the size and no line lower than the size. A height of 0
// means one line.
std::size_t shownLettersBound(double width, double height, double fontSize);
// The same in bytes, a letter taking at most four.
std::size_t shownBytesBound(double width, double height, double fontSize);

// `text` cut at a letter boundary to at most shownLettersBound(width, height, fontSize)
// letters; a shorter text is returned as it is.
std::string cutToShownBound(const std::string& text, double width, double height, double fontSize);

// The longest start of `text` (cut at a letter) whose lines, wrapped at `width`, are no higher
// than `height`; the whole text when it fits. Measures only cutToShownBound's start, about
// log2 of its length times.
std::string fitTextToBox(const TextMetrics& metrics, const std::string& text,
                         const std::string& font, double fontSize, double width, double height);

}  // namespace velk
