// Per-colour effect node files, indexed by fruit colour 1 to 6 (entry 0 empty).
#pragma once

#include <string>

// Played where a piece of that colour is cleared.
extern const std::string csb_XiaoChu[7];
// Played along the row or column swept by a line prop of that colour.
extern const std::string csb_HengXiao[7];
