#pragma once
// Comparison of a text with a short literal for the per-item passes: the
// size test comes first and everything is inline, since nearly all of these
// comparisons fail on the size.
#include <QStringView>
#include <cstddef>

template <std::size_t N>
inline bool textIs(QStringView s, const char16_t (&text)[N]) {
    if (s.size() != qsizetype(N - 1)) return false;
    for (std::size_t k = 0; k + 1 < N; ++k)
        if (s[qsizetype(k)].unicode() != text[k]) return false;
    return true;
}
