// Tests: a received DGC line over fields the caller keeps alive; fields past the decoder's limit are
// dropped as the decoder drops them.
#pragma once

#include "common/dgc.h"

#include <string>
#include <vector>

inline dgc::Line make_line(const std::vector<std::string>& fields) {
    dgc::Line line;
    for (const std::string& f : fields)
        if (line.count < dgc::kMaxFields) line.fields[line.count++] = f;
    return line;
}
