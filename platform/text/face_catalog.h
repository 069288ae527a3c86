// Finds the installed font file that stands in for a Windows face name.
#pragma once

#include <string>
#include <string_view>

namespace plat::text {

struct FaceChoice {
    std::string family; // the installed family that was chosen
    std::string file;   // UTF-8 path
    int index = 0;      // face index within the file
    bool simulate_bold = false;
    bool simulate_italic = false;
    bool thicken_bold = false; // a bold face whose outlines are too light: thicken its glyphs
};

// Walks the substitution table's candidates for `windows_face` (or the name itself when the table
// does not know it), then the fallback families, and takes the first installed one for the em
// size in pixels. False when none of them is installed.
bool choose_face(std::string_view windows_face, int em, bool bold, bool italic, FaceChoice& out);

} // namespace plat::text
