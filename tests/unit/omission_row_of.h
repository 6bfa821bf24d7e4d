#pragma once
// The index of an omission table row by its label, for the omission tests.

#include "analysis/omission.h"
#include "text/gbk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

namespace helvord::testing {

// The row labelled utf8Label (a number "07" or a class such as "鼠"); 0, with a failure, when no
// row has that label.
inline std::size_t rowOf(const char* utf8Label)
{
    const std::string label = text::fromUtf8(utf8Label);
    const auto rows = analysis::omissionRows();
    const auto it = std::find_if(rows.begin(), rows.end(),
                                 [&](const analysis::OmissionRowInfo& r) { return r.label == label; });
    if (it == rows.end()) {
        ADD_FAILURE() << "no row " << utf8Label;
        return 0;
    }
    return static_cast<std::size_t>(it - rows.begin());
}

} // namespace helvord::testing
