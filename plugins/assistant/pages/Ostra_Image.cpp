/*
 * Picks a picture reader by the file's extension, owns it and passes drawing and queries on to it.
 * reader_ is the whole state: it is set only while a picture is loaded, and a failed Open ends
 * with it null.
 */
#include "plugins/assistant/pages/Ostra_Image.h"

#include <new>
#include <cstring>

#include "foundation/LogWriter.h"
#include "plugins/assistant/pages/ImageData.h"

namespace {

// Only the file's letters are folded to lower case, so wanted must be given in lower case.
bool ExtensionIs(const char* extension, const char* wanted)
{
    for (; *extension != '\0' && *wanted != '\0'; ++extension, ++wanted) {
        char a = *extension;
        char b = *wanted;
        if (a >= 'A' && a <= 'Z') {
            a = static_cast<char>(a - 'A' + 'a');
        }
        if (a != b) {
            return false;
        }
    }
    // Both must end together: ".BMP" matches ".bmp", but ".bm" and ".bmpx" do not.
    return *extension == '\0' && *wanted == '\0';
}

}  // namespace

Ostra_Image::~Ostra_Image()
{
    Free();
}

int Ostra_Image::Open(const char* path)
{
    Free();
    if (path == nullptr) {
        return 0;
    }
    // With a dot only in a folder name, as in "a.b\c", the extension found is ".b\c", which
    // matches no reader.
    const char* dot = strrchr(path, '.');
    if (dot == nullptr || dot[1] == '\0') {
        return 0;
    }
    if (ExtensionIs(dot, ".bmp")) {
        reader_ = new (std::nothrow) Ostra_DIBData;
    } else if (ExtensionIs(dot, ".pcf")) {
        reader_ = new (std::nothrow) Ostra_PCFData;
    } else {
        return 0;
    }
    if (reader_ == nullptr) {
        LogWriter log(1);
        log.Write("%s, %d", "Ostra_Image", 1);
        return 0;
    }
    if (!reader_->Load(path)) {
        // The refused reader is deleted, so that IsEmpty tells the truth after a failure.
        Free();
        return 0;
    }
    return 1;
}

int Ostra_Image::Draw(PageCanvas& canvas, int x, int y)
{
    return reader_ != nullptr ? reader_->Draw(canvas, x, y) : 0;
}

void Ostra_Image::Free()
{
    delete reader_;
    // Null here makes a second Free, such as the destructor's, do nothing.
    reader_ = nullptr;
}

RefString Ostra_Image::GetPath() const
{
    return reader_ != nullptr ? reader_->GetPath() : RefString();
}

void Ostra_Image::GetSize(int* width, int* height) const
{
    if (reader_ != nullptr) {
        reader_->GetSize(width, height);
    }
}
