#pragma once

#include <map>
#include <string>

#include "PaletteCanvas.h"

// The assistant's pictures under help\bitmap\ (other than the character strips) and the
// pictures of the help pages, drawn from shapes and the text labels of the help sources.
namespace HelpPictures {

typedef std::map<std::string, LabelMask> Labels;

// Reads every "*.pgm" of the folder by its name without extension; 1 or 0.
int ReadLabels(const std::string& folder, Labels* labels);

struct Picture {
    std::string path;  // under the output folder, with "/" as separator
    bool pcf;
    PaletteCanvas canvas;
};

// Every picture, or an empty list when a label is missing or does not fit (*error says which).
std::vector<Picture> Draw(const Labels& labels, std::string* error);

}  // namespace HelpPictures
