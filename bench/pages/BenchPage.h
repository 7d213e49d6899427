#pragma once

#include <string>

// The page the page benchmarks read: about 100 KB of Shift_JIS markup with text, headings,
// 20 tables and 30 pictures (".bmp" and ".pcf", half of them floating), which it writes into
// folder (created when missing) beside the page "PAGE.HTML". Returns the page's path.
std::string WriteBenchPage(const std::string& folder);
