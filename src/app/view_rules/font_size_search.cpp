/*
 * Tries the full size first, then bisects the whole sizes, relying on a text that fits at one size
 * also fitting at smaller ones.
 */
#include "font_size_search.h"

#include <cmath>

qreal FontSizeSearch::largestFitting(qreal size, const std::function<bool(qreal)> &fits)
{
    if (fits(size))
        return size;
    int low = int(std::floor(size / 2));
    int high = int(std::ceil(size));
    const int minimum = low;
    bool found = false;
    while (high >= low) {
        const int mid = (low + high) / 2;
        if (fits(mid)) {
            found = true;
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    // Once something has fitted, the loop ends with `high` on the largest size that did.
    return found ? high : minimum;
}
