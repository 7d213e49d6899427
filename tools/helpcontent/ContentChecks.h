#pragma once

#include <string>
#include <vector>

#include "HelpPictures.h"

// Reads every file written under help\ (in the current folder) back through the program's own
// readers: pictures through the assistant's CDib checks and the page reader's ".bmp" and ".pcf"
// readers (pixel for pixel against what was drawn), the characters' pattern files and strips
// through the animation, their speech files through the speech lists, the pages through the
// page reader. The board files and the credits script are checked for their layout and for the
// pages and picture they name. Each problem found is one line; none means the content is sound.
namespace ContentChecks {

std::vector<std::string> Run(const std::vector<HelpPictures::Picture>& pictures,
                             const std::vector<std::string>& pages);

// The longest line of a balloon text in bytes, and the most lines, that fit its text box in
// the balloon's font.
const size_t kBalloonLineBytes = 28;
const int kBalloonLines = 3;

}  // namespace ContentChecks
